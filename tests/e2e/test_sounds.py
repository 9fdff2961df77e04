"""The actions' sounds in the running pet, heard through a real PulseAudio server: each cue's
file is read at its delay into the action and reaches the server; silent actions read no
sound; drinking starts its two sounds together; and with no sound server at all the pet
plays its actions and closes as usual."""

import time
import unittest

import harness
import tables

REGIONS = tables.regions()
ACTIONS = tables.actions()
DELAYS = {1: 1.2, 2: 0.5, 3: 0.3, 4: 1.7, 5: 0.5, 11: None, 15: 0.5}


def centre(number):
    region = REGIONS[number - 1]
    return (region.left + region.right) // 2 + 1, (region.top + region.bottom) // 2 + 1


def first_frame(action):
    return ACTIONS[action].prefix + "01.jpg"


def opens_after(run, seen, prefix):
    return [(t, n) for t, n in run.frames.snapshot()[seen:] if n.startswith(prefix)]


class Sounds(unittest.TestCase):
    def click_and_wait(self, run, region, actions):
        """Clicks a region; returns (the action that started, the earliest and the latest it
        can have started, events seen before the click)."""
        seen = len(run.frames.snapshot())
        clicked = time.monotonic()
        run.click_in_window(*centre(region))
        starts = {first_frame(a): a for a in actions}
        events = run.frames.wait_for(lambda evs: any(n in starts for _, n in evs[seen:]), 10,
                                     f"an action of region {region}")
        at, name = next((t, n) for t, n in events[seen:] if n in starts)
        action = starts[name]
        run.frames.wait_for(lambda evs: any(n == harness.BLINK_FRAMES[0] for t, n in evs[seen:] if t > at),
                            15, "the blink after the action")
        # The first frame is read one wait after the start, later if the machine is busy.
        return action, (clicked, at - 0.050), seen

    def test_each_cue_is_read_at_its_delay_and_heard(self):
        with harness.SoundServer() as server, harness.running_pet(env=server.env) as run:
            for region, action in ((2, 3), (3, 2), (1, 1)):  # cymbal, angry tail, scratch
                with self.subTest(action=ACTIONS[action].name):
                    self.assertTrue(server.wait_for_silence(), "the server never fell silent")
                    _, (earliest, latest), seen = self.click_and_wait(run, region, (action,))
                    sounds = opens_after(run, seen, "sounds/")
                    self.assertEqual(len(sounds), 1, sounds)
                    read_at = sounds[0][0]
                    self.assertGreaterEqual(read_at - earliest, DELAYS[action], "read early")
                    self.assertLessEqual(read_at - latest, DELAYS[action] + 0.025, "read late")
                    started = latest
                    heard = server.wait_for_sound(read_at - 0.01)
                    self.assertIsNotNone(heard, "nothing reached the sound server")
                    print(f"{ACTIONS[action].name}: read {1000 * (read_at - started):.0f} ms in, "
                          f"heard {1000 * (heard - read_at):.0f} ms after the read")
            run.display.key("Escape")
            self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())

    def test_silent_actions_read_no_sound_and_drinking_starts_two_together(self):
        with harness.SoundServer() as server, harness.running_pet(env=server.env) as run:
            for region in (10, 15):  # listen, happy-simple
                _, _, seen = self.click_and_wait(run, region, (11, 15))
                self.assertEqual(opens_after(run, seen, "sounds/"), [])
            for _ in range(12):  # the mouth gives drinking about every other time
                action, _, seen = self.click_and_wait(run, 4, (4, 5))
                if action == 4:
                    break
            self.assertEqual(action, 4, "the mouth never gave drinking")
            sounds = opens_after(run, seen, "sounds/")
            self.assertEqual([n for _, n in sounds], ["sounds/pour_milk.wav", "sounds/p_drink_milk.wav"])
            self.assertLess(sounds[1][0] - sounds[0][0], 0.025, "started back to back")
            run.display.key("Escape")
            self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())

    def test_without_a_sound_server_the_actions_play_and_the_pet_closes(self):
        nowhere = {"PULSE_SERVER": "unix:/nonexistent/tibbo-no-server"}
        with harness.running_pet(env=nowhere) as run:
            for region, action in ((2, 3), (3, 2)):
                self.click_and_wait(run, region, (action,))
            self.assertTrue(run.still_alive(), run.pet.output())
            run.display.key("Escape")
            self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())
            self.assertEqual(run.pet.stderr(), "", "no sound is no news")


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
