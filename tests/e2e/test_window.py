"""The pet's window as the desktop sees it: size, place, caption, no frame, a size that
the window manager cannot change, where the keyboard focus starts, and what it shows."""

import collections
import contextlib
import time
import unittest

import harness
from harness import (BUTTON, LABEL, STAGE_HEIGHT, STAGE_INSIDE, TITLE, WINDOW_HEIGHT,
                     WINDOW_WIDTH)


def is_dark(pixel) -> bool:
    return max(pixel) < 100


def coarse_colour_counts(picture) -> collections.Counter:
    """How often each colour shows, at 16 levels a channel."""
    return collections.Counter(bytes(c >> 4 for c in p) for p in picture.pixels())


class WindowTest(unittest.TestCase):
    def test_size_and_centred_place_on_screens_of_several_sizes(self):
        # Centred by the 320-pixel width the window is drawn up with, although it shows 317;
        # the odd sizes check that halves are rounded down.
        for width, height in ((1024, 768), (1025, 769), (800, 600)):
            expected = {"x": (width - harness.TEMPLATE_WIDTH) // 2,
                        "y": (height - WINDOW_HEIGHT) // 2,
                        "width": WINDOW_WIDTH, "height": WINDOW_HEIGHT}
            with self.subTest(screen=f"{width}x{height}"), \
                    harness.running_pet(screen=(width, height)) as run:
                def placed():
                    info = run.geometry()
                    return {k: info.get(k) for k in expected} == expected
                harness.wait_until(placed, timeout=3)
                info = run.geometry()
                self.assertEqual({k: info.get(k) for k in expected}, expected)

    def test_at_a_scale_too_large_for_the_work_area_it_takes_the_largest_that_fits(self):
        # Screen, the panel's height along its bottom, the desktop's scale, and the scale the
        # window must take; centred in the work area (the screen less the panel) either way.
        cases = (((1920, 1080), 0, 2, 1),  # at 2 the band would reach 14 px past the bottom
                 ((1366, 768), 0, 2, 1),  # at 2 the whole band would lie below the screen
                 ((1600, 1200), 0, 2, 2),
                 ((1600, 1200), 120, 2, 1),  # 1094 px would reach under the panel
                 ((1024, 768), 100, 1, 1))
        for screen, panel, wanted, scale in cases:
            width, height = screen
            work_height = height - panel
            expected = {"x": (width // scale - harness.TEMPLATE_WIDTH) // 2 * scale,
                        "y": (work_height // scale - WINDOW_HEIGHT) // 2 * scale,
                        "width": WINDOW_WIDTH * scale, "height": WINDOW_HEIGHT * scale}
            with self.subTest(screen=screen, panel=panel, wanted=wanted), \
                    harness.Display(*screen) as display, display.panel(panel) \
                    if panel else contextlib.nullcontext(), harness.PetFolder() as folder, \
                    harness.Pet(folder, display, {"GDK_SCALE": str(wanted)}) as pet:
                window = display.find_window(TITLE, pid=pet.pid)
                def placed():
                    info = display.window_info(window)
                    return {k: info.get(k) for k in expected} == expected
                harness.wait_until(placed, timeout=3)
                info = display.window_info(window)
                self.assertEqual({k: info.get(k) for k in expected}, expected, pet.output())

    def test_caption_and_no_window_manager_frame(self):
        with harness.running_pet() as run:
            self.assertEqual(run.display.window_name(run.window), TITLE)
            # The program asks for no decorations (Motif hints: flags has "decorations",
            # decorations are none) ...
            hints = run.display.property(run.window, "_MOTIF_WM_HINTS")
            self.assertIsNotNone(hints, "no _MOTIF_WM_HINTS on the window")
            flags, _functions, decorations = (int(v, 16) for v in hints.split(",")[:3])
            self.assertTrue(flags & 2, f"decorations not set in {hints}")
            self.assertEqual(decorations, 0, hints)
            # ... and gets none: the window manager's frame is exactly the window.
            frame = run.display.window_info(run.display.parent(run.window))
            client = run.geometry()
            for key in ("x", "y", "width", "height"):
                self.assertEqual(frame[key], client[key], f"frame {frame}, window {client}")
            self.assertEqual(run.display.property(run.window, "_NET_FRAME_EXTENTS"),
                             "0, 0, 0, 0")

    def test_the_window_manager_can_neither_resize_nor_maximise_it(self):
        with harness.running_pet() as run:
            # The size hints fix the size: the smallest and the largest are the window's own.
            hints = run.display.run(["xprop", "-id", run.window, "WM_NORMAL_HINTS"]).stdout
            for kind in ("minimum", "maximum"):
                self.assertIn(f"program specified {kind} size: {WINDOW_WIDTH} by {WINDOW_HEIGHT}",
                              hints)
            # So the window manager offers neither, ...
            allowed = run.display.property(run.window, "_NET_WM_ALLOWED_ACTIONS") or ""
            self.assertIn("_NET_WM_ACTION_CLOSE", allowed)
            for action in ("RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"):
                self.assertNotIn(f"_NET_WM_ACTION_{action}", allowed)
            # ... and a request for either leaves the window as and where it was. (A size
            # that would not fit on the screen where the window stands is left out: openbox
            # first moves a window so that the size asked for would fit, then holds it to
            # its hints, and the window is moved though not resized.)
            where = {k: run.geometry()[k] for k in ("x", "y", "width", "height")}
            self.assertEqual((where["width"], where["height"]), (WINDOW_WIDTH, WINDOW_HEIGHT))
            requests = {
                "maximise, asked of the window manager":
                    lambda: run.display.request_maximise(run.window),
                "full screen, asked of the window manager":
                    lambda: run.display.request_full_screen(run.window),
                "resize to 600 by 600, asked of the window manager":
                    lambda: run.display.request_size(run.window, 600, 600),
                "resize to 200 by 100, asked of the window manager":
                    lambda: run.display.request_size(run.window, 200, 100),
                "resize to 640 by 480, asked of the X server by another program":
                    lambda: run.display.xdotool("windowsize", run.window, 640, 480),
            }
            for request, ask in requests.items():
                with self.subTest(request):
                    ask()
                    time.sleep(0.5)  # room for a window manager that would give in
                    now = run.geometry()
                    self.assertEqual({k: now[k] for k in where}, where)
                    self.assertNotIn("MAXIMIZED",
                                     run.display.property(run.window, "_NET_WM_STATE") or "")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_keyboard_focus_starts_on_the_button_and_tab_keeps_it_there(self):
        # The button is the one control that takes the focus: Space presses it wherever the
        # focus started, and however often Tab moved it.
        for keys in (["space"], ["Tab", "space"], ["shift+Tab", "Tab", "Tab", "space"]):
            with self.subTest(" ".join(keys)), harness.running_pet() as run:
                for key in keys:
                    run.display.key(key)
                self.assertEqual(run.pet.wait_exit(10), 0,
                                 "Space did not press the button" + run.pet.output())

    def test_screen_shows_the_stage_above_the_label_and_the_button(self):
        with harness.running_pet() as run:
            stage = run.stage_while_showing()
            left, top = run.window_place()
            shot = run.display.screenshot()
            # From y=480 down lies the panel of the label and the button, in the skin's
            # colours; colours are compared coarsely, so that a skin's texture counts as one.
            below = shot.crop(left, top + STAGE_HEIGHT, WINDOW_WIDTH, WINDOW_HEIGHT - STAGE_HEIGHT)
            panel, panel_count = coarse_colour_counts(below).most_common(1)[0]
            self.assertGreater(panel_count, below.width * below.height // 5,
                               "no panel below the stage")
            # The stage shows a picture, hardly any of it in the panel's colour.
            self.assertLess(coarse_colour_counts(stage)[panel], stage.width * stage.height // 20,
                            "the stage shows the panel below it")
            self.assertNotEqual(coarse_colour_counts(stage.crop(0, stage.height - 8, stage.width, 8))
                                .most_common(1)[0][0], panel, "the stage ends above y=472")
            # The label's black text and the button's caption are drawn where they belong.
            x, y, w, h = LABEL
            label = shot.crop(left + x, top + y + 2, w, h - 2)
            self.assertGreater(label.count_pixels(is_dark), 30, "no label text")
            x, y, w, h = BUTTON
            button = shot.crop(left + x + 4, top + y + 4, w - 8, h - 8)
            face = [level * 16 + 8 for level in coarse_colour_counts(button).most_common(1)[0][0]]
            caption = button.count_pixels(lambda p: sum(abs(a - b) for a, b in zip(p, face)) > 200)
            self.assertGreater(caption, 15, "no button caption")

    def test_a_right_to_left_language_changes_no_pixel(self):
        # GTK lays its widgets out from the right where its own catalogue for the language
        # says so, as Hebrew's does; the pet's window is drawn as in English all the same,
        # its label read from the left. Exactly the same pixels: the stage while it shows the
        # same frame, and everything around it.
        looks = {}
        for language in ("en", "he"):
            with harness.running_pet(env={"LANGUAGE": language, "LC_ALL": "C.UTF-8"}) as run:
                stage = run.stage_while_showing()
                left, top = run.window_place()
                window = run.display.screenshot().crop(left, top, WINDOW_WIDTH, WINDOW_HEIGHT)
                looks[language] = (stage, window)
        (english_stage, english), (hebrew_stage, hebrew) = looks["en"], looks["he"]
        self.assertEqual(english_stage.rgb, hebrew_stage.rgb, "the stage differs")
        x, y, w, h = STAGE_INSIDE
        differing = [(px, py) for py in range(WINDOW_HEIGHT) for px in range(WINDOW_WIDTH)
                     if not (x <= px < x + w and y <= py < y + h)
                     and english.pixel(px, py) != hebrew.pixel(px, py)]
        self.assertEqual(differing[:10], [], f"{len(differing)} pixels differ")


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
