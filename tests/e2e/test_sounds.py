"""The actions' sounds in the running pet, heard through a real PulseAudio server: each cue's
file is read at its delay into the action and reaches the server; silent actions read no
sound; drinking starts its two sounds together; with no sound server at all the pet plays
its actions and closes as usual, and a server that stops answering holds up neither; memory
running out while a sound is read costs that sound only."""

import contextlib
import os
import pathlib
import resource
import signal
import socket
import struct
import tempfile
import time
import unittest

import harness
import tables

REGIONS = tables.regions()
ACTIONS = tables.actions()
DRINK, EAT = tables.DRINK_OR_EAT
SOUNDS = tables.folders()[1] + "/"  # how the frame recorder names the sounds it sees opened
MAX_SOUND_FILE_BYTES = tables.max_sound_file_bytes()
# Sanitizers that reserve shadow memory: the address space says nothing about what is used.
SHADOW_MEMORY = any(name in os.environ.get("TIBBO_E2E_SANITIZE", "")
                    for name in ("address", "memory", "thread"))


def centre(number):
    region = REGIONS[number - 1]
    return (region.left + region.right) // 2 + 1, (region.top + region.bottom) // 2 + 1


def first_frame(action):
    return ACTIONS[action].first_frame


def delay(action) -> float:
    return ACTIONS[action].sound_delay_ms / 1000


def sound_files(action) -> list[str]:
    return [SOUNDS + name for name in ACTIONS[action].sounds]


def opens_after(run, seen, prefix):
    return [(t, n) for t, n in run.frames.snapshot()[seen:] if n.startswith(prefix)]


def sound_library_loaded(pid: int) -> bool:
    return "libSDL2" in pathlib.Path(f"/proc/{pid}/maps").read_text()


def largest_wav() -> bytes:
    """A valid WAV (16-bit PCM, 44,100 Hz, stereo, silent) just under the largest size the
    pet reads."""
    data = MAX_SOUND_FILE_BYTES - 4 - 44
    return (b"RIFF" + struct.pack("<I", 36 + data) + b"WAVE"
            + b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, 44100, 44100 * 4, 4, 16)
            + b"data" + struct.pack("<I", data) + bytes(data))


@contextlib.contextmanager
def listener_that_never_replies(family):
    """A sound server's address where connections are taken and never answered; yields the
    environment that points a client at it and what to do once the pet is up (nothing)."""
    with tempfile.TemporaryDirectory(prefix="tibbo-mute-") as folder, \
            socket.socket(family, socket.SOCK_STREAM) as listener:
        if family == socket.AF_UNIX:
            address = os.path.join(folder, "native")
            listener.bind(address)
            server = f"unix:{address}"
        else:
            listener.bind(("127.0.0.1", 0))
            server = f"tcp:127.0.0.1:{listener.getsockname()[1]}"
        listener.listen(16)  # the kernel completes each connection; nobody reads from it
        yield {"PULSE_SERVER": server}, contextlib.nullcontext


