"""tibbo.exe's skin under Wine: the window dressed by the Windows skin engine as the Linux
program's engine dresses it from the same skin file (the band, the stage's sunken edge, and
the button as it rests, lit under the pointer, pressed, and ringed once the keyboard is used),
and a skin engine that cannot be written beside the program ends it with the error box."""

import contextlib
import subprocess
import time
import unittest

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
from harness import BUTTON, STAGE_HEIGHT, WINDOW_HEIGHT, WINDOW_WIDTH
from wine_harness import ERROR_TITLE, SKIN_ENGINE

BAND = (0, STAGE_HEIGHT, WINDOW_WIDTH, WINDOW_HEIGHT - STAGE_HEIGHT)
TRIM = (0, STAGE_HEIGHT, WINDOW_WIDTH, 8)  # the band's top rows: no text on them
BUTTON_X, BUTTON_Y, BUTTON_W, BUTTON_H = BUTTON
# Text is drawn by two different font renderers, so a picture with text in it may differ
# in a few per cent of its pixels; pictures without text match.
TEXT_ALLOWANCE = 0.06


def window_picture(run) -> harness.Picture:
    info = run.geometry()
    return run.display.screenshot().crop(info["x"], info["y"], info["width"], info["height"])


def button_states(run) -> dict:
    """The window as it rests, with the pointer over the button, with the button held down
    (and let go off it, so that nothing closes), and after Tab."""
    x, y = run.window_place()
    centre = (x + BUTTON_X + BUTTON_W // 2, y + BUTTON_Y + BUTTON_H // 2)
    away = (x + 40, y + 100)  # on the stage, well off the button
    settle = 0.6  # past the Linux button's 120 ms transition
    run.display.move_pointer(*away)
    time.sleep(settle)
    states = {"resting": window_picture(run)}
    run.display.move_pointer(*centre)
    time.sleep(settle)
    states["pointed"] = window_picture(run)
    run.display.xdotool("mousedown", "1")
    time.sleep(settle)
    states["pressed"] = window_picture(run)
    run.display.move_pointer(*away)
    run.display.xdotool("mouseup", "1")
    time.sleep(settle)
    run.display.key("Tab")
    time.sleep(settle)
    states["focused"] = window_picture(run)
    return states


def differing_share(a: harness.Picture, b: harness.Picture, box) -> float:
    x, y, w, h = box
    return a.crop(x, y, w, h).differing_pixels(b.crop(x, y, w, h)) / (w * h)


class WineSkinTest(unittest.TestCase):
    def test_dressed_as_the_linux_program_in_every_state_of_the_button(self):
        with harness.running_pet() as run:
            linux = button_states(run)
        with wine_harness.running_wine_pet() as run:
            wine = button_states(run)
            self.assertTrue(run.still_alive(), run.pet.output())

        resting_l, resting_w = linux["resting"], wine["resting"]
        self.assertEqual(differing_share(resting_l, resting_w, TRIM), 0,
                         "the band's trim differs from the Linux program's")
        self.assertLess(differing_share(resting_l, resting_w, BAND), TEXT_ALLOWANCE)
        # The sunken edge: the stage's top row and left column, dark as on Linux.
        for x, y in ((5, 0), (100, 0), (0, 100), (0, 400)):
            self.assertEqual(resting_w.pixel(x, y), resting_l.pixel(x, y), (x, y))

        for state in ("pointed", "pressed", "focused"):
            with self.subTest(state):
                self.assertGreater(differing_share(resting_w, wine[state], BUTTON), 0.01,
                                   "the button looks as it does at rest")
                self.assertLess(differing_share(linux[state], wine[state], BUTTON),
                                TEXT_ALLOWANCE, "the button differs from the Linux program's")

    def test_a_folder_that_refuses_the_engine_shows_the_error_box_then_exit_code_255(self):
        with harness.Display() as display, wine_harness.WinePetFolder() as folder:
            # An immutable folder refuses new files even to root.
            if subprocess.run(["chattr", "+i", str(folder.path)],
                              capture_output=True).returncode != 0:
                self.skipTest("this file system cannot make a folder immutable")
            try:
                with wine_harness.WinePet(folder, display) as pet:
                    box = display.find_window(ERROR_TITLE, timeout=60, pid=pet.pid)
                    display.xdotool("windowactivate", "--sync", box)
                    display.key("Return")
                    self.assertEqual(pet.wait_exit(15), 255, pet.output())
                    self.assertIn(SKIN_ENGINE, pet.stderr(), pet.output())
            finally:
                with contextlib.suppress(OSError):
                    subprocess.run(["chattr", "-i", str(folder.path)], check=False)
            self.assertFalse((folder.path / SKIN_ENGINE).exists())


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
