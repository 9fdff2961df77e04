#!/usr/bin/env python3
"""What the skin steps cost at start, measured from outside under Xvfb, in one run:

  - time from exec to the first frame read for the stage, and resident memory two seconds
    later, for the pet with its skin steps (skin 13, the glass, the trim) on a first start
    (it writes the engine's library) and on a later one (the library is there), beside the
    same program without the skin steps (skin_preview_pet plain);
  - what trimWorkingSet gives back: the resident memory just before and after it, as the
    program itself reads it.

The cases take turns, so that a busy moment of the machine falls on all of them alike.

    bench/skin_steps.py [--runs 9]               (TIBBO_BUILD_DIR: default build/)
"""

import argparse
import pathlib
import re
import shutil
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import harness  # noqa: E402
import tables  # noqa: E402

PROGRAM = "skin_preview_pet"
TRIM = re.compile(r"resident before the trim: (\d+) kB, after: (\d+) kB")


def start(display, args, library_there: bool) -> dict:
    with harness.PetFolder() as folder, harness.FrameOpens(folder.animations) as frames:
        shutil.copy2(folder.source / PROGRAM, folder.path / "tibbo")
        if library_there:
            (folder.path / harness.SKIN_ENGINE).write_bytes(harness.skin_engine_image())
        started = time.monotonic()
        with harness.Pet(folder, display, args=args) as pet:
            events = frames.wait_for_opens(harness.BLINK_FRAMES[0], 1)
            time.sleep(2.0)
            memory = pet.memory_kb()
            trim = TRIM.search(pet.stdout())
        return {"first_frame": events[0][0] - started, "rss": memory["VmRSS"] / 1024,
                "trim": tuple(int(v) for v in trim.groups()) if trim else None}


def spread(values, scale=1.0, unit="") -> str:
    values = [v * scale for v in values]
    return (f"median {statistics.median(values):.1f}{unit} "
            f"(min {min(values):.1f}, max {max(values):.1f})")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    harness.require_tools()
    cases = [
        ("without the skin steps (reference)", ["plain"], False),
        ("skin steps, first start (writes the library)", [str(tables.pet_skin())], False),
        ("skin steps, library already there", [str(tables.pet_skin())], True),
    ]
    results = {name: [] for name, _, _ in cases}
    with harness.Display() as display:
        for run in range(args.runs):
            print(f"  run {run + 1} of {args.runs}", file=sys.stderr, flush=True)
            for name, program_args, there in cases:
                results[name].append(start(display, program_args, there))
    reference = results[cases[0][0]]
    ref_time = statistics.median(r["first_frame"] for r in reference)
    ref_rss = statistics.median(r["rss"] for r in reference)
    print(f"exec to first frame and resident memory 2 s later, {args.runs} starts each:")
    for name, _, _ in cases:
        r = results[name]
        time_median = statistics.median(x["first_frame"] for x in r)
        rss_median = statistics.median(x["rss"] for x in r)
        print(f"  {name:46s} first frame {spread([x['first_frame'] for x in r], 1000, ' ms')}"
              f", {time_median / ref_time:.2f}x; resident {spread([x['rss'] for x in r], 1, ' MB')}"
              f", {rss_median / ref_rss:.2f}x")
    trims = [x["trim"] for name, _, _ in cases[1:] for x in results[name] if x["trim"]]
    if trims:
        given_back = [before - after for before, after in trims]
        print(f"trimWorkingSet: resident {statistics.median(b for b, _ in trims) / 1024:.1f} MB"
              f" before, gives back {spread(given_back, 1, ' kB')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
