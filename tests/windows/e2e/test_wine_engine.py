"""The skin engine's library beside tibbo.exe under Wine, when something else already bears
its name: an older version's engine or a planted library is replaced by the engine the
program carries before anything is loaded (the pet then runs skinned, the planted code never
runs, and the file holds the carried engine's bytes); where the folder refuses the change,
the file is loaded only if nobody but the user, the administrators or the system could have
changed it (Wine reads that from the file's owner and mode), and otherwise the run-time
error's box ends the start with 255."""

import contextlib
import os
import pathlib
import shutil
import subprocess
import unittest

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
from harness import BUTTON, LABEL, STAGE_HEIGHT, WINDOW_HEIGHT, WINDOW_WIDTH
from wine_harness import ERROR_TITLE, SKIN_ENGINE, TITLE

# The band's colour without a skin: the window's own grey.
PLAIN_GREY = (245, 245, 245)


def carried_engine() -> bytes:
    return (wine_harness.windows_build_dir() / "skin" / SKIN_ENGINE).read_bytes()


def planted_engine() -> pathlib.Path:
    """A library with the engine's two calls that do nothing and that, once loaded, leaves a
    mark file (tests/windows/planted_engine.c)."""
    path = wine_harness.windows_build_dir() / "tests" / "windows" / "tibbo_planted_engine.dll"
    if not path.is_file():
        raise harness.HarnessError(f"no planted library at {path}: build the Windows tests' "
                                   "tibbo_planted_engine")
    return path


def older_engine() -> bytes:
    """The carried engine with bytes of its own, as another version's would have: a byte in
    its DOS stub's message changed, so that it still loads and works."""
    image = bytearray(carried_engine())
    at = image.index(b"This program cannot be run in DOS mode")
    image[at] ^= 0x20
    return bytes(image)


@contextlib.contextmanager
def unchangeable(folder: pathlib.Path):
    """The folder made immutable (no new names, no renames into it, even for root) for the
    block; skips the test where the file system cannot."""
    if subprocess.run(["chattr", "+i", str(folder)], capture_output=True).returncode != 0:
        raise unittest.SkipTest("this file system cannot make a folder immutable")
    try:
        yield
    finally:
        subprocess.run(["chattr", "-i", str(folder)], check=False)


def skinned_share(run) -> float:
    """The share of the band's pixels, outside the label and the button, that are not the
    plain window's grey."""
    left, top = run.window_place()
    band = run.display.screenshot().crop(left, top + STAGE_HEIGHT, WINDOW_WIDTH,
                                         WINDOW_HEIGHT - STAGE_HEIGHT)

    def inside(place, x, y):
        x0, y0, w, h = place
        return x0 <= x < x0 + w and y0 <= y < y0 + h

    pixels = [band.pixel(x, y) for y in range(band.height) for x in range(band.width)
              if not inside(LABEL, x, y + STAGE_HEIGHT) and not inside(BUTTON, x, y + STAGE_HEIGHT)]
    return sum(p != PLAIN_GREY for p in pixels) / len(pixels)


def windows_path(path: pathlib.Path) -> str:
    """A Unix path as the Windows program names it: Wine's Z: is the Unix root."""
    return "Z:" + str(path).replace("/", "\\")


class WineEngineTest(unittest.TestCase):
    def test_another_file_of_its_name_is_replaced_then_the_carried_engine_runs(self):
        planted = planted_engine()
        cases = {
            "an older version's engine, hidden":
                lambda path: (path.write_bytes(older_engine()),
                              os.setxattr(path, "user.DOSATTRIB", b"0x2")),
            "a planted library, writable by anybody":
                lambda path: (shutil.copyfile(planted, path), path.chmod(0o666)),
        }
        for case, prepare in cases.items():
            with self.subTest(case), harness.Display() as display, \
                    wine_harness.WinePetFolder() as folder:
                mark = display.folder / "planted-library-ran"
                engine = folder.path / SKIN_ENGINE
                prepare(engine)
                names = set(os.listdir(folder.path))
                env = {"TIBBO_PLANTED_ENGINE_MARK": windows_path(mark)}
                with wine_harness.WinePet(folder, display, env) as pet:
                    try:
                        window = display.find_window(TITLE, timeout=60, pid=pet.pid)
                    except AssertionError as failure:
                        raise AssertionError(str(failure) + pet.output()) from None
                    run = harness.Run(display, folder, None, pet, window)
                    self.assertTrue(harness.wait_until(lambda: skinned_share(run) > 0.5,
                                                       timeout=10),
                                    "the band is not skinned" + pet.output())
                    display.key("Escape")
                    self.assertEqual(pet.wait_exit(15), 0, pet.output())
                self.assertFalse(mark.exists(), "the planted library ran")
                self.assertEqual(engine.read_bytes(), carried_engine())
                self.assertEqual(set(os.listdir(folder.path)), names, "something was left")

    def test_where_it_cannot_be_replaced_it_is_loaded_only_if_others_could_not_change_it(self):
        planted = planted_engine()
        cases = {
            # Wine gives a file of the user's that only they may write an access list of the
            # user's alone (and the system's): trusted, so it is loaded as it is.
            "a planted library, writable by its owner alone": (0o644, True),
            "a planted library, writable by anybody": (0o666, False),
        }
        for case, (mode, loads) in cases.items():
            with self.subTest(case), harness.Display() as display, \
                    wine_harness.WinePetFolder() as folder:
                mark = display.folder / "planted-library-ran"
                engine = folder.path / SKIN_ENGINE
                shutil.copyfile(planted, engine)
                engine.chmod(mode)
                kept = engine.read_bytes()
                names = set(os.listdir(folder.path))
                env = {"TIBBO_PLANTED_ENGINE_MARK": windows_path(mark)}
                with unchangeable(folder.path), wine_harness.WinePet(folder, display, env) as pet:
                    try:
                        shown = display.find_window((ERROR_TITLE, TITLE), timeout=60, pid=pet.pid)
                    except AssertionError as failure:
                        raise AssertionError(str(failure) + pet.output()) from None
                    title = display.window_name(shown)
                    if loads:
                        self.assertEqual(title, TITLE, pet.output())
                        display.key("Escape")
                        self.assertEqual(pet.wait_exit(15), 0, pet.output())
                    else:
                        self.assertEqual(title, ERROR_TITLE, pet.output())
                        display.xdotool("windowactivate", "--sync", shown)
                        display.key("Return")
                        self.assertEqual(pet.wait_exit(15), 255, pet.output())
                        self.assertIn(SKIN_ENGINE, pet.stderr(), pet.output())
                self.assertEqual(mark.exists(), loads, "the planted library's code ran"
                                 if mark.exists() else "the trusted library was not loaded")
                self.assertEqual(engine.read_bytes(), kept)
                self.assertEqual(set(os.listdir(folder.path)), names, "something was left")


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
