"""The idle blink: which frame files the pet opens, in what order, and when.

Times come from inotify events as they reach the test, so each gap carries the
scheduling noise of a shared machine; the bounds are wide on purpose. Speed belongs in
the benchmarks.
"""

import statistics
import unittest

import harness
import tables
from harness import BLINK_FRAMES

RESTING, SHUT, GLANCING = BLINK_FRAMES
CYCLES = 3  # whole idle cycles watched after the start
BLINK = tables.blink()
# How long each frame shows: the resting cat, the eyes shut, the glance while it rests.
RESTING_S, SHUT_S, REST_S = BLINK.resting_ms / 1000, BLINK.shut_ms / 1000, BLINK.rest_ms / 1000
CYCLE_S = RESTING_S + SHUT_S + REST_S


class IdleBlinkTest(unittest.TestCase):
    def test_blink_frames_are_opened_in_order_at_the_idle_pace(self):
        with harness.running_pet() as run:
            # The start shows the open eyes twice, then each cycle opens them once more.
            events = run.frames.wait_for_opens(RESTING, 2 + CYCLES, timeout=8 + 3.5 * CYCLES)
            run.display.key("Escape")
            self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())

        names = [name for _, name in events]
        times = [t for t, _ in events]
        # The first activation shows the first frame, and the idle cycle shows it again at
        # once: two opens in a row, with no frame between.
        self.assertEqual(names[:2], [RESTING, RESTING], names)
        self.assertLess(times[1] - times[0], 0.4, "the idle cycle did not start at once")
        # Then resting, shut, glancing, over and over: each shown frame is read from its
        # file again, none kept from an earlier cycle.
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
                self.assertGreaterEqual(glancing - t, RESTING_S + SHUT_S - 0.15)
                self.assertLessEqual(glancing - t, RESTING_S + SHUT_S + 0.4)
                self.assertLessEqual(glancing - shut, SHUT_S + 0.35)
                self.assertGreaterEqual(following - t, CYCLE_S - 0.4)
                self.assertLessEqual(following - t, CYCLE_S + 0.4)
        # One late event can squeeze a single shut-eye gap to nothing; all of them cannot be.
        self.assertGreaterEqual(statistics.median(shut_gaps), SHUT_S / 2,
                                f"shut-eye frames shown for {shut_gaps}")
        self.assertEqual(len(periods), CYCLES, f"cycles of {periods} s")


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
