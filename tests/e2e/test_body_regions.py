"""The cat's body parts in the running pet: a click on each starts its action, clicks on a
bound or during an action start nothing, and the pointer over each part is that part's
picture, read back from the X server, with the hand everywhere else on the stage. Off the
cat, the room and the band under the stage carry the window."""

import pathlib
import struct
import time
import unittest

import harness
import tables
from harness import BLINK_FRAMES, BUTTON, LABEL, WINDOW_HEIGHT, WINDOW_WIDTH

REGIONS = tables.regions()
PICTURES = tables.pictures()
ACTIONS = tables.actions()
SIDE = tables.pointer_side()  # of every pointer picture; the hand is smaller


def centre(region):
    return (region.left + region.right) // 2, (region.top + region.bottom) // 2


def first_frame(action: int) -> str:
    return ACTIONS[action].first_frame


def last_frame(action: int) -> str:
    return ACTIONS[action].last_frame


def opened_in_order(events, first: str, then: str) -> bool:
    names = [name for _, name in events]
    return first in names and then in names[names.index(first):]


def wakeups_per_second(pid: int, seconds: float) -> float:
    """How often the program's main thread woke up (its voluntary context switches)."""
    def switches():
        for line in pathlib.Path(f"/proc/{pid}/task/{pid}/status").read_text().splitlines():
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
        raise AssertionError("no context switches in /proc")
    before = switches()
    time.sleep(seconds)
    return (switches() - before) / seconds


