"""Runs the Windows program, tibbo.exe, under Wine for the end-to-end tests.

The display (Xvfb and openbox), the frame recorder, the pictures, the sound server and the
tables are the Linux tests' own (tests/e2e); this adds only what Wine needs:

- a folder of the pet's own for each run: tibbo.exe with animations/ and sounds/, copied
  from the Windows build (TIBBO_WINDOWS_BUILD_DIR, or build-windows/ at the top of the tree);
- the program started through scripts/windows/wine-run.sh with TIBBO_WINE_DIR at the
  Windows build, and its exit code read through the wrapper, which passes it on. The
  wrapper runs it in the Wine prefix that ctest gave the test (one of the build's, each with
  a wineserver of its own), or in the build's own prefix outside ctest: wine_prefix() says
  which;
- Wine's own processes (the wineserver and its services, which the wrapper starts for the
  run's display) ended before and after each run, so that every run's are its own.

The tables (tables.json) are the Linux build's: TIBBO_BUILD_DIR names it, as for the Linux
tests. A test alone has its prefix and wineserver to itself: outside ctest's windows preset,
run them one at a time.

    with running_wine_pet() as run:      # a harness.Run: display, folder, frames, pet, window
        run.display.key("Escape")
        assert run.pet.wait_exit() == 0
"""

from __future__ import annotations

import contextlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "e2e"))

import harness  # noqa: E402
import tables  # noqa: E402
from common import SOURCE_ROOT, HarnessError, wait_until  # noqa: E402
from display import Display  # noqa: E402
from frame_opens import FrameOpens  # noqa: E402
from pet import Pet  # noqa: E402
from processes import RUN_MARK, processes_marked  # noqa: E402

WINE_RUN = SOURCE_ROOT / "scripts" / "windows" / "wine-run.sh"
PROGRAM = "tibbo.exe"
ANIMATIONS, SOUNDS = tables.folders()
SKIN_ENGINE = tables.skin_engine().library
ERROR_TITLE = tables.skin_engine().error_title
BLINK_FRAMES = harness.BLINK_FRAMES
TITLE = harness.TITLE


def windows_build_dir() -> pathlib.Path:
    folder = pathlib.Path(os.environ.get("TIBBO_WINDOWS_BUILD_DIR")
                          or SOURCE_ROOT / "build-windows")
    if not (folder / PROGRAM).is_file():
        raise HarnessError(f"no program at {folder / PROGRAM}: build the windows preset first, "
                           "and point TIBBO_WINDOWS_BUILD_DIR at its folder")
    return folder


def linux_build_dir() -> pathlib.Path:
    """The Linux build, whose drawn art (pointer files, the stage's background) the Windows
    build carries."""
    return pathlib.Path(os.environ.get("TIBBO_BUILD_DIR") or SOURCE_ROOT / "build")


class WinePetFolder(harness.PetFolder):
    """tibbo.exe with its animations/ and sounds/ in a folder of its own, with the same
    helpers as the Linux program's folder (frame(), replace_quietly(), ...)."""

    def __init__(self):
        self._folder = tempfile.TemporaryDirectory(prefix="tibbo-wine-pet-")
        self.path = pathlib.Path(self._folder.name)
        self.source = windows_build_dir()
        shutil.copy2(self.source / PROGRAM, self.path / PROGRAM)
        for folder in (ANIMATIONS, SOUNDS):
            if (self.source / folder).is_dir():
                shutil.copytree(self.source / folder, self.path / folder)
        self.animations = self.path / ANIMATIONS
        self.sounds = self.path / SOUNDS
        self.blink = self.animations / pathlib.PurePosixPath(BLINK_FRAMES[0]).parent

    @property
    def program(self) -> pathlib.Path:
        return self.path / PROGRAM


def wine_environment(extra: dict | None = None) -> dict:
    env = {"TIBBO_WINE_DIR": str(windows_build_dir())}
    env.update(extra or {})
    return env


def wine_prefix(env: dict | None = None) -> pathlib.Path:
    """The Wine prefix the wrapper runs this test's programs in, made if need be
    (wine-run.sh --prefix); `env` as for wine_environment()."""
    done = subprocess.run([WINE_RUN, "--prefix"], env=dict(os.environ, **wine_environment(env)),
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600,
                          check=False)
    if done.returncode != 0 or not done.stdout.strip():
        raise HarnessError(f"wine-run.sh --prefix failed: {done.stdout}{done.stderr}")
    return pathlib.Path(done.stdout.strip().splitlines()[-1])


