#!/usr/bin/env python3
"""The pet's sounds measured from outside, through a PulseAudio server of its own (like the
end-to-end tests): from each cue's due time to the first sound at the server, the spacing
of the frame that follows a cue beside the other frames, and resident memory and threads
after many cues beside after none.

    bench/sound_latency.py [--cues 100]      (TIBBO_BUILD_DIR: default build/)
"""

import argparse
import pathlib
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import harness  # noqa: E402
import tables  # noqa: E402

CHEST = tables.regions()[1]  # cymbal: 13 frames, its sound 300 ms in
CYMBAL = tables.actions()[3]
DELAY = 0.300


def threads(pid: int) -> int:
    return len(list(pathlib.Path(f"/proc/{pid}/task").iterdir()))


def spread(values, unit="ms", scale=1000.0) -> str:
    values = [v * scale for v in values]
    return (f"median {statistics.median(values):.1f} {unit} (min {min(values):.1f}, "
            f"max {max(values):.1f}, {len(values)} samples)")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cues", type=int, default=100)
    args = parser.parse_args()
    latencies, cue_gaps, other_gaps = [], [], []
    with harness.SoundServer() as server, harness.running_pet(env=server.env) as run:
        pid = run.pet.pid
        before = run.pet.memory_kb()["VmRSS"], threads(pid)
        x = (CHEST.left + CHEST.right) // 2 + 1
        y = (CHEST.top + CHEST.bottom) // 2 + 1
        for cue in range(args.cues):
            print(f"  cue {cue + 1}/{args.cues}", end="\r", file=sys.stderr, flush=True)
            server.wait_for_silence(quiet=0.2)
            seen = len(run.frames.snapshot())
            run.click_in_window(x, y)
            events = run.frames.wait_for(
                lambda evs: sum(1 for _, n in evs[seen:] if n.startswith(CYMBAL.prefix)) >= CYMBAL.frames,
                10, "the cymbal's frames")
            frames = [t for t, n in events[seen:] if n.startswith(CYMBAL.prefix)]
            started = frames[0] - 0.050
            heard = server.wait_for_sound(started + DELAY - 0.05, timeout=3)
            if heard is not None:
                latencies.append(heard - (started + DELAY))
            for i, (a, b) in enumerate(zip(frames, frames[1:]), start=2):
                # Frame 7 is the first shown after the cue's due time (300 ms = 6 frames).
                (cue_gaps if i == 7 else other_gaps).append(b - a)
        time.sleep(1)
        after = run.pet.memory_kb()["VmRSS"], threads(pid)
        run.display.key("Escape")
        run.pet.wait_exit()
    print(f"{args.cues} cymbal cues, heard {len(latencies)}")
    print(f"cue due to first sound at the server: {spread(latencies)}")
    print(f"frame after a cue: {spread(cue_gaps)}; other frames: {spread(other_gaps)}")
    print(f"resident {before[0] / 1024:.1f} MB and {before[1]} threads before the cues, "
          f"{after[0] / 1024:.1f} MB and {after[1]} threads after")
    return 0


if __name__ == "__main__":
    sys.exit(main())
