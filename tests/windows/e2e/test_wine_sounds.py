"""A scene's sound from tibbo.exe under Wine, heard through a PulseAudio server of the
test's own: Wine's winepulse driver reaches it through PULSE_SERVER, and the sound's file is
read and reaches the server's sink once the click has started the scene."""

import time
import unittest

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
import tables  # noqa: E402

CHEST = tables.regions()[1]
CYMBAL = tables.actions()[CHEST.action[0]]
SOUNDS = tables.folders()[1] + "/"  # how the frame recorder names the sounds it sees opened


class WineSoundTest(unittest.TestCase):
    def test_a_scene_is_heard(self):
        with harness.SoundServer() as sound, \
                wine_harness.running_wine_pet(env=dict(sound.env)) as run:
            # Wine opens its audio device the first time the program plays: room for that.
            self.assertTrue(sound.wait_for_silence(timeout=15), "the sink was never quiet")
            x, y = ((CHEST.left + CHEST.right) // 2, (CHEST.top + CHEST.bottom) // 2)
            seen = len(run.frames.snapshot())
            clicked = time.monotonic()
            run.click_in_window(x + 1, y + 1)
            run.frames.wait_for(
                lambda events: any(n == SOUNDS + CYMBAL.sounds[0] for _, n in events[seen:]),
                10, f"the sound file {CYMBAL.sounds[0]} read")
            heard = sound.wait_for_sound(clicked, timeout=10)
            self.assertIsNotNone(heard, "nothing reached the sound server" + run.pet.output())
            self.assertTrue(run.still_alive(), run.pet.output())
            run.display.key("Escape")
            self.assertEqual(run.pet.wait_exit(15), 0, run.pet.output())


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
