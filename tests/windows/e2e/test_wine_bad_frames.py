"""A scene with frames that are missing or spoiled, played by tibbo.exe under Wine: the pet
shows the rest of the scene, goes back to blinking, and still closes normally."""

import random
import unittest

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
import tables  # noqa: E402
from wine_harness import BLINK_FRAMES

CHEST = tables.regions()[1]
CYMBAL = tables.actions()[CHEST.action[0]]  # the chest's scene, 13 frames
# Two frames of the scene's middle are spoiled; the ones after each must still be read.
SPOILED = CYMBAL.frame_names[4], CYMBAL.frame_names[8]
AFTER = CYMBAL.frame_names[5], CYMBAL.frame_names[9]


def missing(folder, name):
    folder.frame(name).unlink()


def random_bytes(folder, name):
    original = folder.frame(name).read_bytes()
    folder.frame(name).write_bytes(random.Random(len(original)).randbytes(len(original)))


def cut_in_half(folder, name):
    original = folder.frame(name).read_bytes()
    folder.frame(name).write_bytes(original[:len(original) // 2])


def empty(folder, name):
    folder.frame(name).write_bytes(b"")


class WineBadFramesTest(unittest.TestCase):
    def test_a_scene_with_missing_or_spoiled_frames_plays_on_and_the_pet_keeps_going(self):
        # (what the first spoiled frame is, what the second is)
        cases = {
            "a missing frame and random bytes": (missing, random_bytes),
            "a JPEG cut in half and an empty file": (cut_in_half, empty),
        }
        for case, (first, second) in cases.items():
            def prepare(folder, first=first, second=second):
                first(folder, SPOILED[0])
                second(folder, SPOILED[1])
            with self.subTest(case), wine_harness.running_wine_pet(prepare) as run:
                x, y = ((CHEST.left + CHEST.right) // 2, (CHEST.top + CHEST.bottom) // 2)
                seen = len(run.frames.snapshot())
                run.click_in_window(x + 1, y + 1)
                events = run.frames.wait_for(
                    lambda events: CYMBAL.last_frame in [n for _, n in events[seen:]], 15,
                    "the scene's last frame")
                names = [n for _, n in events[seen:]]
                for name in AFTER:
                    self.assertIn(name, names, "the scene stopped at a spoiled frame")
                run.frames.wait_for_next(BLINK_FRAMES[0], timeout=15)
                self.assertTrue(run.still_alive(), "the pet is gone" + run.pet.output())
                run.display.key("Escape")
                self.assertEqual(run.pet.wait_exit(15), 0, run.pet.output())


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
