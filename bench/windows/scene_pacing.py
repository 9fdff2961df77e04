#!/usr/bin/env python3
"""A scene's pacing: tibbo.exe under Wine beside the Linux program, in one run. Each run
clicks the forehead (the knockout, 80 frames) and takes the gaps between the scene's frame
files as an inotify watcher sees them open (its own scheduling adds to every gap alike),
against the 50 ms the scene is written for. Prints min/median/p99/max of the gaps for each
program and the ratios of their medians and p99s.

    bench/windows/scene_pacing.py [--runs 3] [--before older/tibbo.exe]
        (--before: another build of tibbo.exe, an earlier version's, measured in the same
         turns, so that a change's effect is read beside what it replaces;
         TIBBO_BUILD_DIR: the Linux build, default build/;
         TIBBO_WINDOWS_BUILD_DIR: the Windows build, default build-windows/)
"""

import argparse
import functools
import pathlib
import shutil
import statistics
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
sys.path.insert(0, str(ROOT / "tests" / "windows" / "e2e"))
import harness  # noqa: E402
import tables  # noqa: E402
import wine_harness  # noqa: E402

ACTIONS = tables.actions()
FOREHEAD = next(r for r in tables.regions() if any(ACTIONS[a].name == "knockout" for a in r.action))
SCENE = ACTIONS[FOREHEAD.action[0]]
FOLDER = SCENE.prefix.split("/")[0] + "/"
INTERVAL_MS = round(tables.frame_interval() * 1000)


def scene_gaps(running) -> list[float]:
    with running() as run:
        x = (FOREHEAD.left + FOREHEAD.right) // 2 + 1  # the stage's inside starts a pixel in
        y = (FOREHEAD.top + FOREHEAD.bottom) // 2 + 1
        seen = len(run.frames.snapshot())
        run.click_in_window(x, y)
        events = run.frames.wait_for(
            lambda evs: sum(1 for _, n in evs[seen:] if n.startswith(FOLDER)) >= SCENE.frames,
            60, f"{SCENE.frames} frames of {FOLDER}")
        run.display.key("Escape")
        run.pet.wait_exit()
    times = [t for t, n in events[seen:] if n.startswith(FOLDER)][:SCENE.frames]
    return [(b - a) * 1000 for a, b in zip(times, times[1:])]


def p99(values: list[float]) -> float:
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, round(0.99 * (len(ordered) - 1)))]


def describe(name: str, gaps: list[float]) -> str:
    return (f"{name:<30} median {statistics.median(gaps):6.2f} ms, p99 {p99(gaps):6.2f} ms "
            f"(min {min(gaps):.2f}, max {max(gaps):.2f}; {len(gaps)} gaps)")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--before", type=pathlib.Path, help="an earlier build of tibbo.exe")
    args = parser.parse_args()
    harness.require_tools()
    linux, wine, before = [], [], []
    older = functools.partial(wine_harness.running_wine_pet,
                              prepare=lambda folder: shutil.copy2(args.before, folder.program))
    for _ in range(args.runs):  # taking turns, so that all see the same machine
        linux += scene_gaps(harness.running_pet)
        wine += scene_gaps(wine_harness.running_wine_pet)
        if args.before:
            before += scene_gaps(older)
    print(f"{SCENE.name}: {SCENE.frames} frames, written {INTERVAL_MS} ms apart; {args.runs} runs each")
    print(describe("the Linux program", linux))
    print(describe("tibbo.exe under Wine", wine))
    print(f"ratio, Wine to Linux: median {statistics.median(wine) / statistics.median(linux):.3f}, "
          f"p99 {p99(wine) / p99(linux):.3f}")
    if before:
        print(describe(f"before: {args.before.name}", before))
        print(f"ratio, this build to before: median "
              f"{statistics.median(wine) / statistics.median(before):.3f}, "
              f"p99 {p99(wine) / p99(before):.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
