"""Signing, with a certificate authority and a code-signing certificate made for this run
(openssl): the Windows build made again with them (build-windows/signed, the program alone)
signs the skin engine before the program takes it in, then tibbo.exe as staged, the
uninstaller and the installer; each signature checks out against that authority
(`osslsigncode verify -CAfile`), the skin engine's too as the program writes it beside itself
in a folder without one under Wine, and the uninstaller's as the installer writes it.
Without a certificate the build signs nothing.

    TIBBO_BUILD_DIR=build python3 tests/windows/e2e/test_wine_signing.py -v
"""

import os
import pathlib
import re
import secrets
import shutil
import subprocess
import sys
import tempfile
import unittest

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
from wine_harness import PROGRAM, SKIN_ENGINE, WINE_RUN

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import pe_resources  # noqa: E402

SCRIPTS = harness.SOURCE_ROOT / "scripts" / "windows"
INSTALLER = "tibbo-setup-x64.exe"


def run(command, env=None, timeout=1800) -> None:
    done = subprocess.run([str(c) for c in command], env=env, capture_output=True, text=True,
                          timeout=timeout, stdin=subprocess.DEVNULL, check=False)
    if done.returncode != 0:
        raise AssertionError(f"{command} ended with {done.returncode}:\n"
                             f"{done.stdout[-3000:]}{done.stderr[-3000:]}")


