"""The Windows installer, tibbo-setup-x64.exe, under Wine: a silent install for everyone puts
the program in Program Files with its Start-menu shortcut and its Add/Remove Programs entry;
the skin engine is installed beside the program (a user who may not write to Program Files
could not start it otherwise); the installed program starts, shows its window skinned and
ends with Esc; the silent uninstall takes all of it away again, the skin engine too.
A silent install for the current user alone lands in their own programs folder.

A pet running from the folder is closed (as Esc closes it, exit code 0) by an install over
it and by the uninstall; one that does not close (stopped) ends both with exit code 2 and
nothing changed. An upgrade takes away the files of the earlier version that this one lacks
and keeps the user's own.

The installer is the one scripts/windows/build-installer.sh leaves in the Windows build
(TIBBO_WINDOWS_BUILD_DIR, or build-windows/); it is installed into the test's Wine prefix
(wine_harness.wine_prefix())."""

import collections
import contextlib
import functools
import hashlib
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import types
import unittest

import yaml

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
from frame_opens import FrameOpens  # noqa: E402
from harness import BUTTON, LABEL, STAGE_HEIGHT, WINDOW_HEIGHT, WINDOW_WIDTH
from wine_harness import BLINK_FRAMES, PROGRAM, SKIN_ENGINE, TITLE, WINE_RUN

# tests/windows: the reader of the programs' resources.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import pe_resources  # noqa: E402

INSTALLER = "tibbo-setup-x64.exe"
UNINSTALLER = "uninstall.exe"
SHORTCUT = "Tibbo.lnk"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Tibbo"
# The exit code of an install or uninstall that stopped before changing anything.
NOTHING_DONE = 2
UNINSTALL_CAPTION = "Tibbo Uninstall"
# The band under the stage as Wine draws the plain window: everywhere outside the label and
# the button, the button face's grey of Wine's default theme ("245 245 245" in the prefix's
# Control Panel\Colors).
PLAIN_GREY = (245, 245, 245)


def project_version() -> str:
    """The version in the top-level CMakeLists.txt's project()."""
    text = (harness.SOURCE_ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(tibbo [^)]*VERSION ([0-9.]+)\)", text).group(1)


def installer() -> pathlib.Path:
    path = wine_harness.windows_build_dir() / INSTALLER
    if not path.is_file():
        raise wine_harness.HarnessError(
            f"no installer at {path}: build it with scripts/windows/build-installer.sh "
            "(scripts/windows/build-zip.sh stages the program and builds it)")
    return path


@functools.cache
def drive_c() -> pathlib.Path:
    return wine_harness.wine_prefix() / "drive_c"


def for_everyone() -> types.SimpleNamespace:
    programs = drive_c() / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs"
    return types.SimpleNamespace(folder=drive_c() / "Program Files" / "Tibbo",
                                 shortcut=programs / SHORTCUT, key="HKLM\\" + UNINSTALL_KEY)


def for_the_user() -> types.SimpleNamespace:
    """Wine names the Windows user after the Unix one."""
    home = next(p for p in (drive_c() / "users").iterdir()
                if p.name != "Public" and (p / "AppData").is_dir())
    programs = home / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs"
    return types.SimpleNamespace(folder=home / "AppData" / "Local" / "Programs" / "Tibbo",
                                 shortcut=programs / SHORTCUT, key="HKCU\\" + UNINSTALL_KEY)


