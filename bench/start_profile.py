#!/usr/bin/env python3
"""How quickly the pet shows and how much memory it then holds, beside a bare GTK window of
the same size and kind (bare_gtk_window), alone and with the pet's label and button as
plain widgets (the floor of showing those texts), in one run under Xvfb and openbox. The starts take
turns, so that a busy moment of the machine falls on both alike.

For each start, the steps both programs share, timed from inside by a preloaded library
(start_steps.so) against the moment the bench started the program:
  loaded   every library loaded and bound, before main()
  toolkit  gtk_init_check() returned
  shown    the window asked to show (the pet has built its window and controls and dressed
           them in the skin by then)
  painted  the first frame of the window painted
and for the pet, the first frame of the cat read (open_times.so) and the first paint after
it, which is when the cat appears. Resident memory is read two seconds after the first
paint.

    bench/start_profile.py [--runs 9]            (TIBBO_BUILD_DIR: default build/)
"""

import argparse
import pathlib
import shutil
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import harness  # noqa: E402

STEPS = ("loaded", "toolkit", "shown", "painted")


def read_steps(path: pathlib.Path) -> list[tuple[float, str]]:
    if not path.exists():
        return []
    lines = (line.split(maxsplit=1) for line in path.read_text().splitlines())
    return [(float(when), what) for when, what in lines]


def start(display, program: str | None, args=(), engine_there: bool = False) -> dict:
    """One start; `program` None is the pet, otherwise a bench program in its place.
    `engine_there`: the skin engine's library lies beside the program already, as on every
    start after the first."""
    bench = harness.build_dir().resolve() / "bench"
    with harness.PetFolder() as folder:
        if program is not None:
            shutil.copy2(folder.source / program, folder.path / "tibbo")
        if engine_there:
            (folder.path / harness.SKIN_ENGINE).write_bytes(harness.skin_engine_image())
        steps_log, opens_log = folder.path / "steps.log", folder.path / "opens.log"
        env = {"LD_PRELOAD": f"{bench / 'start_steps.so'} {bench / 'open_times.so'}",
               "TIBBO_START_STEPS": str(steps_log), "TIBBO_OPEN_TIMES": str(opens_log)}

        def frame_reads():  # the open log notes main-loop timeouts too
            return [when for when, what in read_steps(opens_log)
                    if what == harness.BLINK_FRAMES[0]]
        started = time.monotonic()
        with harness.Pet(folder, display, env=env, args=args) as pet:
            def shown_all():
                names = [what for _, what in read_steps(steps_log)]
                if "paint" not in names:
                    return False
                return program is not None or bool(frame_reads())
            if not harness.wait_until(shown_all, timeout=20):
                raise harness.HarnessError("the window never painted" + pet.output())
            first_paint = min(when for when, what in read_steps(steps_log) if what == "paint")
            if program is None:
                frame_read = min(frame_reads())
                harness.wait_until(lambda: any(when > frame_read and what == "paint"
                                               for when, what in read_steps(steps_log)), 10)
            time.sleep(2.0)
            rss = pet.memory_kb()["VmRSS"] / 1024
        steps = read_steps(steps_log)
    found = {}
    for when, what in steps:
        name = "painted" if what == "paint" else what
        found.setdefault(name, (when - started) * 1000)
    if program is None:
        found["cat read"] = (frame_read - started) * 1000
        after = [when for when, what in steps if what == "paint" and when > frame_read]
        if after:
            found["cat shown"] = (after[0] - started) * 1000
    found["rss"] = rss
    return found


def spread(values, unit: str) -> str:
    return (f"median {statistics.median(values):6.1f}{unit} "
            f"(min {min(values):.1f}, max {max(values):.1f})")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    harness.require_tools()
    cases = [("bare GTK window (reference)", "bare_gtk_window", (), False),
             ("bare GTK window with the pet's texts", "bare_gtk_window", ("--texts",), False),
             ("pet, first start (writes the engine)", None, (), False),
             ("pet", None, (), True)]
    results = {name: [] for name, _, _, _ in cases}
    with harness.Display() as display:
        for run in range(args.runs):
            print(f"  run {run + 1} of {args.runs}", file=sys.stderr, flush=True)
            for name, program, program_args, engine_there in cases:
                results[name].append(start(display, program, program_args, engine_there))
    reference = results[cases[0][0]]
    print(f"ms from exec, {args.runs} starts each, taking turns:")
    for name, program, _, _ in cases:
        print(f"  {name}")
        rows = STEPS + (("cat read", "cat shown") if program is None else ())
        for step in rows:
            values = [r[step] for r in results[name] if step in r]
            if not values:
                continue
            line = f"    {step:9s} {spread(values, ' ms')}"
            ref = [r[step] for r in reference if step in r]
            if name != cases[0][0] and ref:
                line += f", {statistics.median(values) / statistics.median(ref):.2f}x"
            print(line)
    ref_rss = statistics.median(r["rss"] for r in reference)
    print("resident memory 2 s after the first paint:")
    for name, _, _, _ in cases:
        values = [r["rss"] for r in results[name]]
        print(f"  {name:38s} {spread(values, ' MB')}, "
              f"{statistics.median(values) / ref_rss:.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