def stop_wine(env: dict) -> None:
    """Ends the prefix's wineserver and everything Wine runs in it (wine-run.sh --stop)."""
    subprocess.run([WINE_RUN, "--stop"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30, check=False)


class WinePet(Pet):
    """tibbo.exe from a WinePetFolder, started under Wine through the wrapper; `pid` is the
    wrapper's and the exit code the program's. When the block ends, the prefix's
    wineserver is ended too (after the program, if it still runs)."""

    def __init__(self, folder: WinePetFolder, display: Display, env: dict | None = None, args=()):
        super().__init__(folder, display, wine_environment(env), program=WINE_RUN,
                         args=(folder.program, *args), cwd=folder.path)

    def __enter__(self) -> "WinePet":
        # A wineserver that another program left lingering (a unit test's, without this
        # display) is ended first: the wrapper then starts Wine's services for this run.
        stop_wine(dict(self.display.env, **self.extra_env))
        return super().__enter__()

    def __exit__(self, *exc) -> None:
        env = dict(self.display.env, **self.extra_env)
        super().__exit__(*exc)
        stop_wine(env)

    def windows_pid(self) -> int | None:
        return windows_process(self, PROGRAM)


def windows_process(pet: Pet, program: str) -> int | None:
    """The Linux pid of the Windows program's own process, started by `pet` (not the wrapper,
    not Wine's wineserver and services): Wine names the process after its program."""
    for pid in processes_marked(pet._mark):
        with contextlib.suppress(OSError):
            if pathlib.Path(f"/proc/{pid}/comm").read_text().strip() == program:
                return pid
    return None


@contextlib.contextmanager
def running_wine_pet(prepare=None, screen=(1024, 768), wait_for_idle: bool = True, env=None,
                     args=(), sound_server=None):
    """As harness.running_pet, for tibbo.exe under Wine: a display, a copy of the program
    folder (changed by prepare(folder) first), a frame recorder and the program; yields a
    harness.Run once the window shows (and the idle blink has begun, unless wait_for_idle
    is false)."""
    with Display(*screen) as display, WinePetFolder() as folder:
        if prepare is not None:
            prepare(folder)
        with FrameOpens(folder.animations, folder.sounds) as frames, \
                WinePet(folder, display, env, args=args) as pet:
            try:
                # The first run also makes the Wine prefix, which takes some 15 s more.
                window = display.find_window(TITLE, timeout=60, pid=pet.pid)
                window_found_at = time.monotonic()
                if wait_for_idle:
                    frames.wait_for_opens(BLINK_FRAMES[0], 2, timeout=20)
            except AssertionError as failure:
                raise AssertionError(str(failure) + pet.output()) from None
            yield harness.Run(display, folder, frames, pet, window, window_found_at)


def shard_of_tests(loader, tests, pattern):
    """unittest's load_tests hook for a file that ctest runs in parts, each in a Wine prefix
    of its own: with TIBBO_TEST_SHARD=<n>/<parts>, every <parts>-th test by name starting at
    the n-th; without it, all of them. Every test is in exactly one part, new ones too."""
    shard = os.environ.get("TIBBO_TEST_SHARD", "")
    if not shard:
        return tests
    try:
        number, parts = (int(v) for v in shard.split("/"))
        if not 1 <= number <= parts:
            raise ValueError
    except ValueError:
        raise HarnessError(f"TIBBO_TEST_SHARD is '{shard}', not <n>/<parts> with "
                           "1 <= n <= parts") from None

    def each(suite):
        for test in suite:
            yield from each(test) if isinstance(test, unittest.TestSuite) else (test,)
    ordered = sorted(each(tests), key=lambda test: test.id())
    return unittest.TestSuite(ordered[number - 1::parts])


def cpu_seconds(pid: int) -> float:
    """User and system time the process has used so far."""
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


__all__ = ["BLINK_FRAMES", "ERROR_TITLE", "HarnessError", "PROGRAM", "RUN_MARK", "SKIN_ENGINE",
           "TITLE", "WINE_RUN", "WinePet", "WinePetFolder", "cpu_seconds", "linux_build_dir",
           "processes_marked", "running_wine_pet", "shard_of_tests", "stop_wine", "wait_until",
           "windows_build_dir", "windows_process", "wine_prefix"]
