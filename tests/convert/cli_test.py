"""fmc-convert as a user runs it: standard input and output, files, exit status, the messages on
standard error, an output file that appears only when complete, what -o does with each kind of
target, interruptions, and the installed files.

    cli_test.py FMC_CONVERT [CMAKE BUILD_DIR]

With CMAKE and BUILD_DIR, also installs the build into a temporary prefix and looks for the
program and its manual page there.

Run as root, the tests of output targets run the program as the unprivileged user "nobody" (with
one more group), as a user would meet it: root may write any file and give files away.
"""

import datetime
import grp
import math
import os
import pwd
import re
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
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

    def test_log_converted_again_says_which_columns_were_computed_anew(self):
        # The output of a first run, converted again: the same bytes come out, and the summary
        # names the added columns that were written anew (under --quiet too).
        several = ("Otpor 1;Otpor 2;Temp;Tip;T vazduha;RH\n"
                   "1 M;1,5 M;50;2;60;70\n"
                   "20 M;x;55;2;65;60\n")
        cases = [
            # log, options, exit status, the columns named, the counts in the summary
            (LOG, [], 0, "vlaga, napomena", "pročitano redova: 2, svi pretvoreni"),
            (LOG, ["--quiet"], 0, "vlaga, napomena", "pročitano redova: 2, svi pretvoreni"),
            (BROKEN, [], 2, "vlaga, napomena",
             "pročitano redova: 4, nije pretvoreno: 2 (linije 4, 5)"),
            (several, [], 2, "vlaga 1, vlaga 2, prosek, ravnotežna vlaga, gradijent, napomena",
             "pročitano redova: 2, nije pretvoreno: 1 (linija 3)"),
        ]
        for log, args, status, columns, counts in cases:
            with self.subTest(log=log.splitlines()[0], args=args):
                first = run(["--quiet"], log)
                self.assertEqual(first.returncode, status, first.stderr)
                again = run(args, first.stdout)
                self.assertEqual(again.returncode, status)
                self.assertEqual(again.stdout, first.stdout)
                self.assertEqual(again.stderr.decode(),
                                 "fmc-convert: " + counts +
                                 "; kolone koje je program već dodao izračunate su ponovo: " +
                                 columns + "\n")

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
            ([], "1,2,3\n", "fmc-convert: nije pronađeno zaglavlje (pregledano linija: 1)"),
            ([], "a;b\n\n1;2\n", "fmc-convert: nije pronađeno zaglavlje (pregledano linija: 3)"),
            # The header is looked for in the first 50 lines only.
            ([], "naslov\n" * 50 + LOG,
             "fmc-convert: nije pronađeno zaglavlje (pregledano linija: 50)"),
            ([self.path("missing.csv")], "", "fmc-convert: ne mogu da otvorim ulaz"),
            ([self.dir.name], "", "fmc-convert: ne mogu da otvorim ulaz"),
        ]
        for args, stdin, message in cases:
            with self.subTest(args=args, stdin=stdin):
                result = run(args, stdin)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertOneLine(result.stderr, message)

    def test_title_lines_above_the_header_stay(self):
        # A logger's lines above the header, up to the 50th line, are copied as they are.
        for titles in (1, 49):
            with self.subTest(titles=titles):
                head = "".join(f"naslov {n}\n" for n in range(titles))
                result = run(["--quiet"], head + LOG)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.decode(), head + CONVERTED)

    def test_wrong_options_exit_1_and_point_to_help(self):
        for args in (["--bogus"], ["--type", "9"], ["a.csv", "b.csv"], ["--coefficient"]):
            with self.subTest(args=args):
                result = run(args, LOG)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertOneLine(result.stderr, "fmc-convert: ")
                self.assertIn("--help", result.stderr.decode())

    def test_wrong_encoding_names_the_accepted_ones(self):
        for args in (["--encoding", "latin1"], ["--encoding=utf-8le"], ["--encoding", ""]):
            with self.subTest(args=args):
                result = run(args, LOG)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertOneLine(result.stderr, "fmc-convert: kodiranje može biti "
                                   "utf-8, utf-16, cp1250, cp1251, a ne \"")
                self.assertIn(f'"{args[-1].split("=")[-1]}"', result.stderr.decode())

    def test_encoding_named_instead_of_detected(self):
        # A Latin sheet in Windows-1250 ("Čačak" in its bytes), which the bytes tell as such: the
        # added name "ravnotežna vlaga" has its ž as 1250's byte 9E. Named as Windows-1251, which
        # has no ž, the name is written with a z; the row's own bytes come out as they were.
        log = (b"Otpor;Temp;Tip;T vazduha;RH;Opis\r\n"
               b"1000;40;3;50;60;\xC8a\xE8ak\r\n")
        cases = [
            ([], b"ravnote\x9Ena vlaga"),
            (["--encoding", "cp1250"], b"ravnote\x9Ena vlaga"),
            (["--encoding=CP1251"], b"ravnotezna vlaga"),
        ]
        for args, air in cases:
            with self.subTest(args=args):
                result = run(["--quiet"] + args, log)
                self.assertEqual(result.returncode, 0, result.stderr)
                header, row, end = result.stdout.split(b"\r\n")
                self.assertEqual(header, b"Otpor;Temp;Tip;T vazduha;RH;Opis;vlaga;" + air +
                                 b";gradijent;napomena")
                self.assertTrue(row.startswith(b"1000;40;3;50;60;\xC8a\xE8ak;"), row)
                self.assertEqual(end, b"")

    def test_unused_columns_are_warned_of(self):
        # The warning comes before the summary, and under --quiet too; the column is copied along
        # and no value is made of it.
        cases = [
            # log, the warning, the columns added
            ("Otpor 1;Otpor 2;Temp 1;Temp 2;Temp 3;Tip\n500;600;40;41;42;3\n",
             'kolona "Temp 3" se ne koristi: nijedan otpor nema tu oznaku',
             "vlaga 1;vlaga 2;prosek;napomena"),
            ("Otpor 1;Otpor 2;Temp 1;Temp 2;Temp;Tip\n500;600;40;41;42;3\n",
             'kolona "Temp" se ne koristi: nijedan otpor nema tu oznaku',
             "vlaga 1;vlaga 2;prosek;napomena"),
            ("Otpor;Temp;Tip;RH\n500;40;3;50\n",
             'kolona "RH" se ne koristi: nema temperature vazduha', "vlaga;napomena"),
            ("Otpor;Temp;Tip;T vazduha;RH;Wet bulb\n500;40;3;50;50;40\n",
             'kolona "Wet bulb" se ne koristi: relativna vlažnost je data',
             "vlaga;ravnotežna vlaga;gradijent;napomena"),
        ]
        for log, warning, added in cases:
            header = log.splitlines()[0]
            with self.subTest(header):
                for args, summary in (([], "fmc-convert: pročitano redova: 1, svi pretvoreni\n"),
                                      (["--quiet"], "")):
                    result = run(args, log)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(result.stderr.decode(),
                                     "fmc-convert: upozorenje: " + warning + "\n" + summary)
                    self.assertEqual(result.stdout.decode().splitlines()[0],
                                     header + ";" + added)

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

    def test_the_systems_reasons_in_serbian(self):
        self.write("log.csv", LOG)
        os.mkdir(self.path("folder"))
        cases = [
            ([self.path("missing.csv")], "ne mogu da otvorim ulaz",
             "nema takve datoteke ili fascikle"),
            (["-o", self.path("missing/out.csv"), self.path("log.csv")],
             "ne mogu da otvorim izlaz", "nema takve datoteke ili fascikle"),
            ([self.path("folder")], "ne mogu da otvorim ulaz", "to je fascikla"),
            (["-o", self.path("folder"), self.path("log.csv")], "ne mogu da otvorim izlaz",
             "to je fascikla"),
            (["-o", self.path("log.csv/out.csv"), self.path("log.csv")],
             "ne mogu da otvorim izlaz", "deo putanje nije fascikla"),
        ]
        if os.path.exists("/dev/full"):
            cases.append((["-o", "/dev/full", self.path("log.csv")], "greška pri pisanju izlaza",
                          "disk je pun"))
        for args, starts, reason in cases:
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, 1)
                self.assertOneLine(result.stderr, "fmc-convert: " + starts)
                self.assertTrue(result.stderr.decode().endswith(": " + reason + "\n"),
                                result.stderr.decode())

    def test_short_options_grouped(self):
        log = self.write("log.csv", LOG)
        result = run(["-qo", self.path("out.csv"), log])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        self.assertEqual(self.read("out.csv"), CONVERTED)

    def test_unclosed_quote_says_from_which_line(self):
        log = "otpor;temp;tip\n1000;20;3\n\"1000;20;3\n" + "1000;20;3\n" * 3000
        for args in ([], ["--quiet"]):
            result = run(args, log)
            self.assertEqual(result.returncode, 2)
            self.assertEqual(result.stdout.decode(),
                             "otpor;temp;tip;vlaga;napomena\n1000;20;3;23,9;\n" + log[25:] +
                             "\";;nezatvoreni navodnici\n")
            self.assertEqual(result.stderr.decode(),
                             "fmc-convert: pročitano redova: 2, nije pretvoreno: 1 (linija 3); "
                             "od linije 3 do kraja: navodnik nije zatvoren\n")

    def test_ambiguous_number_is_refused_not_guessed(self):
        result = run([], "otpor;temp;tip\n1.500;20;3\n1500;20;3\n")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout.decode(),
                         "otpor;temp;tip;vlaga;napomena\n"
                         "1.500;20;3;;otpor nije jednoznačan: tačka deli hiljade ili decimale?\n"
                         "1500;20;3;23,6;\n")
        result = run([], "otpor;temp;tip\n1.500;20;3\n2,8;20;3\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.decode().startswith(
            "otpor;temp;tip;vlaga;napomena\n1.500;20;3;23,6;\n"))

    def test_large_input_streams_through(self):
        # 200 000 rows, 6 MB: every row comes out, in order.
        rows = 200000
        log = "otpor,temp,tip\n" + "".join(f"{1000 + i % 9000},20,1\n" for i in range(rows))
        result = run(["--quiet"], log)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.decode().splitlines()
        self.assertEqual(len(lines), rows + 1)
        self.assertEqual(lines[12345 + 1].split(",")[0], str(1000 + 12345 % 9000))

    def drying_log(self, hours=36, every=0.5, start=20.0, rate=0.04):
        """A made-up kiln run with a time column, one wood probe and the air: the wood's moisture
        follows the law of drying towards the air's EMC (60 °C, 40 %: 6,3 %). Each row's
        resistance is the one whose converted moisture is nearest the law's, found by converting
        a sweep of resistances first."""
        sweep = [int(300 * 10 ** (i / 200)) for i in range(0, 1000)]
        converted = run(["--quiet"], "Otpor;Temp;Tip\n" +
                        "".join(f"{r}k;60;2\n" for r in sweep)).stdout.decode()
        moisture = [float(line.split(";")[3].replace(",", "."))
                    for line in converted.splitlines()[1:]]
        emc = 6.3
        rows = ["Vreme;Otpor;Temp;Tip;T vazduha;RH"]
        for n in range(int(hours / every) + 1):
            hour = n * every
            wanted = emc + (start - emc) * math.exp(-rate * hour)
            resistance = min(zip(sweep, moisture), key=lambda p: abs(p[1] - wanted))[0]
            minutes = int(round(hour * 60))
            rows.append(f"2024-03-01 {minutes // 60:02d}:{minutes % 60:02d};{resistance}k;60;2;60;40"
                        if minutes < 24 * 60 else
                        f"2024-03-02 {minutes // 60 - 24:02d}:{minutes % 60:02d};{resistance}k;60;2;"
                        "60;40")
        return "\n".join(rows) + "\n"

    def test_target_forecast_after_the_summary(self):
        # The line is the last on standard error, after the summary (under --quiet alone); the
        # output and the exit status are those of a run without --target.
        log = self.drying_log()
        plain = run([], log)
        self.assertEqual(plain.returncode, 0, plain.stderr)
        summary = plain.stderr.decode()
        for target in ("8", "8,0", "8.0"):
            with self.subTest(target=target):
                result = run(["--target", target], log)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stdout, plain.stdout)
                lines = result.stderr.decode().splitlines()
                self.assertEqual(lines[0] + "\n", summary)
                self.assertEqual(len(lines), 2, lines)
                found = re.fullmatch(r"fmc-convert: cilj 8 %: predviđeno (2024-03-0\d \d\d:\d\d) "
                                     r"\(od (2024-03-0\d \d\d:\d\d) do (2024-03-0\d \d\d:\d\d)\)",
                                     lines[1])
                self.assertTrue(found, lines[1])
                # The law's own time: 36 h logged, then ln((9,55 - 6,3)/(8 - 6,3))/0,04 = 16,2 h.
                at, earliest, latest = (datetime.datetime.strptime(t, "%Y-%m-%d %H:%M")
                                        for t in found.groups())
                end = datetime.datetime(2024, 3, 2, 12, 0)
                truth = 36 + math.log((20 - 6.3) * math.exp(-0.04 * 36) / 1.7) / 0.04
                left = (truth - 36) * 3600
                self.assertLessEqual(abs((at - end).total_seconds() - left), 0.15 * left)
                self.assertLessEqual(earliest, at)
                self.assertLessEqual(at, latest)
        quiet = run(["--quiet", "--target=8,5"], log)
        self.assertEqual(quiet.returncode, 0)
        self.assertEqual(quiet.stdout, plain.stdout)
        self.assertTrue(quiet.stderr.decode().startswith("fmc-convert: cilj 8,5 %: predviđeno "),
                        quiet.stderr)
        self.assertEqual(quiet.stderr.count(b"\n"), 1)

    def test_target_reached_unreachable_or_refused(self):
        drying = self.drying_log()
        # The first row at or below 12 %: the value has hundredths that the column, with one
        # decimal, does not show, so a row that reads "12,0" may lie just above.
        written = [(line.split(";")[0], float(line.split(";")[6].replace(",", ".")))
                   for line in run([], drying).stdout.decode().splitlines()[1:]]
        at_12 = next(time for time, value in written if value <= 12)
        below_12 = next(time for time, value in written if value < 12)
        no_times = "Otpor;Temp;Tip\n" + "".join(f"{1000 + 500 * i}k;60;2\n" for i in range(10))
        cases = [
            # log, target, exit status, the line
            (drying, "12", 0, {"cilj 12 %: dostignut " + at_12, "cilj 12 %: dostignut " + below_12}),
            (drying, "5", 0,
             "cilj 5 %: nije dostižan: ravnotežna vlaga vazduha 6,3 % nije ispod cilja"),
            (self.drying_log(hours=1.5, every=0.1), "8", 0,
             "cilj 8 %: nema predviđanja: prekratko vreme"),
            (self.drying_log(hours=2), "8", 0, "cilj 8 %: nema predviđanja: premalo redova"),
            (no_times, "8", 0, "cilj 8 %: nema predviđanja: zapis nema vremena"),
            # Times of day; the second row's 3,5 % is below the target. Failed rows: exit 2.
            (LOG, "8", 0, "cilj 8 %: dostignut 07:00"),
            (BROKEN, "8", 2, "cilj 8 %: dostignut 07:00"),
        ]
        for log, target, status, line in cases:
            with self.subTest(target=target, line=line):
                plain = run([], log)
                result = run(["--target", target], log)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(plain.returncode, status)
                self.assertEqual(result.stdout, plain.stdout)
                lines = line if isinstance(line, set) else {line}
                self.assertIn(result.stderr.decode(),
                              {plain.stderr.decode() + "fmc-convert: " + one + "\n" for one in lines})

    def test_target_to_a_file_leaves_the_file_as_without(self):
        log = self.write("log.csv", self.drying_log())
        first = run(["-o", self.path("plain.csv"), log])
        second = run(["-q", "--target", "8", "-o", self.path("target.csv"), log])
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(second.returncode, 0, second.stderr)
        with open(self.path("plain.csv"), "rb") as a, open(self.path("target.csv"), "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_wrong_target_is_refused(self):
        for target in ("abc", "0", "0,0", "-5", "100,5", "1e1", "8,5,1", "", " 8", "nan", "inf"):
            with self.subTest(target=target):
                result = run(["--target", target], LOG)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(result.stderr.decode(),
                                 "fmc-convert: cilj mora biti vlaga u % veća od 0 i najviše 100, "
                                 f"a ne \"{target}\" (fmc-convert --help)\n")
        result = run(["--target"], LOG)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode(),
                         "fmc-convert: opciji --target nedostaje vrednost (fmc-convert --help)\n")


