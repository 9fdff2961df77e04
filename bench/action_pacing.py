#!/usr/bin/env python3
"""The pacing of the longest action (drink, 81 frames) against 50 ms: the times at which the
frame files are opened, taken inside the pet (a preloaded library notes each open's
CLOCK_MONOTONIC time) and, for comparison, by an inotify watcher in this process, whose own
scheduling adds to the gaps. Runs `action_pacing_pet` (the pet, starting with that action)
under its own Xvfb and openbox, and reports the frames' sizes too.

A bare loop of the same 50 ms timerfd waits, run after each pet, is the machine's floor.

    bench/action_pacing.py [--runs 3]      (TIBBO_BUILD_DIR: default build/)
"""

import argparse
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import harness  # noqa: E402
import tables  # noqa: E402

DRINK = tables.actions()[tables.DRINK_OR_EAT[0]]  # the action the pacing pet starts with
ACTION = DRINK.prefix.split("/")[0] + "/"  # its folder
FRAMES = DRINK.frames
INTERVAL_MS = round(tables.frame_interval() * 1000)


def use_pacing_pet(folder) -> None:
    shutil.copy2(folder.source / "action_pacing_pet", folder.path / "tibbo")


def gaps_ms(times: list[float]) -> list[float]:
    return [(b - a) * 1000 for a, b in zip(times, times[1:])]


def one_run() -> tuple[list[float], list[float]]:
    """The gaps between the action's frame opens: (inside the pet, seen from outside)."""
    preload = harness.build_dir() / "bench" / "open_times.so"
    with tempfile.TemporaryDirectory(prefix="tibbo-pacing-") as folder:
        log = pathlib.Path(folder) / "opens.txt"
        env = {"LD_PRELOAD": str(preload), "TIBBO_OPEN_TIMES": str(log)}
        with harness.running_pet(prepare=use_pacing_pet, wait_for_idle=False, env=env) as run:
            events = run.frames.wait_for(
                lambda evs: sum(1 for _, n in evs if n.startswith(ACTION)) >= FRAMES, 30,
                f"{FRAMES} frames of {ACTION}")
            run.display.key("Escape")
            run.pet.wait_exit()
        inside = [float(t) for t, name in (line.split(" ", 1) for line in log.read_text().splitlines())
                  if name.startswith(ACTION)]
    outside = [t for t, name in events if name.startswith(ACTION)]
    return gaps_ms(inside[:FRAMES]), gaps_ms(outside[:FRAMES])


def reference_run() -> list[float]:
    """The same waits with no work between them, on the same machine a moment later."""
    done = subprocess.run([harness.build_dir() / "bench" / "paced_sleep_reference", str(FRAMES - 1)],
                          check=True, capture_output=True, text=True)
    return [float(line) for line in done.stdout.split()]


def report(label: str, gaps: list[float], runs: int) -> None:
    late = [gap - INTERVAL_MS for gap in gaps]
    ordered = sorted(gaps)
    p90, p99 = ordered[int(0.90 * (len(ordered) - 1))], ordered[int(0.99 * (len(ordered) - 1))]
    print(f"{ACTION} frame spacing {label}, {runs} runs ({len(gaps)} gaps): "
          f"mean {statistics.mean(gaps):.2f} ms, median {statistics.median(gaps):.2f} ms, "
          f"p90 {p90:.2f}, p99 {p99:.2f}, min {min(gaps):.2f}, max {max(gaps):.2f}, "
          f"stdev {statistics.pstdev(gaps):.2f}; "
          f"beyond {INTERVAL_MS} ms: mean {statistics.mean(late):.2f} ms")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    harness.require_tools()
    runs, reference = [], []
    for _ in range(args.runs):
        runs.append(one_run())
        reference += reference_run()
    gaps = [gap for inside, _ in runs for gap in inside]
    report("inside the pet", gaps, args.runs)
    report("seen from outside", [gap for _, outside in runs for gap in outside], args.runs)
    report("of bare timerfd waits (reference)", reference, args.runs)
    action_total = (FRAMES - 1) * statistics.mean(gaps) + INTERVAL_MS
    print(f"whole action: about {action_total / 1000:.2f} s for {FRAMES} frames")

    animations = harness.build_dir() / "animations"
    sizes = [p.stat().st_size for p in animations.rglob("*.jpg")]
    print(f"frames: {len(sizes)} files, {sum(sizes) / 1e6:.2f} MB in all, "
          f"mean {statistics.mean(sizes) / 1000:.1f} KB, largest {max(sizes) / 1000:.1f} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
