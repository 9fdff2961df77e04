"""tibbo.exe under Wine at the desktop's scalings (LogPixels 120, 144 and 192) on 1920x1080
and 1366x768 screens, some with a panel along the bottom that reserves its height (the
work area is the screen less it, as Windows' is less the taskbar): the window takes the
scale, lowered where the whole window would not fit the work area, sits centred in the work
area, and at 1.5 the clicks and the pointer pictures still land on the cat's body parts and
the stage shows the frame enlarged smoothly."""

import contextlib
import re
import subprocess
import time
import unittest

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
import tables  # noqa: E402
from display import Display  # noqa: E402
from frame_opens import FrameOpens  # noqa: E402
from pictures import Picture  # noqa: E402
from test_body_regions import read_cursor_file  # noqa: E402  (the Linux tests' own)
from wine_harness import BLINK_FRAMES, TITLE

REGIONS = tables.regions()
ACTIONS = tables.actions()
SIDE = tables.pointer_side()
TEMPLATE_WIDTH, WINDOW_WIDTH, WINDOW_HEIGHT = (harness.TEMPLATE_WIDTH, harness.WINDOW_WIDTH,
                                               harness.WINDOW_HEIGHT)
PANEL = 40  # a taskbar's height
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"


def scaled(pixels: int, dpi: int) -> int:
    """Template pixels on the screen at a scale (96 is 1), to the nearest pixel."""
    return (pixels * dpi + 48) // 96


# The desktop's scaling is a setting of the prefix: these runs change it in a prefix of their
# own (wine-run.sh's TIBBO_WINE_SLOT), which no other test runs in, whether it is put back or
# not.
OWN_PREFIX = {"TIBBO_WINE_SLOT": "scaling"}


def wine_env(display: Display) -> dict:
    return dict(display.env, **wine_harness.wine_environment(OWN_PREFIX))


def reg(display: Display, *args) -> subprocess.CompletedProcess:
    """reg.exe in this test's Wine prefix, through the wrapper."""
    program = wine_harness.wine_prefix(OWN_PREFIX) / "drive_c" / "windows" / "system32" / \
        "reg.exe"
    return subprocess.run([wine_harness.WINE_RUN, program, *map(str, args)],
                          env=wine_env(display), stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=120)


def read_log_pixels(display: Display) -> int | None:
    """The user's LogPixels, or None when the prefix has none."""
    found = reg(display, "query", DESKTOP_KEY, "/v", "LogPixels")
    value = re.search(r"LogPixels\s+REG_DWORD\s+0x([0-9a-fA-F]+)", found.stdout)
    if found.returncode == 0 and value:
        return int(value.group(1), 16)
    if found.returncode == 1 and "unable to find" in (found.stdout + found.stderr).lower():
        return None
    raise harness.HarnessError(f"reg query LogPixels ({found.returncode}): "
                               f"{found.stdout}{found.stderr}")


def write_log_pixels(display: Display, dpi: int | None) -> None:
    """LogPixels set to `dpi`, or taken away for None, and the registry written to the
    prefix's files."""
    if dpi is None:
        done = reg(display, "delete", DESKTOP_KEY, "/v", "LogPixels", "/f")
    else:
        done = reg(display, "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", dpi,
                   "/f")
    if done.returncode != 0:
        raise harness.HarnessError(f"reg LogPixels {dpi}: {done.stdout}{done.stderr}")
    wine_harness.stop_wine(wine_env(display))


@contextlib.contextmanager
def log_pixels(display: Display, dpi: int):
    """The desktop's scaling (Wine reads it as the user's LogPixels) at `dpi` for the runs in
    the block, and afterwards as it was, read back to be sure: a later run in this prefix
    would otherwise start scaled."""
    wine_harness.stop_wine(wine_env(display))
    before = read_log_pixels(display)
    try:
        write_log_pixels(display, dpi)
        yield
    finally:
        write_log_pixels(display, before)
        after = read_log_pixels(display)
        if after != before:
            raise harness.HarnessError(f"LogPixels was {before} and could not be put back: "
                                       f"it is {after}")


@contextlib.contextmanager
def scaled_pet(screen, panel: int, dpi: int):
    """tibbo.exe started at `dpi` on a screen of its own, with a panel of `panel` pixels
    along its bottom (none for 0); yields a harness.Run once the blink has begun."""
    with Display(*screen) as display, \
            (display.panel(panel) if panel else contextlib.nullcontext()), \
            log_pixels(display, dpi), wine_harness.WinePetFolder() as folder, \
            FrameOpens(folder.animations, folder.sounds) as frames, \
            wine_harness.WinePet(folder, display, OWN_PREFIX) as pet:
        try:
            window = display.find_window(TITLE, timeout=60, pid=pet.pid)
            frames.wait_for_opens(BLINK_FRAMES[0], 2, timeout=20)
        except AssertionError as failure:
            raise AssertionError(str(failure) + pet.output()) from None
        yield harness.Run(display, folder, frames, pet, window)