@contextlib.contextmanager
def server_stopped_once_the_pet_is_up():
    with harness.SoundServer() as server:
        yield server.env, server.stopped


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
        return action, (clicked, at - tables.frame_interval()), seen

    def test_each_cue_is_read_at_its_delay_and_heard(self):
        with harness.SoundServer() as server, harness.running_pet(env=server.env) as run:
            # The sound library is loaded by the first sound, not before.
            self.assertFalse(sound_library_loaded(run.pet.pid), "loaded before any sound")
            for region, action in ((2, 3), (3, 2), (1, 1)):  # cymbal, angry tail, scratch
                with self.subTest(action=ACTIONS[action].name):
                    self.assertTrue(server.wait_for_silence(), "the server never fell silent")
                    _, (earliest, latest), seen = self.click_and_wait(run, region, (action,))
                    sounds = opens_after(run, seen, SOUNDS)
                    self.assertEqual(len(sounds), 1, sounds)
                    read_at = sounds[0][0]
                    self.assertGreaterEqual(read_at - earliest, delay(action), "read early")
                    self.assertLessEqual(read_at - latest, delay(action) + 0.025, "read late")
                    started = latest
                    heard = server.wait_for_sound(read_at - 0.01)
                    self.assertIsNotNone(heard, "nothing reached the sound server")
                    print(f"{ACTIONS[action].name}: read {1000 * (read_at - started):.0f} ms in, "
                          f"heard {1000 * (heard - read_at):.0f} ms after the read")
            self.assertTrue(sound_library_loaded(run.pet.pid), "sounds heard without it?")
            run.display.key("Escape")
            self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())

    def test_silent_actions_read_no_sound_and_drinking_starts_two_together(self):
        with harness.SoundServer() as server, harness.running_pet(env=server.env) as run:
            for region in (10, 15):  # listen, happy-simple
                _, _, seen = self.click_and_wait(run, region, (11, 15))
                self.assertEqual(opens_after(run, seen, SOUNDS), [])
            # The mouth gives drinking about every other time: twenty-four eats in a row
            # come once in sixteen million runs.
            for _ in range(24):
                action, _, seen = self.click_and_wait(run, 4, (DRINK, EAT))
                if action == DRINK:
                    break
            self.assertEqual(action, DRINK, "the mouth never gave drinking")
            sounds = opens_after(run, seen, SOUNDS)
            # Each sound's file is read on its own player's thread: the two reads may come in
            # either order (the order the cue starts them in is the unit tests' to check).
            self.assertEqual(sorted(n for _, n in sounds), sorted(sound_files(DRINK)))
            self.assertLess(sounds[1][0] - sounds[0][0], 0.025, "started back to back")
            run.display.key("Escape")
            self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())

    def test_a_sound_server_that_stops_answering_neither_stops_the_pet_nor_its_closing(self):
        def esc(run):
            run.display.key("Escape")

        def sigterm(run):
            os.kill(run.pet.pid, signal.SIGTERM)

        cases = {
            "a listener that never replies (tcp), then Esc":
                (lambda: listener_that_never_replies(socket.AF_INET), esc),
            "a listener that never replies (unix), then SIGTERM":
                (lambda: listener_that_never_replies(socket.AF_UNIX), sigterm),
            "the sound server stopped, then Esc": (server_stopped_once_the_pet_is_up, esc),
        }
        for case, (server, close) in cases.items():
            with self.subTest(case), server() as (env, stopped), \
                    harness.running_pet(env=env) as run, stopped():
                # The cymbal reads its sound early on; the blink comes back after the action.
                _, _, seen = self.click_and_wait(run, 2, (3,))
                self.assertEqual([n for _, n in opens_after(run, seen, SOUNDS)],
                                 sound_files(3))
                close(run)
                self.assertEqual(run.pet.wait_exit(5), 0,
                                 "still running 5 s after the close" + run.pet.output())

    @unittest.skipIf(SHADOW_MEMORY, "under the sanitizers most of the address space is "
                     "shadow memory reserved at the start: a limit on it means nothing")
    def test_memory_running_out_while_a_sound_is_read_does_not_end_the_pet(self):
        def prepare(folder):
            (folder.sounds / ACTIONS[3].sounds[0]).write_bytes(largest_wav())

        # One malloc arena: a thread's arena is reserved whole (64 MB) when it is made, and
        # would leave room for the sound under any limit set after it.
        one_arena = {"GLIBC_TUNABLES": "glibc.malloc.arena_max=1"}
        with harness.running_pet(prepare=prepare, env=one_arena) as run:
            # Room for the pet as it is, its frames and one more thread's stack (8 MB), not
            # for the sound.
            limit = (run.pet.memory_kb()["VmSize"] + 9 * 1024 + 512) * 1024
            resource.prlimit(run.pet.pid, resource.RLIMIT_AS, (limit, limit))
            try:
                self.click_and_wait(run, 10, (11,))  # listening, silent: the limit allows it
                _, _, seen = self.click_and_wait(run, 2, (3,))  # the cymbal reads its sound
            except AssertionError as failure:
                raise AssertionError(f"{failure}; exit code {run.pet.process.poll()}"
                                     + run.pet.output()) from None
            self.assertEqual([n for _, n in opens_after(run, seen, SOUNDS)],
                             sound_files(3))
            self.assertTrue(run.still_alive(), run.pet.output())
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
