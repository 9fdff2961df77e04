"""What the Windows build hands out says the same about itself everywhere, read from the built
files alone: the version of the top-level CMakeLists.txt's project() and one publisher in
tibbo.exe's, the skin engine's and the installer's version resources and in tibbo.exe's
manifest; both manifests ask for no elevation (asInvoker); the winget manifests carry their
required fields, the installer's digest and the Add/Remove Programs entry's facts; SHA256SUMS
holds the zip's and the installer's digests.

    TIBBO_WINDOWS_BUILD_DIR=build-windows python3 tests/windows/test_release_files.py -v
"""

import hashlib
import os
import pathlib
import re
import sys
import unittest
import xml.etree.ElementTree as ElementTree

import yaml

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pe_resources  # noqa: E402

SOURCE_ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("TIBBO_WINDOWS_BUILD_DIR") or SOURCE_ROOT / "build-windows")
INSTALLER = BUILD / "tibbo-setup-x64.exe"
ZIP = BUILD / "tibbo-windows-x64.zip"
WINGET = BUILD / "winget"
PACKAGE = "TibboAuthors.Tibbo"
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"


def project_version() -> str:
    text = (SOURCE_ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(tibbo [^)]*VERSION ([0-9.]+)\)", text).group(1)


def product_facts() -> dict:
    """build-windows/product.env, as the packaging scripts read it."""
    facts = {}
    for line in (BUILD / "product.env").read_text().splitlines():
        if "=" in line and not line.startswith("#"):
            name, value = line.split("=", 1)
            facts[name] = value.strip("'")
    return facts


def sha256(path: pathlib.Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def execution_level(manifest: str) -> str | None:
    root = ElementTree.fromstring(manifest)
    for trust in (ASM_V3, ASM_V1, ""):
        found = root.find(f".//{trust}requestedExecutionLevel")
        if found is not None:
            return found.get("level")
    return None


class ReleaseFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        missing = [p for p in (BUILD / "tibbo.exe", BUILD / "product.env", INSTALLER)
                   if not p.is_file()]
        if missing:
            raise FileNotFoundError(f"not built: {', '.join(map(str, missing))} "
                                    "(scripts/windows/build-zip.sh builds them all)")
        cls.version = project_version()
        cls.facts = product_facts()
        cls.quad = tuple(int(n) for n in cls.version.split(".")) + (0,)

    def test_one_version_and_one_publisher_in_every_version_resource(self):
        self.assertEqual(self.facts["TIBBO_VERSION"], self.version)
        files = [BUILD / "tibbo.exe", BUILD / "skin" / "SkinH_EL.dll", INSTALLER]
        if (BUILD / "zip" / "tibbo" / "tibbo.exe").is_file():
            files.append(BUILD / "zip" / "tibbo" / "tibbo.exe")
        for path in files:
            with self.subTest(path.name):
                info = pe_resources.version_info(path)
                self.assertEqual(info.file_version, self.quad)
                self.assertEqual(info.product_version, self.quad)
                self.assertEqual(info.strings.get("FileVersion"), self.version, info.strings)
                self.assertEqual(info.strings.get("ProductVersion"), self.version, info.strings)
                self.assertEqual(info.strings.get("CompanyName"), self.facts["TIBBO_PUBLISHER"])

    def test_manifests_ask_for_no_elevation(self):
        program = pe_resources.manifest(BUILD / "tibbo.exe")
        self.assertIsNotNone(program, "tibbo.exe carries no manifest")
        identity = ElementTree.fromstring(program).find(f"{ASM_V1}assemblyIdentity")
        self.assertEqual(identity.get("version"), ".".join(map(str, self.quad)))
        self.assertEqual(execution_level(program), "asInvoker")
        installer = pe_resources.manifest(INSTALLER)
        self.assertIsNotNone(installer, "the installer carries no manifest")
        self.assertEqual(execution_level(installer), "asInvoker", installer)

    def test_winget_manifests(self):
        def load(suffix):
            path = WINGET / f"{PACKAGE}{suffix}.yaml"
            self.assertTrue(path.is_file(), f"no {path}")
            return yaml.safe_load(path.read_text())

        version, installer, locale = load(""), load(".installer"), load(".locale.en-US")
        for manifest, kind in ((version, "version"), (installer, "installer"),
                               (locale, "defaultLocale")):
            with self.subTest(kind):
                self.assertEqual(manifest.get("ManifestType"), kind)
                self.assertEqual(manifest.get("ManifestVersion"), "1.6.0")
                self.assertEqual(manifest.get("PackageIdentifier"), PACKAGE)
                self.assertEqual(str(manifest.get("PackageVersion")), self.version)
        self.assertEqual(version.get("DefaultLocale"), locale.get("PackageLocale"))
        for field in ("Publisher", "PackageName", "License", "ShortDescription"):
            self.assertTrue(locale.get(field), f"the locale manifest lacks {field}")
        self.assertEqual(locale["Publisher"], self.facts["TIBBO_PUBLISHER"])
        self.assertEqual(installer.get("InstallerType"), "nullsoft")
        entries = {entry.get("Scope"): entry for entry in installer.get("Installers", [])}
        self.assertEqual(sorted(entries), ["machine", "user"])
        digest = sha256(INSTALLER).upper()
        for scope, switch in (("user", "/CurrentUser"), ("machine", "/AllUsers")):
            with self.subTest(scope):
                entry = entries[scope]
                self.assertEqual(entry.get("Architecture"), "x64")
                self.assertTrue(str(entry.get("InstallerUrl", "")).startswith("https://"))
                self.assertEqual(entry.get("InstallerSha256"), digest,
                                 "the manifest's digest is not the installer's")
                switches = entry.get("InstallerSwitches", {})
                self.assertEqual(switches.get("Silent"), f"/S {switch}")
                self.assertEqual(switches.get("SilentWithProgress"), f"/S {switch}")
                self.assertEqual(entry.get("AppsAndFeaturesEntries"), [{
                    "DisplayName": "Tibbo", "Publisher": self.facts["TIBBO_PUBLISHER"],
                    "DisplayVersion": self.version, "InstallerType": "nullsoft"}])

    def test_sha256sums(self):
        sums = BUILD / "SHA256SUMS"
        if not sums.is_file():
            self.skipTest("no SHA256SUMS: scripts/windows/build-zip.sh writes it")
        listed = dict(reversed(line.split(None, 1)) for line in sums.read_text().splitlines())
        self.assertEqual(sorted(listed), [INSTALLER.name, ZIP.name])
        for name, digest in listed.items():
            self.assertEqual(digest, sha256(BUILD / name), name)


if __name__ == "__main__":
    unittest.main()
