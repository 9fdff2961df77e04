"""Ending tibbo.exe under Wine: each way of closing it ends with exit code 0, Esc with a
modifier and clicks beside the button do not close it, and a start
beside a skin engine's library that cannot be used (nor replaced) shows the error box and, once the box is
dismissed, ends with exit code 255 (Unix sees the low 8 bits of ExitProcess(-1))."""

import contextlib
import subprocess
import unittest

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
from harness import BUTTON
from wine_harness import ERROR_TITLE, SKIN_ENGINE, TITLE


def button_centre(run):
    x, y, w, h = BUTTON
    run.click_in_window(x + w // 2, y + h // 2)


def junk_file_that_stays(folder):
    """Junk of that name in a folder that refuses changes (immutable, so even to root), so
    that the program cannot replace it with its own engine."""
    (folder.path / SKIN_ENGINE).write_bytes(b"not a library\n" * 100)
    if subprocess.run(["chattr", "+i", str(folder.path)], capture_output=True).returncode != 0:
        raise unittest.SkipTest("this file system cannot make a folder immutable")


def folder_of_that_name(folder):
    (folder.path / SKIN_ENGINE).mkdir()


@contextlib.contextmanager
def mutable_again(folder):
    try:
        yield
    finally:
        subprocess.run(["chattr", "-i", str(folder)], capture_output=True, check=False)


class WineClosingTest(unittest.TestCase):
    def test_each_way_of_closing_ends_with_exit_code_0(self):
        ways = {
            "Esc": lambda run: run.display.key("Escape"),
            "the button": button_centre,
            # The window manager passes WM_DELETE_WINDOW on; Wine makes a WM_CLOSE of it.
            "a close request through the window manager":
                lambda run: run.display.request_close(run.window),
            "Alt+F4": lambda run: run.display.key("alt+F4"),
            # The button holds the keyboard focus from the start, and Tab keeps it there.
            "Space": lambda run: run.display.key("space"),
            "Tab, Shift+Tab, then Space": lambda run: [run.display.key(k) for k in
                                                       ("Tab", "shift+Tab", "Tab", "space")],
        }
        for way, close in ways.items():
            with self.subTest(way), wine_harness.running_wine_pet() as run:
                # Keys go where the X server's focus is, which on a loaded machine may
                # reach the window a little after Wine has made it active.
                run.display.xdotool("windowactivate", "--sync", run.window)
                close(run)
                self.assertEqual(run.pet.wait_exit(15), 0, run.pet.output())

    def test_esc_with_a_modifier_or_a_click_beside_the_button_does_not_close(self):
        x, y, w, h = BUTTON
        with wine_harness.running_wine_pet() as run:
            for keys in ("ctrl+Escape", "shift+Escape", "alt+Escape"):
                with self.subTest(keys):
                    run.display.key(keys)
                    self.assertIsNone(run.pet.wait_exit(0.8), f"{keys} closed the pet")
            run.click_in_window(x - 4, y + h // 2)  # on the label, just left of the button
            run.click_in_window(x + w // 2, y - 4)  # on the stage, just above it
            self.assertIsNone(run.pet.wait_exit(0.8), "a click beside the button closed the pet")
            self.assertTrue(run.still_alive(), run.pet.output())
            run.display.key("Escape")  # still listening
            self.assertEqual(run.pet.wait_exit(15), 0, run.pet.output())

    def test_an_unusable_skin_engine_library_shows_the_error_box_then_exit_code_255(self):
        for case, prepare in (("a junk file of that name that cannot be replaced",
                               junk_file_that_stays),
                              ("a folder of that name", folder_of_that_name)):
            with self.subTest(case), harness.Display() as display, \
                    wine_harness.WinePetFolder() as folder, mutable_again(folder.path):
                prepare(folder)
                with wine_harness.WinePet(folder, display) as pet:
                    box = display.find_window(ERROR_TITLE, timeout=60, pid=pet.pid)
                    self.assertIsNone(pet.wait_exit(1), "ended before the box was dismissed"
                                      + pet.output())
                    # No pet window beside the box.
                    seen = [display.window_name(w) for w in display.run(
                        ["xdotool", "search", "--onlyvisible", "--name", "."],
                        check=False).stdout.split()]
                    self.assertNotIn(TITLE, seen)
                    display.xdotool("windowactivate", "--sync", box)
                    display.key("Return")
                    self.assertEqual(pet.wait_exit(15), 255, pet.output())
                    self.assertIn(SKIN_ENGINE, pet.stderr(), pet.output())


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
