"""A prebuilt Windows toolkit unpacked into the cache (scripts/windows-toolkit-unpack.sh): a sound
archive is unpacked and its paths rewritten to the new folder; a damaged, unlisted or foreign one,
or one with entries outside the toolkit's folders, is refused with a message and leaves the cache
as it was. The toolkit here is a small stand-in with the files whose paths matter.

    python3 windows_toolkit_archive_test.py SOURCE_DIR
"""

import hashlib
import os
import subprocess
import sys
import tarfile
import tempfile
import unittest

SOURCE = None  # set from the command line
KEY = "0123456789abcdef"
QT_TOOLCHAIN = os.path.join("prefix", "lib", "cmake", "Qt6", "qt.toolchain.cmake")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def read(path):
    with open(path, "rb") as f:
        return f.read()


class ToolkitArchiveTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory(prefix="fmc-toolkit-")
        self.addCleanup(self.temp.cleanup)
        self.root = self.temp.name
        self.toolchain = os.path.join(SOURCE, "cmake", "mingw-w64-x86_64.cmake")
        # Built in a folder of another user, six levels below the root as the root user's cache.
        self.origin = f"/home/builder/.cache/fmc-windows/{KEY}"
        self.archives = os.path.join(self.root, "archives")
        self.cache = os.path.join(self.root, "a", "cache")
        self.kit = os.path.join(self.cache, KEY)

    def make_toolkit(self, toolchain=None):
        tree = os.path.join(self.root, "tree")
        o = self.origin
        write(os.path.join(tree, QT_TOOLCHAIN),
              f'set(__qt_initially_configured_toolchain_file "{o}/toolchain.cmake")\n')
        write(os.path.join(tree, "prefix", "lib", "pkgconfig", "Qt6Core.pc"),
              f"prefix={o}/prefix\nlibdir=${{prefix}}/lib\n")
        write(os.path.join(tree, "prefix", "lib", "Qt6Core.prl"),
              f"QMAKE_PRL_BUILD_DIR = {o}/qt-build\nQMAKE_PRL_LIBS = {o}/prefix/lib/a.a {o}/x\n")
        write(os.path.join(tree, "prefix", "bin", "Qt6Core.dll"),
              b"MZ\0\0" + f"{o}/qt-src/src/corelib/qglobal.cpp\0".encode())
        write(os.path.join(tree, "prefix", "bin", "target_qt.conf"),
              "[Paths]\nPrefix=../\nHostPrefix="
              + os.path.relpath("/usr", f"{o}/prefix/bin") + "\n"
              f"HostData=..{o}/prefix\nTargetSpec=win32-g++\n")
        write(os.path.join(tree, "toolchain.cmake"),
              read(self.toolchain) if toolchain is None else toolchain)
        write(os.path.join(tree, "licenses", "LGPL-3.0.txt"), "licence\n")
        write(os.path.join(tree, "applied-patches"), "")
        write(os.path.join(tree, "done"), "")
        return tree

    def pack(self, tree, extra=None, listed=True, damage=False):
        os.makedirs(self.archives, exist_ok=True)
        archive = os.path.join(self.archives, f"{KEY}.tar.xz")
        with tarfile.open(archive, "w:xz") as tar:
            for name in sorted(os.listdir(tree)):
                tar.add(os.path.join(tree, name), arcname=name)
            if extra:
                extra(tar)
        digest = hashlib.sha256(read(archive)).hexdigest()
        if damage:
            data = bytearray(read(archive))
            data[len(data) // 2] ^= 0xFF
            write(archive, bytes(data))
        sums = f"{'0' * 64}  other.tar.xz\n" + (f"{digest}  {KEY}.tar.xz\n" if listed else "")
        write(os.path.join(self.archives, "SHA256SUMS"), sums)

    def unpack(self):
        return subprocess.run(
            [os.path.join(SOURCE, "scripts", "windows-toolkit-unpack.sh"), self.archives, KEY,
             self.kit, self.toolchain], capture_output=True, text=True)

    def test_unpacked_with_its_paths_rewritten_to_the_cache(self):
        tree = self.make_toolkit()
        self.pack(tree)
        # A half-built toolkit of an earlier run is replaced.
        write(os.path.join(self.kit, "qt-src", "leftover"), "x")
        result = self.unpack()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.isfile(os.path.join(self.kit, "done")))
        self.assertFalse(os.path.exists(os.path.join(self.kit, "qt-src")))
        self.assertEqual(os.listdir(self.cache), [KEY])
        o, k = self.origin, self.kit
        self.assertEqual(read(os.path.join(self.kit, QT_TOOLCHAIN)).decode(),
                         f'set(__qt_initially_configured_toolchain_file "{k}/toolchain.cmake")\n')
        self.assertEqual(read(os.path.join(self.kit, "prefix", "lib", "Qt6Core.prl")).decode(),
                         f"QMAKE_PRL_BUILD_DIR = {k}/qt-build\n"
                         f"QMAKE_PRL_LIBS = {k}/prefix/lib/a.a {k}/x\n")
        self.assertIn(f"prefix={k}/prefix\n",
                      read(os.path.join(self.kit, "prefix", "lib", "pkgconfig", "Qt6Core.pc")).decode())
        # A binary keeps its bytes.
        self.assertEqual(read(os.path.join(self.kit, "prefix", "bin", "Qt6Core.dll")),
                         read(os.path.join(tree, "prefix", "bin", "Qt6Core.dll")))
        # The host paths, relative to the new folder's depth, still lead to the same places.
        conf = dict(line.split("=", 1) for line in
                    read(os.path.join(self.kit, "prefix", "bin", "target_qt.conf")).decode().split()
                    if "=" in line)
        host = os.path.normpath(os.path.join(self.kit, "prefix", "bin", conf["HostPrefix"]))
        self.assertEqual(host, "/usr")
        self.assertEqual(os.path.normpath(os.path.join(host, conf["HostData"])),
                         os.path.join(self.kit, "prefix"))
        self.assertNotIn(o, "".join(conf.values()))

    def test_refused_archives_leave_the_cache_as_it_was(self):
        def outside(tar):
            info = tarfile.TarInfo("../escaped")
            tar.addfile(info)

        def link(tar):
            info = tarfile.TarInfo("prefix/lib/evil")
            info.type = tarfile.SYMTYPE
            info.linkname = "/etc/passwd"
            tar.addfile(info)

        def stranger(tar):
            info = tarfile.TarInfo("home/.profile")
            tar.addfile(info)

        cases = [
            ("damaged", dict(damage=True), "damaged or another archive"),
            ("unlisted", dict(listed=False), "SHA256SUMS has no line for it"),
            ("entry outside", dict(extra=outside), "leaves its folder"),
            ("link", dict(extra=link), "links or special files"),
            ("no toolkit's", dict(extra=stranger), "no part of a toolkit"),
            ("other toolchain", dict(toolchain=b"set(CMAKE_SYSTEM_NAME Windows)\n"),
             "toolchain file is not the recipe's"),
        ]
        for name, how, message in cases:
            with self.subTest(name):
                tree = self.make_toolkit(how.pop("toolchain", None))
                self.pack(tree, **how)
                write(os.path.join(self.kit, "kept"), "as it was")
                result = self.unpack()
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertEqual(os.listdir(self.kit), ["kept"])
                self.assertEqual(os.listdir(self.cache), [KEY])
                self.assertFalse(os.path.exists(os.path.join(self.root, "escaped")))

    def test_no_archive_for_the_recipe(self):
        os.makedirs(self.archives)
        result = self.unpack()
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"no prebuilt toolkit for this recipe ({KEY}.tar.xz)", result.stderr)
        self.assertFalse(os.path.exists(self.kit))


if __name__ == "__main__":
    SOURCE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
