"""tibbo.exe's window under Wine as the desktop sees it: its size and its place, a size the
window manager cannot change, the cat on the stage (the same picture the Linux program
shows), and the idle blink's frames in their order and at their pace."""

import statistics
import subprocess
import unittest

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
import tables  # noqa: E402
from harness import TEMPLATE_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH
from wine_harness import BLINK_FRAMES

RESTING, SHUT, GLANCING = BLINK_FRAMES
# The stage's name for screen readers, the Linux program's too (tests/display/
# pet_window_test.cpp); the button is named by its caption.
STAGE_NAME = "Tibbo, the cat"
STAGE_CLASS = "TibboStage"
BLINK = tables.blink()
RESTING_S, SHUT_S, REST_S = BLINK.resting_ms / 1000, BLINK.shut_ms / 1000, BLINK.rest_ms / 1000
CYCLE_S = RESTING_S + SHUT_S + REST_S
CYCLES = 3


class WineWindowTest(unittest.TestCase):
    def test_size_centred_place_and_the_cat_as_the_linux_program_shows_it(self):
        # Centred by the 320-pixel width the window is drawn up with, though it shows 317;
        # the odd screen checks that halves are rounded down.
        for width, height in ((1024, 768), (1025, 769)):
            expected = {"x": (width - TEMPLATE_WIDTH) // 2, "y": (height - WINDOW_HEIGHT) // 2,
                        "width": WINDOW_WIDTH, "height": WINDOW_HEIGHT}
            with self.subTest(screen=f"{width}x{height}"), \
                    wine_harness.running_wine_pet(screen=(width, height)) as run:
                harness.wait_until(lambda: {k: run.geometry().get(k) for k in expected} == expected,
                                   timeout=3)
                info = run.geometry()
                self.assertEqual({k: info.get(k) for k in expected}, expected)
                self.assertEqual(run.display.window_name(run.window), harness.TITLE)
                if width == 1024:
                    wine_stage = run.stage_while_showing(GLANCING)
        # The stage's inside while the glance shows is the very picture the Linux program
        # shows for it: the frame, decoded and drawn in the same place.
        with harness.running_pet() as run:
            linux_stage = run.stage_while_showing(GLANCING)
        differing = wine_stage.differing_pixels(linux_stage)
        self.assertTrue(wine_stage.looks_like(linux_stage),
                        f"{differing} stage pixels differ from the Linux program's")
        self.assertGreater(len(wine_stage.colour_counts()), 50, "the stage shows a flat fill")

    def test_screen_readers_are_told_the_cats_name_and_the_buttons_caption(self):
        # Read through the system's accessibility interface (IAccessible::get_accName of each
        # control's accessible object) by a program of the tests' own, beside the pet.
        probe = wine_harness.windows_build_dir() / "tests" / "windows" / "accessible_names.exe"
        with wine_harness.running_wine_pet() as run:
            env = dict(run.display.env, **wine_harness.wine_environment())
            told = subprocess.run([wine_harness.WINE_RUN, probe, harness.TITLE], env=env,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=120,
                                  check=False)
        output = told.stdout.decode("utf-8", "replace")
        self.assertEqual(told.returncode, 0, output + told.stderr.decode("utf-8", "replace"))
        names = [tuple(line.split("\t", 1)) for line in output.splitlines() if "\t" in line]
        self.assertIn((STAGE_CLASS, STAGE_NAME), names)
        self.assertIn(("Button", tables.window().button.text), names)

    def test_the_window_manager_can_neither_resize_nor_maximise_it(self):
        # (A full-screen request is left out: openbox offers it to a window without a frame,
        # and under Wine it moves the window to the screen's corner; Windows has no such
        # request for the program to refuse.)
        with wine_harness.running_wine_pet() as run:
            hints = run.display.run(["xprop", "-id", run.window, "WM_NORMAL_HINTS"]).stdout
            for kind in ("minimum", "maximum"):
                self.assertIn(f"program specified {kind} size: {WINDOW_WIDTH} by {WINDOW_HEIGHT}",
                              hints)
            allowed = run.display.property(run.window, "_NET_WM_ALLOWED_ACTIONS") or ""
            for action in ("RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"):
                self.assertNotIn(f"_NET_WM_ACTION_{action}", allowed)
            where = {k: run.geometry()[k] for k in ("x", "y", "width", "height")}
            requests = {
                "maximise, asked of the window manager":
                    lambda: run.display.request_maximise(run.window),
                "resize to 600 by 600, asked of the window manager":
                    lambda: run.display.request_size(run.window, 600, 600),
                "resize to 640 by 480, asked of the X server by another program":
                    lambda: run.display.xdotool("windowsize", run.window, 640, 480),
            }
            for request, ask in requests.items():
                with self.subTest(request):
                    ask()
                    # Room for a window manager that would give in.
                    self.assertIsNone(run.pet.wait_exit(0.5))
                    now = run.geometry()
                    self.assertEqual({k: now[k] for k in where}, where)
                    self.assertNotIn("MAXIMIZED",
                                     run.display.property(run.window, "_NET_WM_STATE") or "")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_blink_frames_are_opened_in_order_at_the_idle_pace(self):
        with wine_harness.running_wine_pet() as run:
            events = run.frames.wait_for_opens(RESTING, 2 + CYCLES, timeout=10 + 3.5 * CYCLES)
            run.display.key("Escape")
            self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())
        names = [name for _, name in events]
        times = [t for t, _ in events]
        # The start shows the open eyes twice in a row, then resting, shut, glancing, over
        # and over, each frame read from its file as it is shown.
        self.assertEqual(names[:2], [RESTING, RESTING], names)
        cycle = [RESTING, SHUT, GLANCING]
        self.assertEqual(names[1:], (cycle * (CYCLES + 1))[:len(names) - 1], names)
        starts = [i for i in range(1, len(names)) if names[i] == RESTING]
        shut_gaps, periods = [], []
        for n, start in enumerate(starts[:-1]):
            with self.subTest(cycle=n):
                t = times[start]
                shut, glancing, following = times[start + 1], times[start + 2], times[starts[n + 1]]
                shut_gaps.append(glancing - shut)
                periods.append(following - t)
                self.assertGreaterEqual(shut - t, RESTING_S - 0.15)
                self.assertLessEqual(shut - t, RESTING_S + 0.4)
                self.assertGreaterEqual(following - t, CYCLE_S - 0.4)
                self.assertLessEqual(following - t, CYCLE_S + 0.4)
        self.assertGreaterEqual(statistics.median(shut_gaps), SHUT_S / 2,
                                f"shut-eye frames shown for {shut_gaps}")
        self.assertEqual(len(periods), CYCLES, f"cycles of {periods} s")


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