def make_certificates(folder: pathlib.Path, password: str) -> None:
    """ca.pem, a throwaway authority, and sign.p12: a code-signing certificate it issued,
    with its key, under the password."""
    (folder / "leaf.cnf").write_text(
        "basicConstraints=critical,CA:FALSE\n"
        "keyUsage=critical,digitalSignature\n"
        "extendedKeyUsage=codeSigning\n"
        "subjectKeyIdentifier=hash\n"
        "authorityKeyIdentifier=keyid\n")
    openssl = ["openssl"]
    run(openssl + ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                   "-keyout", folder / "ca.key", "-out", folder / "ca.pem",
                   "-subj", "/CN=Tibbo test authority",
                   "-addext", "basicConstraints=critical,CA:TRUE",
                   "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
    run(openssl + ["req", "-newkey", "rsa:2048", "-nodes", "-keyout", folder / "leaf.key",
                   "-out", folder / "leaf.csr", "-subj", "/CN=The Tibbo authors"])
    run(openssl + ["x509", "-req", "-in", folder / "leaf.csr", "-CA", folder / "ca.pem",
                   "-CAkey", folder / "ca.key", "-CAcreateserial", "-days", "2",
                   "-out", folder / "leaf.pem", "-extfile", folder / "leaf.cnf"])
    run(openssl + ["pkcs12", "-export", "-inkey", folder / "leaf.key", "-in", folder / "leaf.pem",
                   "-out", folder / "sign.p12", "-passout", f"pass:{password}"])


def cache_entry(build: pathlib.Path, name: str) -> str:
    text = (build / "CMakeCache.txt").read_text()
    return re.search(rf"^{name}:[A-Z]+=(.*)$", text, re.M).group(1)


def verify(path: pathlib.Path, authority: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run(["osslsigncode", "verify", "-CAfile", str(authority), "-in", str(path)],
                          capture_output=True, text=True, timeout=60, check=False)


class WineSigningTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.build = wine_harness.windows_build_dir()
        cls._certificates = tempfile.TemporaryDirectory(prefix="tibbo-signing-")
        certificates = pathlib.Path(cls._certificates.name)
        password = secrets.token_hex(12)
        make_certificates(certificates, password)
        cls.authority = certificates / "ca.pem"
        env = dict(os.environ, TIBBO_SIGN_PKCS12=str(certificates / "sign.p12"),
                   TIBBO_SIGN_PASSWORD=password)
        env.pop("TIBBO_SIGN_TIMESTAMP_URL", None)
        # The program alone, built again beside the tests' build with the certificate.
        cls.signed = cls.build / "signed"
        run(["cmake", "-S", harness.SOURCE_ROOT, "-B", cls.signed, "-G", "Ninja",
             f"-DCMAKE_TOOLCHAIN_FILE={cache_entry(cls.build, 'CMAKE_TOOLCHAIN_FILE')}",
             "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTIBBO_TESTS=OFF",
             f"-DTIBBO_NATIVE_BUILD={cache_entry(cls.build, 'TIBBO_NATIVE_BUILD')}",
             f"-DTIBBO_WINDOWS_DEPS={cache_entry(cls.build, 'TIBBO_WINDOWS_DEPS')}"], env=env)
        run(["cmake", "--build", cls.signed, "--target", "tibbo", "-j2"], env=env)
        cls.staging = cls.signed / "zip" / "tibbo"
        run([SCRIPTS / "stage-program.sh", cls.signed, cls.staging], env=env)
        icon = wine_harness.linux_build_dir() / "generated" / "icons" / "tibbo.ico"
        run([SCRIPTS / "build-installer.sh", cls.staging, icon, cls.signed / INSTALLER],
            env=dict(env, TIBBO_WINDOWS_BUILD_DIR=str(cls.signed)))

    @classmethod
    def tearDownClass(cls):
        cls._certificates.cleanup()

    def assert_signed(self, path: pathlib.Path) -> None:
        checked = verify(path, self.authority)
        self.assertEqual(checked.returncode, 0, f"{path}:\n{checked.stdout}{checked.stderr}")

    def test_what_the_build_makes_is_signed(self):
        for path in (self.signed / "skin" / SKIN_ENGINE, self.staging / PROGRAM,
                     self.signed / INSTALLER):
            with self.subTest(path.name):
                self.assert_signed(path)
        # A file signed by someone else does not pass for this authority's.
        with tempfile.TemporaryDirectory() as other:
            make_certificates(pathlib.Path(other), "other")
            self.assertNotEqual(verify(self.staging / PROGRAM,
                                       pathlib.Path(other) / "ca.pem").returncode, 0)

    def test_without_a_certificate_nothing_is_signed(self):
        stamp = self.build / "generated" / "product" / "signing.txt"
        if stamp.read_text().strip() != "unsigned":
            self.skipTest("the build was signed with a certificate of its own")
        for path in (self.build / "skin" / SKIN_ENGINE, self.build / "zip" / "tibbo" / PROGRAM,
                     self.build / INSTALLER):
            with self.subTest(path.name):
                self.assertEqual(pe_resources.read(path).signature(), (0, 0))

    def test_the_engine_the_program_writes_keeps_its_signature(self):
        def signed_program(folder):
            shutil.copy2(self.staging / PROGRAM, folder.program)

        with wine_harness.running_wine_pet(prepare=signed_program) as pet_run:
            written = pet_run.folder.path / SKIN_ENGINE
            harness.wait_until(written.is_file, timeout=10)
            pet_run.display.key("Escape")
            self.assertEqual(pet_run.pet.wait_exit(15), 0, pet_run.pet.output())
            self.assertEqual(written.read_bytes(),
                             (self.signed / "skin" / SKIN_ENGINE).read_bytes())
            self.assert_signed(written)

    def test_the_installed_uninstaller_is_signed(self):
        with harness.Display() as display:
            env = dict(display.env, **wine_harness.wine_environment())
            wine_harness.stop_wine(env)
            try:
                self.install_and_check_the_uninstaller(env)
            finally:
                # Wine's services run on this display: they end before it does.
                wine_harness.stop_wine(env)

    def install_and_check_the_uninstaller(self, env: dict) -> None:
        with tempfile.TemporaryDirectory(dir=wine_harness.wine_prefix(env) / "drive_c",
                                         prefix="signed") as folder:
            target = "C:\\" + pathlib.Path(folder).name + "\\Tibbo"
            done = subprocess.run([WINE_RUN, self.signed / INSTALLER, "/S", "/CurrentUser",
                                   f"/D={target}"], env=env, capture_output=True,
                                  text=True, timeout=180, check=False)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            installed = pathlib.Path(folder) / "Tibbo"
            self.assert_signed(installed / "uninstall.exe")
            self.assert_signed(installed / PROGRAM)
            self.assert_signed(installed / SKIN_ENGINE)
            done = subprocess.run([WINE_RUN, installed / "uninstall.exe", "/S",
                                   f"_?={target}"], env=env, capture_output=True,
                                  text=True, timeout=180, check=False)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            subprocess.run([WINE_RUN, "--wait"], env=env, timeout=180, check=True)


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
