"""Checks the resources of a Windows executable, the calculator's (fmc) or the log window's
(fmc-log): the icon MAINICON, the version information and the manifest. Either compiles the
resource script with the MinGW resource compiler and reads what the executable would carry, or
reads them back from a built executable with wrestool (icoutils):

    python3 windows_resources_test.py WINDRES PREPROCESSOR fmc.rc RESOURCE_DIRS VERSION WORKDIR
    python3 windows_resources_test.py --exe WRESTOOL fmc.exe VERSION

fmc.rc (or fmc-log.rc) is the script as the build generates it; RESOURCE_DIRS holds the files it
names (folders separated by ":"); VERSION is the project's version (four numbers). The program is
told by the script's or the executable's name.
"""

import os
import re
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

ARGS = None  # windres, preprocessor, rc file, resource folders, version, work directory

# What each program's resources say. The calculator's texts are its own as they have always been;
# the log window names itself and is aware of each monitor's scale.
EXPECTED = {
    "fmc": {
        "product version": lambda version: (0, 0),
        "strings": lambda version: [
            ("Comments", "Konverzija otpornosti u vlagu drveta"),
            ("CompanyName", "VELDO Zozerivuzu"),
            ("FileDescription", ""),
            ("FileVersion", version),
            ("InternalName", ""),
            ("LegalCopyright", "Pirandel"),
            ("LegalTrademarks", ""),
            ("OriginalFilename", ""),
            ("ProductName", ""),
            ("ProductVersion", ""),
        ],
        "identity": lambda version: ("1.0.0.0", "CompanyName.ProductName.AppName"),
        "description": "Your application description.",
        "windows": ["{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"],
        "dpi": ([("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware", "False")], []),
    },
    "fmc-log": {
        "product version": None,  # the file's version
        "strings": lambda version: [
            ("Comments", "Kriva sušenja drveta iz zapisa sušare"),
            ("CompanyName", "VELDO Zozerivuzu"),
            ("FileDescription", "Zapis sušenja"),
            ("FileVersion", version),
            ("InternalName", "fmc-log"),
            ("LegalCopyright", "Pirandel"),
            ("OriginalFilename", "fmc-log.exe"),
            ("ProductName", "Ravnotežna vlaga"),
            ("ProductVersion", version),
        ],
        "identity": lambda version: (version, "rs.veldo.fmc.log"),
        "description": "Zapis sušenja",
        "windows": ["{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"],
        "dpi": ([("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware", "true/pm")],
                [("{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness",
                  "PerMonitorV2, PerMonitor")]),
    },
}


def align4(n):
    return (n + 3) & ~3


def read_id(data, offset):
    """A resource type or name: 0xFFFF and a number, or a NUL-terminated UTF-16 text."""
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def read_res(data):
    """The entries of a .res file as {(type, name): [(language, bytes), ...]}."""
    resources = {}
    offset = 0
    while offset < len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, pos = read_id(data, offset + 8)
        name, pos = read_id(data, pos)
        pos = align4(pos)
        _, _, language = struct.unpack_from("<IHH", data, pos)
        body = data[offset + header_size : offset + header_size + data_size]
        if data_size:  # the first entry of every .res file is an empty marker
            resources.setdefault((kind, name), []).append((language, body))
        offset = align4(offset + header_size + data_size)
    return resources