def feed(pipe, data):
    """Writes to a program that may end before it has read everything."""
    try:
        pipe.write(data)
        pipe.flush()
    except BrokenPipeError:
        pass


def runner():
    """Who runs the program in the tests of output targets: (uid, gid, a second group or None, the
    keyword arguments for subprocess). As root, the user "nobody" with the group "users" (or 100)
    as a second one; else the user running the tests, with a second group where they have one."""
    if os.geteuid() == 0:
        user = pwd.getpwnam("nobody")
        try:
            other = grp.getgrnam("users").gr_gid
        except KeyError:
            other = 100
        options = {"user": user.pw_uid, "group": user.pw_gid, "extra_groups": [other]}
        return user.pw_uid, user.pw_gid, other, options
    others = [g for g in os.getgroups() if g != os.getegid()]
    return os.geteuid(), os.getegid(), (others[0] if others else None), {}


class OutputTargetTest(unittest.TestCase):
    """What -o does with each kind of target: a regular file is replaced through a temporary file
    and keeps its mode, owner and group; a file that may not be written or has other names is
    refused and left alone; a link stays a link; a stream is written in place, as the shell's >
    would."""

    def setUp(self):
        self.uid, self.gid, self.other_group, self.as_runner = runner()
        self.dir = tempfile.mkdtemp()
        self.addCleanup(subprocess.run, ["rm", "-rf", self.dir])
        os.chown(self.dir, self.uid, self.gid)
        self.log = self.path("log.csv")
        self.put("log.csv", LOG, 0o644)

    def path(self, name):
        return os.path.join(self.dir, name)

    def put(self, name, text, mode, uid=None, gid=None):
        with open(self.path(name), "w", encoding="utf-8", newline="") as f:
            f.write(text)
        os.chmod(self.path(name), mode)
        if os.geteuid() == 0:
            os.chown(self.path(name), self.uid if uid is None else uid,
                     self.gid if gid is None else gid)
        elif gid is not None:
            os.chown(self.path(name), -1, gid)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), encoding="utf-8", newline="") as f:
            return f.read()

    def convert(self, target, **kwargs):
        return run(["--quiet", "-o", target, self.log], **self.as_runner, **kwargs)

    def test_files_and_links(self):
        old = "old content\n"
        umask = os.umask(0)
        os.umask(umask)
        cases = [
            # name, prepare (gives the target), exit status, what the file then holds, its mode,
            # uid and gid (None: the runner's), its links, a text on standard error
            ("a new name", lambda: self.path("out.csv"), 0, CONVERTED, 0o666 & ~umask, None,
             None, 1, None),
            ("a private file", lambda: self.put("out.csv", old, 0o600), 0, CONVERTED, 0o600, None,
             None, 1, None),
            ("a file of another group of the user", "other group", 0, CONVERTED, 0o660, None,
             "other", 1, None),
            ("a file the user may not write", lambda: self.put("out.csv", old, 0o444), 1, old,
             0o444, None, None, 1, "nemate dozvolu da menjate tu datoteku"),
            ("a file with another name", "hard link", 1, old, 0o644, None, None, 2,
             "tvrdih veza ukupno: 2"),
            ("a link to a file", "link", 0, CONVERTED, 0o640, None, None, 1, None),
            ("a link to a name that does not exist yet", "dangling link", 0, CONVERTED,
             0o666 & ~umask, None, None, 1, None),
            ("a file of another user", "other owner", 0, CONVERTED, 0o666, None, None, 1,
             "vlasnik datoteke"),
            ("a file of a group the user is not in", "foreign group", 0, CONVERTED, 0o600, None,
             None, 1, "grupa datoteke"),
        ]
        for name, prepare, status, content, mode, uid, gid, links, message in cases:
            with self.subTest(name):
                for entry in os.listdir(self.dir):
                    if entry != "log.csv":
                        subprocess.run(["rm", "-rf", self.path(entry)], check=True)
                file = "out.csv"  # the file that the target leads to
                target = self.path("out.csv")
                if prepare == "other group":
                    if self.other_group is None:
                        continue  # the user has no second group
                    self.put("out.csv", old, 0o660, gid=self.other_group)
                elif prepare == "hard link":
                    self.put("out.csv", old, 0o644)
                    os.link(self.path("out.csv"), self.path("second-name.csv"))
                elif prepare == "link":
                    self.put("kept.csv", old, 0o640)
                    os.symlink("kept.csv", target)
                    file = "kept.csv"
                elif prepare == "dangling link":
                    os.symlink("sub/../made.csv", target)
                    file = "made.csv"
                    os.mkdir(self.path("sub"))
                    os.chown(self.path("sub"), self.uid, self.gid)
                elif prepare in ("other owner", "foreign group"):
                    if os.geteuid() != 0:
                        continue  # only root can give a file away
                    if prepare == "other owner":
                        self.put("out.csv", old, 0o666, uid=0, gid=self.gid)
                    else:
                        self.put("out.csv", old, 0o660, gid=0)
                else:
                    target = prepare()
                result = self.convert(target)
                self.assertEqual(result.returncode, status, result.stderr.decode())
                if message is None:
                    self.assertEqual(result.stderr, b"")
                else:
                    self.assertIn(message, result.stderr.decode())
                    self.assertEqual(result.stderr.decode().count("\n"), 1)
                self.assertEqual(self.read(file), content)
                info = os.stat(self.path(file))
                self.assertEqual(stat.S_IMODE(info.st_mode), mode)
                self.assertEqual(info.st_uid, self.uid if uid is None else uid)
                expected_gid = {None: self.gid, "other": self.other_group}[gid]
                self.assertEqual(info.st_gid, expected_gid)
                self.assertEqual(info.st_nlink, links)
                if prepare in ("link", "dangling link"):
                    self.assertTrue(os.path.islink(target))
                if prepare == "hard link":
                    self.assertEqual(self.read("second-name.csv"), old)
                # Nothing else is left in the folder: no temporary file.
                self.assertFalse([e for e in os.listdir(self.dir) if e.endswith(".tmp")])

    def test_names_of_standard_streams_append_where_the_shell_does(self):
        # "fmc-convert log.csv -o /dev/stdout >> all.txt" and its kin: the shell opened the file
        # for appending, and the program writes to that descriptor, after what was there.
        cases = [("/dev/stdout", "stdout"), ("/dev/fd/1", "stdout"), ("/proc/self/fd/1", "stdout"),
                 ("/dev/stderr", "stderr"), ("/dev/fd/2", "stderr")]
        for target, stream in cases:
            with self.subTest(target):
                self.put("all.txt", "before\n", 0o644)
                with open(self.path("all.txt"), "ab") as appended:
                    streams = {stream: appended}
                    if stream == "stdout":
                        streams["stderr"] = subprocess.PIPE
                    else:
                        streams["stdout"] = subprocess.PIPE
                    result = subprocess.run([PROGRAM, "-o", target, self.log], timeout=60,
                                            **streams, **self.as_runner)
                self.assertEqual(result.returncode, 0)
                expected = "before\n" + CONVERTED
                if stream == "stderr":  # the summary goes after the output
                    expected += "fmc-convert: pročitano redova: 2, svi pretvoreni\n"
                self.assertEqual(self.read("all.txt"), expected)
                self.assertEqual(sorted(os.listdir(self.dir)), ["all.txt", "log.csv"])

    def test_a_pipe_is_written_in_place(self):
        fifo = self.path("pipe")
        os.mkfifo(fifo)
        os.chown(fifo, self.uid, self.gid)
        received = []

        def receive():
            with open(fifo, "rb") as pipe:
                received.append(pipe.read())

        reader = threading.Thread(target=receive)
        reader.start()
        result = self.convert(fifo)
        reader.join(60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(received, [CONVERTED.encode()])
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        self.assertEqual(sorted(os.listdir(self.dir)), ["log.csv", "pipe"])


class InterruptTest(unittest.TestCase):
    """Ctrl+C, SIGTERM and SIGHUP while a large log is converted into a file: the temporary file
    goes, the old output stays, standard error says that nothing was written, and the exit status
    is 128 + the signal's number."""

    ROWS = 300000

    def test_interrupted_conversion_leaves_the_old_output(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "out.csv")
            with open(out, "w") as f:
                f.write("good old output\n")
            rows = "".join(f"{1000 + i % 9000};20;3\n" for i in range(self.ROWS)).encode()
            for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
                with self.subTest(signal=number.name):
                    program = subprocess.Popen([PROGRAM, "-o", out], stdin=subprocess.PIPE,
                                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                    # All but the end of the input: the program waits for the rest, well into
                    # its output.
                    program.stdin.write(b"otpor;temp;tip\n" + rows)
                    program.stdin.flush()
                    temporary = None
                    deadline = time.monotonic() + 60
                    while time.monotonic() < deadline:
                        found = [e for e in os.listdir(folder) if e.endswith(".tmp")]
                        if found and os.path.getsize(os.path.join(folder, found[0])) > 1000000:
                            temporary = found[0]
                            break
                        time.sleep(0.01)
                    self.assertIsNotNone(temporary, "no temporary file grew")
                    program.send_signal(number)
                    _, stderr = program.communicate(timeout=60)
                    self.assertEqual(program.returncode, 128 + number)
                    self.assertEqual(stderr.decode(),
                                     f'fmc-convert: prekinuto, ništa nije zapisano u "{out}"\n')
                    self.assertEqual(sorted(os.listdir(folder)), ["out.csv"])
                    with open(out) as f:
                        self.assertEqual(f.read(), "good old output\n")

    def test_interrupted_output_to_standard_output(self):
        program = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        rows = "".join(f"{1000 + i % 9000};20;3\n" for i in range(self.ROWS)).encode()
        writer = threading.Thread(target=feed, args=(program.stdin, b"otpor;temp;tip\n" + rows))
        writer.start()
        program.stdout.read(1)  # converted rows have come out
        program.send_signal(signal.SIGINT)
        writer.join(60)
        _, stderr = program.communicate(timeout=60)
        self.assertEqual(program.returncode, 130)
        self.assertEqual(stderr.decode(), "fmc-convert: prekinuto\n")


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