class WineInstallerTest(unittest.TestCase):
    def setUp(self):
        self.installer = installer()
        self.display = self.enterContext(harness.Display())
        self.env = dict(self.display.env, **wine_harness.wine_environment())
        # Wine's services on this display, and nothing left of an earlier run.
        wine_harness.stop_wine(self.env)
        self.addCleanup(wine_harness.stop_wine, self.env)
        places = (for_everyone(), for_the_user()) if (drive_c() / "users").is_dir() else ()
        for place in places:
            if (place.folder / UNINSTALLER).is_file() and self.registry(place.key) is not None:
                self.uninstall(place)
            shutil.rmtree(place.folder, ignore_errors=True)
            # An entry another test left naming a folder that is gone.
            self.wine(drive_c() / "windows" / "system32" / "reg.exe", "delete", place.key, "/f")

    def wine(self, program, *args) -> subprocess.CompletedProcess:
        return subprocess.run([WINE_RUN, program, *args], env=self.env, capture_output=True,
                              text=True, timeout=180, stdin=subprocess.DEVNULL, check=False)

    def registry(self, key: str) -> dict | None:
        """The key's values by name (as `reg query` prints them), or None without the key."""
        found = self.wine(drive_c() / "windows" / "system32" / "reg.exe", "query", key)
        if found.returncode != 0:
            return None
        values = {}
        for line in found.stdout.splitlines():
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def install(self, *args) -> None:
        done = self.wine(self.installer, "/S", *args)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def uninstall(self, place, expect: int = 0) -> None:
        """The entry's silent uninstall, run as its command line says (in place: its exit
        code is the uninstall's)."""
        entry = self.registry(place.key)
        self.assertIsNotNone(entry, f"no {place.key}")
        self.assertEqual(self.command_line(entry["QuietUninstallString"]), expect)
        if expect == 0:
            # The copy that deletes the uninstaller's own file once it has ended.
            subprocess.run([WINE_RUN, "--wait"], env=self.env, timeout=180, check=True)

    def command_line(self, command: str) -> int:
        """Runs a Windows command line as written (through a batch file: a program's own
        arguments would be quoted again), and gives its exit code."""
        with tempfile.TemporaryDirectory(dir=drive_c(), prefix="run") as folder:
            script = pathlib.Path(folder) / "run.bat"
            script.write_text(f"@echo off\r\n{command}\r\nexit %ERRORLEVEL%\r\n")
            done = self.wine(drive_c() / "windows" / "system32" / "cmd.exe", "/c",
                             f"C:\\{pathlib.Path(folder).name}\\run.bat")
        return done.returncode

    @contextlib.contextmanager
    def installed_pet(self, place):
        """The installed program, started from its folder; yields it once its window shows."""
        installed = types.SimpleNamespace(path=place.folder, program=place.folder / PROGRAM)
        with wine_harness.WinePet(installed, self.display) as pet:
            try:
                self.display.find_window(TITLE, timeout=60, pid=pet.pid)
            except AssertionError as failure:
                raise AssertionError(str(failure) + pet.output()) from None
            yield pet

    def assert_installed(self, place) -> dict:
        staged = ("tibbo.exe", "LICENSE", "README.txt", UNINSTALLER, SKIN_ENGINE,
                  wine_harness.ANIMATIONS + "/" + BLINK_FRAMES[0])
        self.assertEqual([f for f in staged if not (place.folder / f).is_file()], [])
        self.assertTrue(place.shortcut.is_file(), f"no shortcut at {place.shortcut}")
        entry = self.registry(place.key)
        self.assertIsNotNone(entry, f"no {place.key}")
        return entry

    def assert_uninstalled(self, place) -> None:
        self.assertFalse(place.folder.exists(),
                         sorted(str(p) for p in place.folder.rglob("*"))[:20])
        self.assertFalse(place.shortcut.exists(), place.shortcut)
        self.assertIsNone(self.registry(place.key), f"{place.key} is still there")

    def test_install_for_everyone_run_the_program_and_uninstall(self):
        place = for_everyone()
        self.install()
        entry = self.assert_installed(place)
        self.assertEqual(entry.get("DisplayVersion"), project_version(), entry)
        # In KB: the folder holds some 20 MB of frames and sounds.
        size_kb = int(entry.get("EstimatedSize", "0"), 16)
        on_disk = sum(p.stat().st_size for p in place.folder.rglob("*") if p.is_file())
        self.assertLess(abs(size_kb - on_disk // 1024), 64, entry)
        self.assertEqual(entry.get("QuietUninstallString"),
                         '"C:\\Program Files\\Tibbo\\uninstall.exe" /S '
                         '_?=C:\\Program Files\\Tibbo', entry)
        # The entry is the one the winget manifests promise, for either scope.
        for promised in winget_entries():
            self.assertEqual({name: entry.get(name) for name in promised}, promised)
        manifest = pe_resources.manifest(place.folder / UNINSTALLER)
        self.assertIn('level="asInvoker"', manifest or "", "the uninstaller may ask to elevate")

        installed = types.SimpleNamespace(path=place.folder, program=place.folder / PROGRAM)
        with FrameOpens(place.folder / wine_harness.ANIMATIONS) as frames, \
                wine_harness.WinePet(installed, self.display) as pet:
            try:
                window = self.display.find_window(TITLE, timeout=60, pid=pet.pid)
                frames.wait_for_opens(BLINK_FRAMES[0], 2, timeout=20)
            except AssertionError as failure:
                raise AssertionError(str(failure) + pet.output()) from None
            run = harness.Run(self.display, installed, frames, pet, window)
            with self.subTest("the band under the stage is skinned"):
                def share_now():
                    return plain_share(outside_the_controls(band(run)))
                harness.wait_until(lambda: share_now() < 0.5, timeout=5)
                pixels = outside_the_controls(band(run))
                share = plain_share(pixels)
                self.assertLess(share, 0.5, f"{share:.0%} of the band outside the label and "
                                f"the button is the plain window's grey {PLAIN_GREY}; its "
                                f"colours: {collections.Counter(pixels).most_common(3)}")
            self.display.key("Escape")
            self.assertEqual(pet.wait_exit(15), 0, pet.output())
        self.assertEqual(digest(place.folder / SKIN_ENGINE),
                         digest(wine_harness.windows_build_dir() / "skin" / SKIN_ENGINE),
                         "the installed skin engine is not the one the program carries "
                         "(an installer built before the program?)")

        self.uninstall(place)
        self.assert_uninstalled(place)

    def test_install_for_the_current_user_alone_and_uninstall(self):
        self.install("/CurrentUser")
        place = for_the_user()
        self.assert_installed(place)
        self.assertFalse(for_everyone().folder.exists(), "installed for everyone too")
        self.uninstall(place)
        self.assert_uninstalled(place)


    def test_install_and_uninstall_close_the_running_pet(self):
        place = for_everyone()
        self.install()
        with self.installed_pet(place) as pet:
            self.install()
            self.assertEqual(pet.wait_exit(15), 0, pet.output())
        self.assert_installed(place)
        with self.installed_pet(place) as pet:
            self.uninstall(place)
            self.assertEqual(pet.wait_exit(15), 0, pet.output())
        self.assert_uninstalled(place)

    def test_a_pet_that_does_not_close_stops_the_run_before_any_change(self):
        self.install("/CurrentUser")
        place = for_the_user()
        files = snapshot(place.folder)
        with self.installed_pet(place) as pet:
            stopped = pet.windows_pid()
            self.assertIsNotNone(stopped, "no Windows process for the pet")
            os.kill(stopped, signal.SIGSTOP)
            try:
                self.uninstall(place, expect=NOTHING_DONE)
                done = self.wine(self.installer, "/S", "/CurrentUser")
                self.assertEqual(done.returncode, NOTHING_DONE, done.stdout + done.stderr)
                self.assertEqual(snapshot(place.folder), files, "files changed")
                self.assert_installed(place)
            finally:
                os.kill(stopped, signal.SIGCONT)
            self.display.key("Escape")
            self.assertEqual(pet.wait_exit(15), 0, pet.output())
        self.uninstall(place)
        self.assert_uninstalled(place)

    def test_an_interactive_uninstall_says_the_pet_still_runs_and_retries(self):
        self.install("/CurrentUser")
        place = for_the_user()
        files = snapshot(place.folder)
        folder = self.registry(place.key)["InstallLocation"]
        self.assertNotIn(" ", folder)  # passed on as one argument, unquoted
        # (The pet's block ends Wine's programs when it ends: the uninstaller runs inside.)
        with self.installed_pet(place) as pet:
            stopped = pet.windows_pid()
            os.kill(stopped, signal.SIGSTOP)
            try:
                uninstaller = subprocess.Popen(
                    [WINE_RUN, place.folder / UNINSTALLER, f"_?={folder}"], env=self.env,
                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
                self.addCleanup(uninstaller.kill)
                harness.wait_until(lambda: self.visible(UNINSTALL_CAPTION), timeout=60)
                self.display.key("Return")  # the confirmation page's Uninstall
                # The box over the uninstaller's window, under the same caption.
                harness.wait_until(lambda: len(self.visible(UNINSTALL_CAPTION)) >= 2,
                                   timeout=30)
                self.assertEqual(snapshot(place.folder), files, "files changed")
            finally:
                # The pet takes the WM_CLOSE waiting for it, and ends as Esc ends it.
                os.kill(stopped, signal.SIGCONT)
            self.assertEqual(pet.wait_exit(15), 0, pet.output())
            self.display.key("Return")  # Retry
            # Done: everything but the uninstaller itself, which runs in place until its
            # window's Close (not driven here: after the box, Wine's focus is elsewhere).
            harness.wait_until(lambda: self.registry(place.key) is None, timeout=30)
            self.assertEqual([p.name for p in place.folder.rglob("*")], [UNINSTALLER])
            self.assertFalse(place.shortcut.exists())
            self.assertEqual(len(self.visible(UNINSTALL_CAPTION)), 1)
        shutil.rmtree(place.folder)

    def visible(self, caption: str) -> list[int]:
        out = self.display.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                               check=False).stdout
        # NSIS's captions end in a space.
        return [w for w in map(int, out.split())
                if (self.display.window_name(w) or "").strip() == caption]

    def test_an_upgrade_leaves_no_stale_files_and_keeps_the_users_own(self):
        blink = pathlib.PurePosixPath(wine_harness.ANIMATIONS) / BLINK_FRAMES[0]
        stale = [str(blink.parent / "retired.jpg"), "animations/retired/1.jpg",
                 "sounds/retired.wav"]
        own = [str(blink.parent / "mine.jpg"), "mine.txt"]
        with tempfile.TemporaryDirectory(prefix="tibbo-older-") as older:
            older_installer = build_installer_with(pathlib.Path(older), stale)
            done = self.wine(older_installer, "/S", "/CurrentUser")
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        place = for_the_user()
        self.assertEqual([f for f in stale if not (place.folder / f).is_file()], [])
        for name in own:
            (place.folder / name).write_bytes(b"the user's own")
        self.install("/CurrentUser")
        self.assert_installed(place)
        self.assertEqual([f for f in stale if (place.folder / f).exists()], [],
                         "the earlier version's files are still there")
        self.assertFalse((place.folder / "animations" / "retired").exists())
        self.assertEqual([f for f in own if not (place.folder / f).is_file()], [])
        self.uninstall(place)
        self.assertEqual(sorted(str(p.relative_to(place.folder))
                                for p in place.folder.rglob("*") if p.is_file()), sorted(own))
        shutil.rmtree(place.folder)


    def test_a_run_for_everyone_elevates_itself_or_changes_nothing(self):
        """Wine's user is an administrator already: installers built to believe otherwise
        stand in for a Windows administrator's asInvoker run ("filtered": an administrator
        once run again through runas) and for a standard user (never one)."""
        place = for_everyone()
        with tempfile.TemporaryDirectory(prefix="tibbo-accounts-") as folder:
            filtered = build_installer_with(pathlib.Path(folder) / "filtered", [],
                                            account="filtered")
            standard = build_installer_with(pathlib.Path(folder) / "standard", [],
                                            account="standard")
            done = self.wine(standard, "/S")
            self.assertEqual(done.returncode, NOTHING_DONE, done.stdout + done.stderr)
            self.assertFalse(place.folder.exists())
            self.assertIsNone(self.registry(place.key))
            done = self.wine(filtered, "/S")
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assert_installed(place)
        # Its uninstaller believes the same, and runs itself again elevated, in place.
        self.uninstall(place)
        self.assert_uninstalled(place)


def winget_entries() -> list[dict]:
    """The Add/Remove Programs entries the winget installer manifest names, as texts."""
    manifest = wine_harness.windows_build_dir() / "winget" / "TibboAuthors.Tibbo.installer.yaml"
    installers = yaml.safe_load(manifest.read_text())["Installers"]
    return [{name: str(value) for name, value in promised.items() if name != "InstallerType"}
            for installer in installers for promised in installer["AppsAndFeaturesEntries"]]


def snapshot(folder: pathlib.Path) -> dict:
    """Each file under the folder with its size and modification time."""
    return {str(p.relative_to(folder)): (p.stat().st_size, p.stat().st_mtime_ns)
            for p in folder.rglob("*") if p.is_file()}


def build_installer_with(folder: pathlib.Path, extra: list[str],
                         account: str = "") -> pathlib.Path:
    """An installer of the same program with extra files in its folder, as an earlier
    version that had them (and believing it runs as the stand-in account, if given): built
    by scripts/windows/build-installer.sh from a copy of the staged folder."""
    build = wine_harness.windows_build_dir()
    staging = folder / "tibbo"
    shutil.copytree(build / "zip" / "tibbo", staging, symlinks=True)
    for name in extra:
        (staging / name).parent.mkdir(parents=True, exist_ok=True)
        (staging / name).write_bytes(b"an earlier version's file")
    made = folder / INSTALLER
    subprocess.run([harness.SOURCE_ROOT / "scripts" / "windows" / "build-installer.sh", staging,
                    wine_harness.linux_build_dir() / "generated" / "icons" / "tibbo.ico", made],
                   env=dict(os.environ, TIBBO_WINDOWS_BUILD_DIR=str(build),
                            TIBBO_INSTALLER_STAND_IN_ACCOUNT=account),
                   capture_output=True, check=True, timeout=300)
    return made


def digest(path: pathlib.Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def band(run) -> harness.Picture:
    """The window's band under the stage, as on the screen now."""
    left, top = run.window_place()
    return run.display.screenshot().crop(left, top + STAGE_HEIGHT, WINDOW_WIDTH,
                                         WINDOW_HEIGHT - STAGE_HEIGHT)


def outside_the_controls(picture: harness.Picture) -> list[tuple[int, int, int]]:
    """The band's pixels outside the label and the button."""
    def inside(place, x, y):
        left, top, width, height = place
        return left <= x < left + width and top <= y < top + height

    return [picture.pixel(x, y) for y in range(picture.height) for x in range(picture.width)
            if not inside(LABEL, x, y + STAGE_HEIGHT) and not inside(BUTTON, x, y + STAGE_HEIGHT)]


def plain_share(pixels: list[tuple[int, int, int]]) -> float:
    """The share of the pixels that are the plain window's grey."""
    return sum(p == PLAIN_GREY for p in pixels) / len(pixels)


# ctest runs the file in two parts side by side (TIBBO_TEST_SHARD): it is the longest.
load_tests = wine_harness.shard_of_tests

if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