def screenshot_while_showing(run, frame: str, settle: float = 0.3) -> Picture:
    """The screen shortly after `frame` was opened, taken while it still shows."""
    for _ in range(3):
        run.frames.wait_for_next(frame)
        opened = len(run.frames.snapshot())
        time.sleep(settle)
        shot = run.display.screenshot()
        if len(run.frames.snapshot()) == opened:
            return shot
    raise AssertionError(f"could not take a screenshot while {frame} was showing")


def opened_in_order(events, first: str, then: str) -> bool:
    names = [name for _, name in events]
    return first in names and then in names[names.index(first):]


def centre(region):
    return (region.left + region.right) // 2, (region.top + region.bottom) // 2


def inside(region, x: int, y: int) -> bool:
    return region.left <= x <= region.right and region.top <= y <= region.bottom


def resized(path, width: int, height: int, smooth: bool) -> Picture:
    """A frame enlarged by ImageMagick: linearly between pixels, or each pixel copied."""
    out = subprocess.run(["convert", path, "-filter", "Triangle" if smooth else "Point",
                          "-resize", f"{width}x{height}!", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True, timeout=30).stdout
    return Picture.from_ppm(out)


def mean_difference(a: Picture, b: Picture) -> float:
    total = sum(abs(p - q) for pa, pb in zip(a.pixels(), b.pixels()) for p, q in zip(pa, pb))
    return total / (3 * a.width * a.height)


def alpha_agreement(cursor, picture, dpi: int) -> float:
    """How many of the pointer's pixels are opaque where the picture's pixel under them, at
    the scale, is (and clear where it is clear)."""
    same = 0
    for y in range(cursor.height):
        for x in range(cursor.width):
            sx, sy = min(x * 96 // dpi, picture.width - 1), min(y * 96 // dpi, picture.height - 1)
            same += (cursor.alpha_at(x, y) > 127) == (picture.alpha_at(sx, sy) > 127)
    return same / (cursor.width * cursor.height)


class WineScalingTest(unittest.TestCase):
    def assert_placed(self, run, screen, panel, dpi):
        width, height = screen
        work_height = height - panel
        expected = {"x": (width - scaled(TEMPLATE_WIDTH, dpi)) // 2,
                    "y": (work_height - scaled(WINDOW_HEIGHT, dpi)) // 2,
                    "width": scaled(WINDOW_WIDTH, dpi), "height": scaled(WINDOW_HEIGHT, dpi)}
        harness.wait_until(lambda: {k: run.geometry().get(k) for k in expected} == expected,
                           timeout=3)
        info = run.geometry()
        self.assertEqual({k: info.get(k) for k in expected}, expected, run.pet.output())
        # The whole window in the work area: the button's text is never under the panel.
        self.assertGreaterEqual(info["y"], 0)
        self.assertLessEqual(info["y"] + info["height"], work_height)
        self.assertLessEqual(info["x"] + info["width"], width)

    def test_the_window_takes_the_scale_that_fits_the_work_area(self):
        # Screen, panel, the desktop's scaling, the scale the window takes (as dots per
        # inch): the same as the rule's own table (tests/unit/dpi_scale_test.cpp).
        cases = (((1920, 1080), PANEL, 120, 120),  # 1.25
                 ((1920, 1080), PANEL, 192, 182),  # 2 would be 1094 px tall: 1.9 fits
                 ((1366, 768), PANEL, 144, 127),   # 1.5 would reach under the panel
                 ((1366, 768), 0, 192, 134))       # without a panel, more room
        for screen, panel, wanted, dpi in cases:
            with self.subTest(screen=screen, panel=panel, log_pixels=wanted), \
                    scaled_pet(screen, panel, wanted) as run:
                self.assert_placed(run, screen, panel, dpi)
                run.display.key("Escape")
                self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())

    def test_at_one_and_a_half_clicks_pointers_and_the_stage_land_on_the_cat(self):
        dpi, screen = 144, (1920, 1080)
        # Regions where a program that did not scale its clicks would miss: the pixel it
        # would read there (1.5 times the place) is off the part.
        missed_unscaled = [r for r in REGIONS
                           if not inside(r, *(scaled(v + 1, dpi) - 1 for v in centre(r)))]
        clicked = missed_unscaled[:2]
        self.assertEqual(len(clicked), 2, "too few parts to tell a scaled click")
        pointed = [REGIONS[0]] + [r for r in REGIONS if r.picture != REGIONS[0].picture][:1]
        with scaled_pet(screen, PANEL, dpi) as run:
            self.assert_placed(run, screen, PANEL, dpi)
            left, top = run.window_place()

            # The stage while the glance shows: that frame, enlarged 1.5 times, smoothly.
            frame = run.folder.animations / BLINK_FRAMES[2]
            width, height = (int(v) for v in subprocess.run(
                ["identify", "-format", "%w %h", frame], capture_output=True, text=True,
                check=True, timeout=30).stdout.split())
            # The frame lies one template pixel in; each of its edges is scaled.
            x0 = scaled(1, dpi)
            full = (scaled(1 + width, dpi) - x0, scaled(1 + height, dpi) - x0)
            shot = screenshot_while_showing(run, BLINK_FRAMES[2])
            box = (40, 40, full[0] - 120, full[1] - 200)  # the middle, clear of the edges
            shown = shot.crop(left + x0 + box[0], top + x0 + box[1], box[2], box[3])
            smooth = resized(frame, *full, smooth=True).crop(*box)
            blocky = resized(frame, *full, smooth=False).crop(*box)
            smooth_gap, blocky_gap = mean_difference(shown, smooth), mean_difference(shown, blocky)
            # (Under Wine 8: 0.6 from the smooth one, 2.9 from copied pixels.)
            self.assertLess(smooth_gap, 2, f"the stage is not the frame at 1.5 ({smooth_gap:.2f})")
            self.assertLess(smooth_gap, blocky_gap / 2,
                            f"the frame is enlarged by copied pixels ({blocky_gap:.2f} from a "
                            f"copy, {smooth_gap:.2f} from a smooth enlargement)")

            # The pointer over two parts with different pictures: each its own, enlarged.
            pictures = {r.picture: read_cursor_file(r.picture) for r in pointed}
            for region in pointed:
                x, y = (scaled(v + 1, dpi) for v in centre(region))
                with self.subTest(pointer_over=region.part):
                    run.display.move_pointer(left + x, top + y)

                    def agreements():
                        cursor = run.display.cursor_image()
                        if cursor.width != scaled(SIDE, dpi):
                            return None
                        return cursor, {n: alpha_agreement(cursor, p, dpi)
                                        for n, p in pictures.items()}

                    def shows_its_own():
                        found = agreements()
                        return found if found and max(found[1], key=found[1].get) == \
                            region.picture else None
                    found = harness.wait_until(shows_its_own, 3, interval=0.05) or agreements()
                    self.assertIsNotNone(found, f"{run.display.cursor_image()[:4]}")
                    cursor, agreement = found
                    self.assertEqual(max(agreement, key=agreement.get), region.picture, agreement)
                    self.assertGreater(agreement[region.picture], 0.9)
                    # Enlarged smoothly: soft edges, where the picture's are hard.
                    self.assertTrue(all(v >> 24 in (0, 255) for v in
                                        pictures[region.picture].argb))
                    self.assertTrue(any(0 < v >> 24 < 255 for v in cursor.argb),
                                    "the pointer is enlarged by copied pixels")
                    expected = pictures[region.picture]
                    self.assertLessEqual(abs(cursor.xhot - expected.xhot * dpi / 96), 1)
                    self.assertLessEqual(abs(cursor.yhot - expected.yhot * dpi / 96), 1)

            # A click through the scaled window on each of two parts opens its scene.
            for region in clicked:
                x, y = (scaled(v + 1, dpi) for v in centre(region))
                with self.subTest(click_on=region.part):
                    seen = len(run.frames.snapshot())
                    starts = {ACTIONS[a].first_frame: a for a in region.action}
                    run.display.click(left + x, top + y)
                    events = run.frames.wait_for(
                        lambda events: any(n in starts for _, n in events[seen:]), 10,
                        f"a scene of region {region.number} ({region.part})")
                    action = next(starts[n] for _, n in events[seen:] if n in starts)
                    run.frames.wait_for(
                        lambda events: opened_in_order(events[seen:], ACTIONS[action].last_frame,
                                                       BLINK_FRAMES[0]),
                        20, "the blink after the scene")
            self.assertTrue(run.still_alive(), run.pet.output())
            run.display.key("Escape")
            self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
