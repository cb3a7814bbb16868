"""fmc-convert as a user runs it: standard input and output, files, exit status, the messages on
standard error, an output file that appears only when complete, and the installed files.

    cli_test.py FMC_CONVERT [CMAKE BUILD_DIR]

With CMAKE and BUILD_DIR, also installs the build into a temporary prefix and looks for the
program and its manual page there.
"""

import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
CMAKE = None
BUILD_DIR = None

LOG = (
    "Vreme;Otpor;Temp;Tip\n"
    "06:00;10 M;20;EMC\n"
    "07:00;100 G;20;1\n"
)
CONVERTED = (
    "Vreme;Otpor;Temp;Tip;vlaga;napomena\n"
    "06:00;10 M;20;EMC;18,3;\n"
    "07:00;100 G;20;1;3,5;ispod opsega\n"
)
BROKEN = LOG + "08:00;abc;20;1\n09:00;1 M;x;1\n"


def run(args, stdin=b"", **kwargs):
    if isinstance(stdin, str):
        stdin = stdin.encode()
    return subprocess.run([PROGRAM] + args, input=stdin, capture_output=True, timeout=60, **kwargs)


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8", newline="") as f:
            f.write(text)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), encoding="utf-8", newline="") as f:
            return f.read()

    def assertOneLine(self, stderr, starts):
        text = stderr.decode()
        self.assertEqual(text.count("\n"), 1, text)
        self.assertTrue(text.startswith(starts), text)

    def test_standard_input_to_standard_output(self):
        for args in ([], ["-"]):
            result = run(args, LOG)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout.decode(), CONVERTED)
            self.assertEqual(result.stderr.decode(), "fmc-convert: pročitano redova: 2, svi pretvoreni\n")

    def test_file_in_quiet(self):
        log = self.write("log.csv", LOG)
        result = run(["--quiet", log])
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.decode(), CONVERTED)
        self.assertEqual(result.stderr, b"")  # no progress line, no summary

    def test_rows_that_fail_exit_2_and_are_counted(self):
        for args in ([], ["--quiet"]):
            result = run(args, BROKEN)
            self.assertEqual(result.returncode, 2)
            self.assertTrue(result.stdout.decode().endswith(
                "08:00;abc;20;1;;otpor nije broj\n09:00;1 M;x;1;;temperatura nije broj\n"))
            self.assertEqual(result.stderr.decode(),
                             "fmc-convert: pročitano redova: 4, nije pretvoreno: 2 (linije 4, 5)\n")

    def test_first_failed_lines_only(self):
        log = "otpor,temp,tip\n" + "x,1,1\n" * 7
        result = run([], log)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode(),
                         "fmc-convert: pročitano redova: 7, nije pretvoreno: 7 "
                         "(linije 2, 3, 4, 5, 6, ...)\n")

    def test_unreadable_input_exits_1_with_one_line(self):
        cases = [
            ([], "", "fmc-convert: ulaz je prazan"),
            ([], "1,2,3\n", "fmc-convert: nije pronađeno zaglavlje"),
            ([self.path("missing.csv")], "", "fmc-convert: ne mogu da otvorim ulaz"),
            ([self.dir.name], "", "fmc-convert: ne mogu da otvorim ulaz"),
        ]
        for args, stdin, message in cases:
            with self.subTest(args=args, stdin=stdin):
                result = run(args, stdin)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertOneLine(result.stderr, message)

    def test_wrong_options_exit_1_and_point_to_help(self):
        for args in (["--bogus"], ["--type", "9"], ["a.csv", "b.csv"], ["--coefficient"]):
            with self.subTest(args=args):
                result = run(args, LOG)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertOneLine(result.stderr, "fmc-convert: ")
                self.assertIn("--help", result.stderr.decode())

    def test_help_and_version(self):
        result = run(["--help"])
        self.assertEqual(result.returncode, 0)
        self.assertIn("Upotreba: fmc-convert", result.stdout.decode())
        result = run(["--version"])
        self.assertEqual(result.returncode, 0)
        self.assertRegex(result.stdout.decode(), r"^fmc-convert \d+\.\d+\.\d+\.\d+\n$")

    def test_output_file_appears_complete(self):
        log = self.write("log.csv", BROKEN)
        out = self.path("out.csv")
        result = run(["-o", out, log])
        self.assertEqual(result.returncode, 2)  # converted, with rows that failed
        self.assertEqual(result.stdout, b"")
        self.assertTrue(self.read("out.csv").startswith(CONVERTED))
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["log.csv", "out.csv"])

    def test_failed_run_leaves_the_old_output_in_place(self):
        self.write("out.csv", "good old output\n")
        bad = self.write("bad.csv", "no header here\n1,2,3\n")
        result = run(["--output", self.path("out.csv"), bad])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.read("out.csv"), "good old output\n")
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["bad.csv", "out.csv"])

    def test_output_over_its_own_input(self):
        log = self.write("log.csv", LOG)
        result = run(["--quiet", "--output", log, log])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("log.csv"), CONVERTED)

    def test_output_to_a_device_and_a_full_disk(self):
        result = run(["--output", os.devnull], LOG)
        self.assertEqual(result.returncode, 0, result.stderr)
        if os.path.exists("/dev/full"):
            result = run(["--output", "/dev/full"], LOG)
            self.assertEqual(result.returncode, 1)
            self.assertOneLine(result.stderr, "fmc-convert: greška pri pisanju izlaza")

    def test_output_where_it_cannot_go(self):
        result = run(["--output", self.path("no/such/folder/out.csv")], LOG)
        self.assertEqual(result.returncode, 1)
        self.assertOneLine(result.stderr, "fmc-convert: ne mogu da otvorim izlaz")

    def test_large_input_streams_through(self):
        # 200 000 rows, 6 MB: every row comes out, in order.
        rows = 200000
        log = "otpor,temp,tip\n" + "".join(f"{1000 + i % 9000},20,1\n" for i in range(rows))
        result = run(["--quiet"], log)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.decode().splitlines()
        self.assertEqual(len(lines), rows + 1)
        self.assertEqual(lines[12345 + 1].split(",")[0], str(1000 + 12345 % 9000))


@unittest.skipUnless(len(sys.argv) > 3, "no build to install")
class InstallTest(unittest.TestCase):
    def test_install_carries_the_program_and_its_manual(self):
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", prefix],
                           check=True, capture_output=True)
            program = os.path.join(prefix, "bin", "fmc-convert")
            self.assertTrue(os.access(program, os.X_OK))
            self.assertTrue(os.path.isfile(os.path.join(prefix, "share", "man", "man1",
                                                        "fmc-convert.1.gz")))
            result = subprocess.run([program, "--quiet"], input=LOG.encode(), capture_output=True)
            self.assertEqual(result.stdout.decode(), CONVERTED)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 3:
        CMAKE, BUILD_DIR = sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
