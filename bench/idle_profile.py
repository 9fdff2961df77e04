#!/usr/bin/env python3
"""The pet at rest, measured from outside: time from exec to the first frame on the stage,
then CPU, wakeups and resident memory while it blinks, in one run beside its references:

  - the pet with the mouse resting over a body part (the hover timer shows its picture),
  - the pet with the mouse resting off its window,
  - the pet with its hover timer stopped (idle_without_hover_pet), mouse off the window,
  - a bare GTK window of the same size blinking the same three frames through gdk-pixbuf
    on the same schedule (bare_gtk_blinker), with and without a 100 ms timer that asks
    where the pointer is, mouse off the window,
  - a bare GTK window of the same size (bare_gtk_window), mouse off the window,
  - a bare Xlib window of the same size (bare_xlib_window), mouse off the window.

Each is started under its own Xvfb and openbox, like the end-to-end tests. CPU is taken
over consecutive slices of the idle period and given as min/median/max per slice.

    bench/idle_profile.py [--seconds 60] [--slices 6] [--runs 5]
                                                 (TIBBO_BUILD_DIR: default build/)
"""

import argparse
import pathlib
import shutil
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import harness  # noqa: E402
import tables  # noqa: E402


def cpu_seconds(pid: int) -> float:
    """CPU time of all the process's threads so far, to the nanosecond (the scheduler's own
    account; /proc/<pid>/stat counts in 10 ms ticks, too coarse for an idle pet)."""
    total = 0
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended between the listing and the read
    return total / 1e9


def wakeups(pid: int) -> int:
    """Times the process's threads have gone to sleep and been woken so far (their voluntary
    context switches)."""
    total = 0
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            for line in (task / "status").read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
        except OSError:
            pass  # a thread that ended between the listing and the read
    return total


def time_to_first_frame(display) -> float:
    """Seconds from starting the program to the first frame being read for the stage,
    which happens once the window has been painted and activated."""
    with harness.PetFolder() as folder, harness.FrameOpens(folder.animations) as frames:
        started = time.monotonic()
        with harness.Pet(folder, display):
            events = frames.wait_for_opens(harness.BLINK_FRAMES[0], 1)
        return events[0][0] - started


def run_instead(program: str):
    def prepare(folder):
        shutil.copy2(folder.source / program, folder.path / "tibbo")
    return prepare


def idle(program: str | None, over_region: bool, seconds: float, slices: int) -> dict:
    """CPU per slice (% of a core) and memory of one program resting for `seconds`."""
    env = None
    if program and program.endswith(" --pointer-timer"):
        program, env = program.split()[0], {"POINTER_TIMER": "1"}
    is_pet = program not in ("bare_gtk_window", "bare_xlib_window", "bare_gtk_blinker")
    prepare = run_instead(program) if program else None
    with harness.running_pet(prepare=prepare, wait_for_idle=is_pet, env=env) as run:
        left, top = run.window_place()
        if over_region:
            chest = tables.regions()[1]
            run.display.move_pointer(left + (chest.left + chest.right) // 2,
                                     top + (chest.top + chest.bottom) // 2)
        else:
            run.display.move_pointer(2, 2)
        time.sleep(1.0)  # let the pointer settle before measuring
        pid = run.pet.pid
        per_slice, woken = [], []
        for _ in range(slices):
            before, cpu_before, woken_before = time.monotonic(), cpu_seconds(pid), wakeups(pid)
            time.sleep(seconds / slices)
            took = time.monotonic() - before
            per_slice.append(100 * (cpu_seconds(pid) - cpu_before) / took)
            woken.append((wakeups(pid) - woken_before) / took)
        memory = run.pet.memory_kb()
    return {"cpu": per_slice, "wakeups": woken, "rss": memory["VmRSS"] / 1024,
            "peak": memory["VmHWM"] / 1024}


def spread(values) -> str:
    return (f"median {statistics.median(values):.3f} "
            f"(min {min(values):.3f}, max {max(values):.3f})")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--slices", type=int, default=6)
    parser.add_argument("--runs", type=int, default=5, help="starts timed for the first frame")
    args = parser.parse_args()
    harness.require_tools()

    with harness.Display() as display:
        starts = [time_to_first_frame(display) for _ in range(args.runs)]
    print(f"exec to first frame: median {statistics.median(starts) * 1000:.0f} ms "
          f"(min {min(starts) * 1000:.0f}, max {max(starts) * 1000:.0f}, {args.runs} starts)")

    cases = [
        ("pet, mouse resting over a body part", None, True),
        ("pet, mouse resting off the window", None, False),
        ("pet without the hover timer", "idle_without_hover_pet", False),
        ("bare GTK blinker + 100 ms timer (ref.)", "bare_gtk_blinker --pointer-timer", False),
        ("bare GTK window blinking (reference)", "bare_gtk_blinker", False),
        ("bare GTK window (reference)", "bare_gtk_window", False),
        ("bare Xlib window (reference)", "bare_xlib_window", False),
    ]
    results = {}
    for name, program, over in cases:
        print(f"  measuring: {name}", file=sys.stderr, flush=True)
        results[name] = idle(program, over, args.seconds, args.slices)
    bare = results[cases[-2][0]]
    print(f"idle CPU over {args.seconds:.0f} s in {args.slices} slices, % of a core:")
    for name, _, _ in cases:
        r = results[name]
        print(f"  {name:38s} {spread(r['cpu'])}; {statistics.median(r['wakeups']):.1f} "
              f"wakeups/s; resident {r['rss']:.1f} MB "
              f"(peak {r['peak']:.1f} MB, {r['rss'] / bare['rss']:.2f}x the bare GTK window)")

    def ratio(name, reference):
        pet, floor = (statistics.median(results[n]["cpu"]) for n in (name, reference))
        print(f"  {name}: {pet / floor:.2f}x the {reference}" if floor else "")
    # Over a body part the pet's hover timer runs, as the reference's does; off the window it
    # rests, and the reference is the blinker alone.
    ratio(cases[0][0], cases[3][0])
    ratio(cases[1][0], cases[4][0])
    ratio(cases[2][0], cases[4][0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
