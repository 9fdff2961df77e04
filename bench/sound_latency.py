#!/usr/bin/env python3
"""The pet's sounds measured through a PulseAudio server of its own (like the end-to-end
tests), timed from inside the pet by a preloaded library that notes each frame and sound
file open and the sound-sync timer's arming: from each cue's due time (the arming plus the
action's delay) to the sound file's read and to the first sound at the server; the frame
that follows a cue beside the other frames; resident memory and threads after many cues
beside after none and after a few.

    bench/sound_latency.py [--cues 100]      (TIBBO_BUILD_DIR: default build/)

The cues are the left foot's (30 frames, 1.5 s; its sound starts 300 ms in and is over
before the action ends), so a cue can follow the last without waiting for a sound to ring
out: about 2 s a cue.
"""

import argparse
import pathlib
import statistics
import struct
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import harness  # noqa: E402
import tables  # noqa: E402

ACTION = tables.actions()[7]  # foot-left
REGION = next(r for r in tables.regions() if r.action == (7,))
SOUND = f"{tables.folders()[1]}/{ACTION.sounds[0]}"
DELAY = ACTION.sound_delay_ms / 1000
FRAME = tables.frame_interval()
LEVEL = 300  # of 32767: what the recorder counts as sound
FEW = 10  # cues after which memory is taken too (and every hundred), to tell a one-off
# cost from growth


def threads(pid: int) -> list[str]:
    return sorted((task / "comm").read_text().strip()
                  for task in pathlib.Path(f"/proc/{pid}/task").iterdir())


def first_loud_sample(wav: pathlib.Path) -> float:
    """Seconds into a 16-bit mono WAV of the first sample the recorder would count as sound."""
    data = wav.read_bytes()
    at = 12
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if chunk == b"fmt ":
            rate = struct.unpack_from("<I", data, at + 12)[0]
        if chunk == b"data":
            samples = struct.unpack_from(f"<{size // 2}h", data, at + 8)
            return next(i for i, s in enumerate(samples) if abs(s) > LEVEL) / rate
        at += 8 + size + (size & 1)
    raise ValueError(f"{wav}: no data chunk")


def spread(values, unit="ms", scale=1000.0) -> str:
    values = sorted(v * scale for v in values)
    p90 = values[int(0.9 * (len(values) - 1))]
    return (f"median {statistics.median(values):.1f} {unit}, p90 {p90:.1f}, "
            f"worst {max(values):.1f} (best {min(values):.1f}, {len(values)} samples)")


class OpenLog:
    """The opens noted inside the pet, read as they come: (monotonic seconds, name)."""

    def __init__(self, path: pathlib.Path):
        self.path, self.opens, self._read = path, [], 0

    def update(self) -> list:
        if self.path.exists():
            text = self.path.read_text()
            complete = text[:text.rfind("\n") + 1]
            for line in complete[self._read:].splitlines():
                at, name = line.split(" ", 1)
                self.opens.append((float(at), name))
            self._read = len(complete)
        return self.opens


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cues", type=int, default=100)
    args = parser.parse_args()
    harness.require_tools()
    sound_onset = first_loud_sample(harness.build_dir() / SOUND)
    preload = harness.build_dir() / "bench" / "open_times.so"
    to_read, to_heard, cue_gaps, other_gaps, drift = [], [], [], [], []
    missed = 0
    taken = {}  # memory and threads after so many cues
    began = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="tibbo-sound-bench-") as folder, \
            harness.SoundServer() as server:
        log = OpenLog(pathlib.Path(folder) / "opens.txt")
        env = dict(server.env, LD_PRELOAD=str(preload), TIBBO_OPEN_TIMES=str(log.path))
        with harness.running_pet(env=env) as run:
            pid = run.pet.pid
            time.sleep(1)
            before = run.pet.memory_kb()["VmRSS"], threads(pid)
            x = (REGION.left + REGION.right) // 2 + 1
            y = (REGION.top + REGION.bottom) // 2 + 1
            for cue in range(args.cues):
                print(f"  cue {cue + 1}/{args.cues}, {time.monotonic() - began:.0f} s",
                      end="\r", file=sys.stderr, flush=True)
                if not server.wait_for_silence(quiet=0.1, timeout=5):
                    print(f"\ncue {cue + 1}: the server did not fall silent", file=sys.stderr)
                seen = len(log.update())
                run.click_in_window(x, y)
                deadline = time.monotonic() + 10
                while True:
                    opens = log.update()[seen:]
                    frames = [t for t, n in opens if n.startswith(ACTION.prefix)]
                    reads = [t for t, n in opens if n == SOUND]
                    armed = [t for t, n in opens if n == f"timeout {round(DELAY * 1000)}"]
                    if len(frames) >= ACTION.frames and reads and armed:
                        break
                    if time.monotonic() > deadline:
                        raise AssertionError(f"cue {cue + 1}: the action did not play: {opens}")
                    time.sleep(0.05)
                due = armed[-1] + DELAY
                to_read.append(reads[0] - due)
                heard = server.wait_for_sound(reads[0], timeout=3)
                if heard is None:
                    missed += 1
                else:
                    to_heard.append(heard - due - sound_onset)
                after_cue = next(i for i, t in enumerate(frames) if t > reads[0])
                for i, (a, b) in enumerate(zip(frames, frames[1:]), start=1):
                    (cue_gaps if i == after_cue else other_gaps).append(b - a)
                drift.append((frames[-1] - frames[0]) / (len(frames) - 1) - FRAME)
                if cue + 1 == FEW or (cue + 1) % 100 == 0 and cue + 1 < args.cues:
                    taken[cue + 1] = run.pet.memory_kb()["VmRSS"], threads(pid)
            print(file=sys.stderr)
            server.wait_for_silence(quiet=0.5)
            time.sleep(1)
            after = run.pet.memory_kb()["VmRSS"], threads(pid)
            run.display.key("Escape")
            run.pet.wait_exit()
    print(f"{args.cues} cues of {ACTION.name} ({SOUND}, heard from {sound_onset * 1000:.0f} ms "
          f"into the file), {missed} not heard, in {time.monotonic() - began:.0f} s")
    print(f"cue due to its file read inside the pet: {spread(to_read)}")
    print(f"cue due to first sound at the server:   {spread(to_heard)}")
    print(f"  (the server's recorder adds up to one 10 ms block)")
    print(f"frame after a cue, from the frame before: {spread(cue_gaps)}")
    print(f"other frames, from the frame before:      {spread(other_gaps)}")
    print(f"frames' own drift beyond {FRAME * 1000:.0f} ms a frame: {spread(drift)} "
          f"(frame k shows about k x that late)")
    print(f"resident {before[0] / 1024:.1f} MB, {len(before[1])} threads before the cues "
          f"({', '.join(before[1])})")
    for cues, (rss, names) in sorted(taken.items()):
        print(f"resident {rss / 1024:.1f} MB, {len(names)} threads after {cues} cues "
              f"({', '.join(names)})")
    print(f"resident {after[0] / 1024:.1f} MB, {len(after[1])} threads after {args.cues} cues "
          f"({', '.join(after[1])}): x{after[0] / before[0]:.2f} the memory before")
    return 0


if __name__ == "__main__":
    sys.exit(main())