def read_cursor_file(number: int) -> harness.CursorImage:
    """A pointer picture as the build drew it: its first image as ARGB, and its hotspot."""
    data = (harness.build_dir() / "generated" / "pointers" / f"pointer_{number:02d}.cur").read_bytes()
    _reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    _w, _h, _colours, _r, xhot, yhot, _size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    header_size, width, double_height, _planes, bits = struct.unpack_from("<IiiHH", data, offset)
    assert (kind, count, bits) == (2, 1, 8), (kind, count, bits)
    height = double_height // 2
    palette = offset + header_size
    colours = palette + 256 * 4
    mask = colours + width * height
    mask_row = (width + 31) // 32 * 4
    argb = []
    for y in range(height):
        row = height - 1 - y  # rows run bottom-up
        for x in range(width):
            if data[mask + row * mask_row + x // 8] & (0x80 >> (x % 8)):
                argb.append(0)
                continue
            b, g, r, _ = data[palette + 4 * data[colours + row * width + x]:][:4]
            argb.append(0xFF000000 | r << 16 | g << 8 | b)
    return harness.CursorImage(width, height, xhot, yhot, tuple(argb))


class Clicks(unittest.TestCase):
    def test_a_click_on_every_region_starts_its_action_and_the_cat_blinks_after_it(self):
        with harness.running_pet() as run:
            for region in REGIONS:
                x, y = centre(region)
                with self.subTest(region=region.number, part=region.part):
                    seen = len(run.frames.snapshot())
                    run.click_in_window(x + 1, y + 1)  # the stage's inside starts a pixel in
                    starts = {first_frame(a): a for a in region.action}
                    events = run.frames.wait_for(
                        lambda events: any(n in starts for _, n in events[seen:]), 10,
                        f"an action of region {region.number}")
                    action = next(starts[n] for _, n in events[seen:] if n in starts)
                    run.frames.wait_for(
                        lambda events: opened_in_order(events[seen:], last_frame(action), BLINK_FRAMES[0]),
                        15, f"the blink after the action of region {region.number}")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_a_click_on_a_bound_or_during_an_action_starts_nothing(self):
        paw, chest = REGIONS[0], REGIONS[1]  # scratch; cymbal
        mid_x, mid_y = centre(paw)
        with harness.running_pet() as run:
            seen = len(run.frames.snapshot())
            for x, y in ((paw.left, mid_y), (paw.right, mid_y), (mid_x, paw.top), (mid_x, paw.bottom)):
                run.click_in_window(x + 1, y + 1)
            time.sleep(1.0)
            actions = [n for _, n in run.frames.snapshot()[seen:] if n not in BLINK_FRAMES]
            self.assertEqual(actions, [], "a click on a bound started a action")

            run.click_in_window(centre(chest)[0] + 1, centre(chest)[1] + 1)
            run.frames.wait_for_opens(first_frame(3), 1)
            run.click_in_window(mid_x + 1, mid_y + 1)  # during the cymbal
            run.frames.wait_for_opens(last_frame(3), 1)
            time.sleep(1.0)
            self.assertEqual(run.frames.count(first_frame(1)), 0, "a click during an action was kept")
            self.assertTrue(run.still_alive(), run.pet.output())


class Pointer(unittest.TestCase):
    def wait_for_cursor(self, run, condition, what, timeout=3.0):
        cursor = harness.wait_until(lambda: (lambda c: c if condition(c) else None)(run.display.cursor_image()),
                                    timeout, interval=0.02)
        self.assertIsNotNone(cursor, f"the pointer never became {what}: {run.display.cursor_image()[:4]}")
        return cursor

    def test_each_region_shows_its_picture_at_its_size_and_hotspot_and_the_hand_elsewhere(self):
        pictures = {number: read_cursor_file(number) for number in PICTURES}
        with harness.running_pet() as run:
            left, top = run.window_place()
            run.display.move_pointer(left + 5, top + 5)  # the room, on no part of the cat
            hand = self.wait_for_cursor(run, lambda c: c.width != SIDE, "the hand")
            shown = {}
            for region in REGIONS:
                x, y = centre(region)
                expected = pictures[region.picture]
                with self.subTest(region=region.number, picture=PICTURES[region.picture].name):
                    run.display.move_pointer(left + x, top + y)
                    cursor = self.wait_for_cursor(run, lambda c: c.argb == expected.argb,
                                                  f"picture {region.picture}")
                    self.assertEqual((cursor.width, cursor.height), (SIDE, SIDE))
                    self.assertEqual((cursor.xhot, cursor.yhot),
                                     (PICTURES[region.picture].hotspot_x, PICTURES[region.picture].hotspot_y))
                    shown.setdefault(region.picture, set()).add(cursor.argb)
            self.assertEqual(len(shown), len(PICTURES), "every picture is shown by some region")
            self.assertTrue(all(len(images) == 1 for images in shown.values()))

            # Off the cat again: the hand, within about a tick of the hover timer.
            for x, y in ((5, 5), (300, 470), (centre(REGIONS[1])[0], REGIONS[1].top - 2)):
                run.display.move_pointer(left + centre(REGIONS[0])[0], top + centre(REGIONS[0])[1])
                self.wait_for_cursor(run, lambda c: c.width == SIDE, "the skull")
                moved = time.monotonic()
                run.display.move_pointer(left + x, top + y)
                self.wait_for_cursor(run, lambda c: c.argb == hand.argb, f"the hand at {x},{y}")
                print(f"hand again {1000 * (time.monotonic() - moved):.0f} ms after leaving a region")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_a_window_moved_under_a_still_pointer_shows_the_part_now_under_it(self):
        # Nothing on the stage reports a move of the window itself; the pointer must still
        # follow the cat, not the screen position it had before.
        paw, chest = REGIONS[0], REGIONS[1]
        skull, ladybird = read_cursor_file(paw.picture), read_cursor_file(chest.picture)
        with harness.running_pet() as run:
            left, top = run.window_place()
            x, y = left + centre(paw)[0], top + centre(paw)[1]
            run.display.move_pointer(x, y)
            self.wait_for_cursor(run, lambda c: c.argb == skull.argb, "the skull")
            for (wx, wy), what, shows in (
                    ((x - centre(chest)[0], y - centre(chest)[1]), "the ladybird",
                     lambda c: c.argb == ladybird.argb),
                    ((x - 20, y - 20), "the hand", lambda c: c.width != SIDE)):  # the room
                run.display.xdotool("windowmove", "--sync", run.window, wx, wy)
                self.assertEqual(run.window_place(), (wx, wy))
                self.wait_for_cursor(run, shows, what)
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_off_the_stage_the_hover_timer_rests_and_back_on_it_the_picture_is_the_parts(self):
        paw, chest = REGIONS[0], REGIONS[1]
        skull, ladybird = read_cursor_file(paw.picture), read_cursor_file(chest.picture)
        with harness.running_pet() as run:
            left, top = run.window_place()
            run.display.move_pointer(2, 2)  # off the window
            time.sleep(1)  # the toolkit's own transitions after the pointer left
            wakeups = wakeups_per_second(run.pet.pid, seconds=3)
            # The blink wakes the pet about once a second; a ticking hover timer would add ten.
            self.assertLess(wakeups, 6, "the pet wakes while the pointer is off the stage")

            # A window over the stage: the pointer moves under it from the paw to the chest,
            # where the stage cannot see it, and the window goes. The chest's picture shows
            # without another move of the pointer.
            run.display.move_pointer(left + centre(paw)[0], top + centre(paw)[1])
            self.wait_for_cursor(run, lambda c: c.argb == skull.argb, "the skull")
            with run.display.covered():
                self.wait_for_cursor(run, lambda c: c.width != SIDE, "the other window's pointer")
                run.display.move_pointer(left + centre(chest)[0], top + centre(chest)[1])
            self.wait_for_cursor(run, lambda c: c.argb == ladybird.argb, "the ladybird")
            self.assertTrue(run.still_alive(), run.pet.output())


# Handles for the window, in window coordinates: the room in the stage's top-left corner,
# on no part of the cat, the label's plate, and the band between the stage and the button.
ROOM = (6, 6)
LABEL_PLATE = (LABEL[0] + 40, LABEL[1] + LABEL[3] // 2)
ABOVE_THE_BUTTON = (BUTTON[0] + BUTTON[2] // 2, BUTTON[1] - 4)


def drag(run, x, y, dx, dy, follow_for=5.0):
    """Presses the left button at (x, y) in the window, moves the pointer by (dx, dy) in
    steps as a hand would, and releases it. The window manager takes a move over from the
    program in its own time, and moves the window only on motion it sees itself: until the
    window has come along (for at most `follow_for` seconds), the pointer is nudged."""
    display = run.display
    left, top = run.window_place()
    end_x, end_y = left + x + dx, top + y + dy
    display.move_pointer(left + x, top + y)
    display.xdotool("mousedown", 1)
    try:
        for step in range(1, 9):
            display.move_pointer(left + x + dx * step // 8, top + y + dy * step // 8)
            time.sleep(0.02)

        def followed():
            if run.window_place() == (left + dx, top + dy):
                return True
            display.move_pointer(end_x + 1, end_y)
            display.move_pointer(end_x, end_y)
            return False
        harness.wait_until(followed, follow_for, interval=0.1)
    finally:
        display.xdotool("mouseup", 1)


def scenes_since(run, seen: int) -> list[str]:
    return [n for _, n in run.frames.snapshot()[seen:] if n not in BLINK_FRAMES]


class Carrying(unittest.TestCase):
    def assert_place(self, run, place, what):
        info = run.geometry()
        self.assertEqual((info["x"], info["y"], info["width"], info["height"]),
                         (*place, WINDOW_WIDTH, WINDOW_HEIGHT), what)

    def test_a_drag_from_the_room_or_the_band_under_the_stage_carries_the_window(self):
        paw, chest = REGIONS[0], REGIONS[1]
        skull = read_cursor_file(paw.picture)
        with harness.running_pet() as run:
            seen = len(run.frames.snapshot())
            for what, (x, y), (dx, dy) in (("the room", ROOM, (-250, -60)),
                                           ("the label's plate", LABEL_PLATE, (250, 40)),
                                           ("the band above the button", ABOVE_THE_BUTTON, (-150, 30))):
                with self.subTest(handle=what):
                    left, top = run.window_place()
                    drag(run, x, y, dx, dy)
                    self.assert_place(run, (left + dx, top + dy), f"after a drag from {what}")
            self.assertEqual(scenes_since(run, seen), [], "a drag started a scene")

            # The cat came along: the pointer over its paw is the paw's, and a click on its
            # chest plays the cymbal.
            left, top = run.window_place()
            run.display.move_pointer(left + centre(paw)[0], top + centre(paw)[1])
            self.wait_for_cursor(run, lambda c: c.argb == skull.argb, "the skull")
            run.click_in_window(centre(chest)[0] + 1, centre(chest)[1] + 1)
            run.frames.wait_for_opens(first_frame(3), 1)
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_a_press_left_where_it_was_one_on_a_part_and_one_on_the_button_move_nothing(self):
        paw = REGIONS[0]
        with harness.running_pet() as run:
            place = run.window_place()
            seen = len(run.frames.snapshot())
            for what, (x, y) in (("the room", ROOM), ("the label's plate", LABEL_PLATE)):
                with self.subTest(handle=what):
                    drag(run, x, y, 0, 0, follow_for=0)
                    drag(run, x, y, 3, 2, follow_for=1)  # a hand's wobble, within the threshold
                    self.assert_place(run, place, f"after a press on {what}")
            self.assertEqual(scenes_since(run, seen), [], "a press off the cat started a scene")

            # A part of the cat takes its press at once and plays its scene, dragged or not.
            drag(run, centre(paw)[0] + 1, centre(paw)[1] + 1, 120, 60, follow_for=1)
            run.frames.wait_for_opens(first_frame(1), 1)
            self.assert_place(run, place, "after a drag from the paw")
            # The button is no handle either, and a press dragged off it does not close.
            drag(run, BUTTON[0] + 20, BUTTON[1] + 20, -120, -60, follow_for=1)
            self.assert_place(run, place, "after a drag from the button")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_a_drag_from_the_room_during_a_scene_carries_the_window_and_the_scene_plays_on(self):
        forehead = REGIONS[8]  # the knockout, 80 frames
        with harness.running_pet() as run:
            run.click_in_window(centre(forehead)[0] + 1, centre(forehead)[1] + 1)
            run.frames.wait_for_opens(first_frame(10), 1)
            seen = len(run.frames.snapshot())
            left, top = run.window_place()
            drag(run, *ROOM, 120, 50)
            self.assert_place(run, (left + 120, top + 50), "after a drag during the knockout")
            run.frames.wait_for(lambda events: opened_in_order(events[seen:], last_frame(10), BLINK_FRAMES[0]),
                                15, "the knockout's last frame, then the blink")
            self.assertTrue(run.still_alive(), run.pet.output())

    wait_for_cursor = Pointer.wait_for_cursor


class DoubleScale(unittest.TestCase):
    def test_at_scale_two_pictures_are_twice_the_size_and_clicks_land_on_the_same_parts(self):
        scale = 2
        skull = read_cursor_file(REGIONS[0].picture)
        with harness.running_pet(screen=(1600, 1200), env={"GDK_SCALE": str(scale)}) as run:
            info = run.geometry()
            self.assertEqual((info["width"], info["height"]),
                             (harness.WINDOW_WIDTH * scale, harness.WINDOW_HEIGHT * scale))
            left, top = run.window_place()
            x, y = centre(REGIONS[0])
            run.display.move_pointer(left + scale * x, top + scale * y)
            cursor = self.wait_for_cursor(run, lambda c: c.width != SIDE and c.opaque_box() and
                                          c.width > 32, "the doubled skull")
            # Every pixel of the cursor is the file's pixel under it, enlarged twice, with
            # the hotspot on the same pixel of the picture.
            self.assertEqual((cursor.xhot % scale, cursor.yhot % scale), (0, 0))
            origin_x = skull.xhot - cursor.xhot // scale
            origin_y = skull.yhot - cursor.yhot // scale
            for py in range(cursor.height):
                for px in range(cursor.width):
                    fx, fy = origin_x + px // scale, origin_y + py // scale
                    self.assertEqual(cursor.argb[py * cursor.width + px], skull.argb[fy * skull.width + fx],
                                     f"pixel {px},{py}")
            opaque = skull.opaque_box()
            box = cursor.opaque_box()
            self.assertEqual((box[2] - box[0] + 1, box[3] - box[1] + 1),
                             (scale * (opaque[2] - opaque[0] + 1), scale * (opaque[3] - opaque[1] + 1)))

            chest = REGIONS[1]
            cx, cy = centre(chest)
            run.display.click(left + scale * (cx + 1), top + scale * (cy + 1))
            run.frames.wait_for_opens(first_frame(chest.action[0]), 1)
            self.assertTrue(run.still_alive(), run.pet.output())

    wait_for_cursor = Pointer.wait_for_cursor


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