def read_version_node(data, offset=0):
    """One node of VS_VERSIONINFO: (key, value bytes, text?, children)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    pos = offset + 6
    key_end = pos
    while struct.unpack_from("<H", data, key_end)[0] != 0:
        key_end += 2
    key = data[pos:key_end].decode("utf-16-le")
    pos = align4(key_end + 2)
    size = value_length * 2 if is_text else value_length  # texts count characters
    value = data[pos : pos + size]
    pos = align4(pos + size)
    children = []
    while pos < end:
        child = read_version_node(data, pos)
        children.append(child[:4])
        pos = align4(child[4])
    return key, value, bool(is_text), children, end


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


def read_exe(wrestool, exe):
    """The resources of an executable as {(type, name): [(language, bytes), ...]}."""
    listing = subprocess.run([wrestool, "--list", exe], check=True, capture_output=True, text=True).stdout
    resources = {}
    for line in listing.splitlines():
        found = re.match(r"--type=(\S+) --name=(\S+) (?:--language=(\S+) )?", line)
        if not found:
            continue
        kind, name, language = (value.strip("'") if value else value for value in found.groups())
        selection = [f"--type={kind}", f"--name={name}"] + ([f"--language={language}"] if language else [])
        body = subprocess.run([wrestool, "--extract", "--raw", *selection, exe], check=True, capture_output=True).stdout

        def number_or_text(value):
            value = value.strip("'")
            return int(value) if value.isdigit() else value

        resources.setdefault((number_or_text(kind), number_or_text(name)), []).append(
            (int(language) if language else 0, body))
    return resources


class WindowsResourcesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if ARGS[0] == "--exe":
            _, wrestool, exe, cls.version = ARGS
            cls.expected = EXPECTED[os.path.splitext(os.path.basename(exe))[0]]
            cls.resources = read_exe(wrestool, exe)
            return
        windres, preprocessor, rc_file, resource_dirs, cls.version, workdir = ARGS
        program = os.path.splitext(os.path.basename(rc_file))[0]
        cls.expected = EXPECTED[program]
        os.makedirs(workdir, exist_ok=True)
        res_file = os.path.join(workdir, f"{program}.res")
        includes = [f"--include-dir={folder}" for folder in resource_dirs.split(":")]
        subprocess.run(
            [
                windres,
                f"--preprocessor={preprocessor}",
                "--preprocessor-arg=-E",
                "--preprocessor-arg=-xc",
                "--preprocessor-arg=-DRC_INVOKED",
                *includes,
                "--input",
                rc_file,
                "--output-format=res",
                "--output",
                res_file,
            ],
            check=True,
        )
        with open(res_file, "rb") as f:
            cls.resources = read_res(f.read())

    def one(self, kind, name):
        entries = self.resources.get((kind, name), [])
        self.assertEqual(len(entries), 1, f"resource {kind}/{name}")
        return entries[0][1]

    def test_version_information(self):
        key, fixed, _, children = read_version_node(self.one(RT_VERSION, 1))[:4]
        self.assertEqual(key, "VS_VERSION_INFO")
        major, minor, patch, tweak = (int(n) for n in self.version.split("."))
        fields = struct.unpack("<13I", fixed)
        file_version = ((major << 16) | minor, (patch << 16) | tweak)
        product_version = (self.expected["product version"] or (lambda _: file_version))(self.version)
        self.assertEqual(fields[0], 0xFEEF04BD, "signature")
        fixed_part = {
            "file version": (fields[2], fields[3]),
            "product version": (fields[4], fields[5]),
            "file flags mask": fields[6],
            "file flags": fields[7],
            "operating system": fields[8],
            "file type": fields[9],
            "file subtype": fields[10],
            "file date": (fields[11], fields[12]),
        }
        self.assertEqual(
            fixed_part,
            {
                "file version": ((major << 16) | minor, (patch << 16) | tweak),
                "product version": product_version,
                "file flags mask": 0x3F,
                "file flags": 0,
                "operating system": 0x40004,  # 32-bit Windows NT
                "file type": 1,  # application
                "file subtype": 0,
                "file date": (0, 0),
            },
        )

        self.assertEqual([child[0] for child in children], ["StringFileInfo", "VarFileInfo"])
        tables = children[0][3]
        self.assertEqual([table[0] for table in tables], ["081A04E2"])
        strings = [(node[0], text(node[1])) for node in tables[0][3]]
        self.assertEqual(strings, self.expected["strings"](self.version))
        variables = children[1][3]
        self.assertEqual([(v[0], v[1]) for v in variables], [("Translation", struct.pack("<HH", 0x081A, 1250))])

    def test_icon(self):
        groups = [name for kind, name in self.resources if kind == RT_GROUP_ICON]
        self.assertEqual(groups, ["MAINICON"], "the only icon group")
        group = self.one(RT_GROUP_ICON, "MAINICON")
        reserved, kind, count = struct.unpack_from("<HHH", group, 0)
        self.assertEqual((reserved, kind, count), (0, 1, 1), "one icon image")
        width, height, colours, _, planes, bits, size, image_id = struct.unpack_from("<BBBBHHIH", group, 6)
        self.assertEqual((width, height, colours, planes, bits), (64, 32, 0, 1, 32))

        image = self.one(RT_ICON, image_id)
        self.assertEqual(len(image), size)
        header = struct.unpack_from("<IiiHHI", image, 0)
        # A device-independent bitmap of 64 x 32: its height counts colour pixels and mask.
        self.assertEqual(header, (40, 64, 64, 1, 32, 0))
        pixels = image[40 : 40 + 64 * 32 * 4]
        mask = image[40 + 64 * 32 * 4 :]
        self.assertTrue(all(pixels[i + 3] == 0xFF for i in range(0, len(pixels), 4)), "every pixel opaque")
        self.assertEqual(pixels[0:4], b"\xff\xff\xff\xff", "white background (bottom-left pixel)")
        self.assertEqual(len(mask), 32 * 8)
        self.assertEqual(set(mask), {0}, "an all-zero mask")

    def test_manifest(self):
        root = ET.fromstring(self.one(RT_MANIFEST, 1))
        v1 = "{urn:schemas-microsoft-com:asm.v1}"
        v3 = "{urn:schemas-microsoft-com:asm.v3}"
        compat = "{urn:schemas-microsoft-com:compatibility.v1}"
        self.assertEqual(root.tag, v1 + "assembly")
        self.assertEqual(root.get("manifestVersion"), "1.0")
        self.assertEqual(
            [child.tag for child in root],
            [v1 + "assemblyIdentity", v1 + "description", v1 + "dependency",
             v3 + "trustInfo", compat + "compatibility", v3 + "application"],
        )
        identity, description, dependency, trust, compatibility, application = root
        version, name = self.expected["identity"](self.version)
        self.assertEqual(
            identity.attrib,
            {"version": version, "processorArchitecture": "*", "name": name, "type": "win32"},
        )
        self.assertEqual(description.text, self.expected["description"])
        controls = dependency.find(f"{v1}dependentAssembly/{v1}assemblyIdentity")
        self.assertEqual(
            controls.attrib,
            {"type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
             "processorArchitecture": "*", "publicKeyToken": "6595b64144ccf1df", "language": "*"},
        )
        level = trust.find(f"{v3}security/{v3}requestedPrivileges/{v3}requestedExecutionLevel")
        self.assertEqual(level.attrib, {"level": "asInvoker", "uiAccess": "false"})
        self.assertEqual(
            [os_.get("Id") for os_ in compatibility.findall(f"{compat}application/{compat}supportedOS")],
            self.expected["windows"],
        )
        settings = list(application)
        self.assertEqual([s.tag for s in settings], [v3 + "windowsSettings"] * 2)
        self.assertEqual(
            tuple([(child.tag, child.text) for child in block] for block in settings),
            self.expected["dpi"],
        )
        # The second block belongs to the 2016 namespace, which ElementTree does not keep for an
        # empty element; read it from the text.
        self.assertIn(b'xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings"', self.one(RT_MANIFEST, 1))


if __name__ == "__main__":
    count = 4 if sys.argv[1] == "--exe" else 6
    ARGS = sys.argv[1 : 1 + count]
    del sys.argv[1 : 1 + count]
    unittest.main(verbosity=2)
