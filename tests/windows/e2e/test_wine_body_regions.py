"""The cat's body parts in tibbo.exe under Wine: a click on each of them starts its scene,
and the pointer over each is that part's picture, read back from the X server through
XFixes and compared with the cursor file the build drew, with the system's hand elsewhere.
Off the cat, the room and the label's plate carry the window, and the cat comes along."""

import unittest

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
import tables  # noqa: E402
from test_body_regions import LABEL_PLATE, ROOM, drag, read_cursor_file  # noqa: E402  (the Linux tests' own)
from wine_harness import BLINK_FRAMES

REGIONS = tables.regions()
PICTURES = tables.pictures()
ACTIONS = tables.actions()
SIDE = tables.pointer_side()  # of every pointer picture; the hand is another size


def centre(region):
    return (region.left + region.right) // 2, (region.top + region.bottom) // 2


def opened_in_order(events, first: str, then: str) -> bool:
    names = [name for _, name in events]
    return first in names and then in names[names.index(first):]


class WineBodyRegionsTest(unittest.TestCase):
    def wait_for_cursor(self, run, condition, what, timeout=3.0):
        cursor = harness.wait_until(
            lambda: (lambda c: c if condition(c) else None)(run.display.cursor_image()),
            timeout, interval=0.02)
        self.assertIsNotNone(cursor, f"the pointer never became {what}: "
                                     f"{run.display.cursor_image()[:4]}")
        return cursor

    def test_a_click_on_every_region_starts_its_scene(self):
        with wine_harness.running_wine_pet() as run:
            for region in REGIONS:
                x, y = centre(region)
                with self.subTest(region=region.number, part=region.part):
                    seen = len(run.frames.snapshot())
                    run.click_in_window(x + 1, y + 1)  # the stage's inside starts a pixel in
                    starts = {ACTIONS[a].first_frame: a for a in region.action}
                    events = run.frames.wait_for(
                        lambda events: any(n in starts for _, n in events[seen:]), 10,
                        f"a scene of region {region.number}")
                    action = next(starts[n] for _, n in events[seen:] if n in starts)
                    # Played to its end and back to the blink, ready for the next click.
                    run.frames.wait_for(
                        lambda events: opened_in_order(events[seen:], ACTIONS[action].last_frame,
                                                       BLINK_FRAMES[0]),
                        20, f"the blink after the scene of region {region.number}")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_each_region_shows_its_picture_and_the_hand_elsewhere(self):
        pictures = {number: read_cursor_file(number) for number in PICTURES}
        with wine_harness.running_wine_pet() as run:
            left, top = run.window_place()
            run.display.move_pointer(left + 5, top + 5)  # the room, on no part of the cat
            hand = self.wait_for_cursor(run, lambda c: c.width != SIDE, "the hand")
            shown = set()
            for region in REGIONS:
                x, y = centre(region)
                expected = pictures[region.picture]
                with self.subTest(region=region.number, picture=PICTURES[region.picture].name):
                    run.display.move_pointer(left + x, top + y)
                    cursor = self.wait_for_cursor(run, lambda c: c.argb == expected.argb,
                                                  f"picture {region.picture}")
                    self.assertEqual((cursor.width, cursor.height), (SIDE, SIDE))
                    self.assertEqual((cursor.xhot, cursor.yhot),
                                     (PICTURES[region.picture].hotspot_x,
                                      PICTURES[region.picture].hotspot_y))
                    shown.add(region.picture)
            self.assertEqual(shown, set(PICTURES), "every picture is shown by some region")
            # Off the cat again, in the stage's corners and just above the chest: the hand.
            paw = centre(REGIONS[0])
            for x, y in ((5, 5), (300, 470), (centre(REGIONS[1])[0], REGIONS[1].top - 2)):
                with self.subTest(hand_at=(x, y)):
                    run.display.move_pointer(left + paw[0], top + paw[1])
                    self.wait_for_cursor(run, lambda c: c.width == SIDE, "the paw's picture")
                    run.display.move_pointer(left + x, top + y)
                    self.wait_for_cursor(run, lambda c: c.argb == hand.argb, f"the hand at {x},{y}")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_a_drag_from_the_room_or_the_label_carries_the_window_and_the_cat_comes_along(self):
        paw, chest = REGIONS[0], REGIONS[1]
        skull = read_cursor_file(paw.picture)
        with wine_harness.running_wine_pet() as run:
            seen = len(run.frames.snapshot())
            for what, (x, y), (dx, dy) in (("the room", ROOM, (-250, -60)),
                                           ("the label's plate", LABEL_PLATE, (250, 40))):
                with self.subTest(handle=what):
                    left, top = run.window_place()
                    drag(run, x, y, dx, dy)
                    info = run.geometry()
                    self.assertEqual((info["x"], info["y"], info["width"], info["height"]),
                                     (left + dx, top + dy, harness.WINDOW_WIDTH,
                                      harness.WINDOW_HEIGHT), f"after a drag from {what}")
            self.assertEqual([n for _, n in run.frames.snapshot()[seen:] if n not in BLINK_FRAMES],
                             [], "a drag started a scene")
            left, top = run.window_place()
            run.display.move_pointer(left + centre(paw)[0], top + centre(paw)[1])
            self.wait_for_cursor(run, lambda c: c.argb == skull.argb, "the paw's picture")
            run.click_in_window(centre(chest)[0] + 1, centre(chest)[1] + 1)
            run.frames.wait_for_opens(ACTIONS[chest.action[0]].first_frame, 1)
            self.assertTrue(run.still_alive(), run.pet.output())


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
