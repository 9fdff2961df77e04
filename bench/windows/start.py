#!/usr/bin/env python3
"""tibbo.exe under Wine, beside a bare Windows program that only shows a window
(tests/windows/bare_window.c), measured in the same run on the same display set-up:

- start: from exec (of the Windows program, with the Wine prefix's wineserver and services
  already up) to the pet's first frame opened, and to each program's window showing;
- idle: the processor time of the program's own process (tibbo.exe or bare_window.exe:
  Wine's wineserver and services apart) and how often its threads woke, over some seconds
  with the window shown, the pointer off it and nothing happening but the pet's blink.

Prints each run and min/median/max of each figure and of the pet's against the bare
program's; asserts nothing. Needs both builds: TIBBO_BUILD_DIR (the Linux build, for its
tables.json) and TIBBO_WINDOWS_BUILD_DIR (default build-windows/).

    python3 bench/windows/start.py [--runs 3] [--idle-seconds 10] [--before older/tibbo.exe]

--before measures an earlier build of tibbo.exe in the same turns and adds its figures and
the ratios of this build's to its.
"""

from __future__ import annotations

import argparse
import contextlib
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "windows" / "e2e"))

import wine_harness  # noqa: E402
from wine_harness import BLINK_FRAMES, TITLE, WINE_RUN  # noqa: E402

import harness  # noqa: E402  (tests/e2e, put on the path by wine_harness)
from pet import Pet  # noqa: E402

BARE = "bare_window.exe"
BARE_TITLE = "bare window"
LINGER = "120"  # seconds the warmed-up wineserver waits for the next program


def warm_up_wine(display) -> dict:
    """Boots the prefix's wineserver and services on this display and keeps them up, so that
    what is measured next is the program's own start."""
    env = dict(display.env, **wine_harness.wine_environment({"TIBBO_WINE_LINGER": LINGER}))
    probe = wine_harness.windows_build_dir() / "tests" / "windows" / "exit_with.exe"
    subprocess.run([WINE_RUN, probe, "0"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)
    return env


def switches(pid: int) -> int:
    """Voluntary context switches of all the process's threads: how often it woke."""
    total = 0
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        with contextlib.suppress(OSError):
            for line in (task / "status").read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def idle(display, pid: int, seconds: float) -> tuple[float, float]:
    """With the pointer off the window: the share of one processor the process used over
    `seconds`, in per cent, and how often it woke a second."""
    display.move_pointer(2, 2)
    time.sleep(1)
    cpu, woke = wine_harness.cpu_seconds(pid), switches(pid)
    time.sleep(seconds)
    return (100 * (wine_harness.cpu_seconds(pid) - cpu) / seconds,
            (switches(pid) - woke) / seconds)


def measure_pet(idle_seconds: float, program: pathlib.Path | None = None) -> dict:
    with harness.Display() as display, wine_harness.WinePetFolder() as folder:
        if program is not None:
            shutil.copy2(program, folder.program)
        env = warm_up_wine(display)
        try:
            with harness.FrameOpens(folder.animations) as frames:
                started = time.monotonic()
                with Pet(folder, display, env, program=WINE_RUN, args=(folder.program,),
                         cwd=folder.path) as pet:
                    display.find_window(TITLE, timeout=60, pid=pet.pid)
                    shown = time.monotonic()
                    first_frame = frames.wait_for_opens(BLINK_FRAMES[0], 1)[0][0]
                    frames.wait_for_opens(BLINK_FRAMES[0], 2)
                    pid = wine_harness.windows_process(pet, wine_harness.PROGRAM)
                    cpu, woke = idle(display, pid, idle_seconds)
                    display.key("Escape")
                    pet.wait_exit(15)
        finally:
            wine_harness.stop_wine(env)
    return {"first frame": first_frame - started, "window": shown - started, "idle": cpu,
            "wakeups": woke}


def measure_bare(idle_seconds: float) -> dict:
    with harness.Display() as display, tempfile.TemporaryDirectory(prefix="tibbo-bare-") as folder:
        program = pathlib.Path(folder) / BARE
        shutil.copy2(wine_harness.windows_build_dir() / "tests" / "windows" / BARE, program)
        env = warm_up_wine(display)
        try:
            started = time.monotonic()
            with Pet(None, display, env, program=WINE_RUN, args=(program,), cwd=folder) as pet:
                display.find_window(BARE_TITLE, timeout=60, pid=pet.pid)
                shown = time.monotonic()
                cpu, woke = idle(display, wine_harness.windows_process(pet, BARE), idle_seconds)
                display.key("Escape")
                pet.wait_exit(15)
        finally:
            wine_harness.stop_wine(env)
    return {"window": shown - started, "idle": cpu, "wakeups": woke}


def spread(values) -> str:
    return (f"min {min(values):8.3f}  median {statistics.median(values):8.3f}  "
            f"max {max(values):8.3f}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--before", type=pathlib.Path, help="an earlier build of tibbo.exe")
    options = parser.parse_args()
    harness.stop_on_sigterm()
    pets, bares, befores = [], [], []
    for run in range(options.runs):
        bares.append(measure_bare(options.idle_seconds))
        pets.append(measure_pet(options.idle_seconds))
        if options.before:
            befores.append(measure_pet(options.idle_seconds, options.before))
        print(f"run {run + 1}: tibbo.exe first frame {pets[-1]['first frame']:.3f} s, window "
              f"{pets[-1]['window']:.3f} s, idle {pets[-1]['idle']:.2f} % "
              f"{pets[-1]['wakeups']:.1f}/s | bare window {bares[-1]['window']:.3f} s, idle "
              f"{bares[-1]['idle']:.2f} % {bares[-1]['wakeups']:.1f}/s", flush=True)
    print(f"\nunder Wine, {options.runs} runs (window times found by polling every 0.1 s)")
    print(f"tibbo.exe exec -> first frame (s)   {spread([p['first frame'] for p in pets])}")
    print(f"tibbo.exe exec -> window shown (s)  {spread([p['window'] for p in pets])}")
    print(f"bare      exec -> window shown (s)  {spread([b['window'] for b in bares])}")
    print(f"window shown, tibbo.exe / bare      "
          f"{spread([p['window'] / b['window'] for p, b in zip(pets, bares)])}")
    print(f"tibbo.exe idle CPU (% of a core)    {spread([p['idle'] for p in pets])}")
    print(f"bare      idle CPU (% of a core)    {spread([b['idle'] for b in bares])}")
    print(f"idle CPU, tibbo.exe - bare (points) "
          f"{spread([p['idle'] - b['idle'] for p, b in zip(pets, bares)])}")
    print(f"tibbo.exe idle wakeups a second     {spread([p['wakeups'] for p in pets])}")
    print(f"bare      idle wakeups a second     {spread([b['wakeups'] for b in bares])}")
    if befores:
        print(f"before    exec -> first frame (s)   {spread([p['first frame'] for p in befores])}")
        print(f"before    exec -> window shown (s)  {spread([p['window'] for p in befores])}")
        print(f"first frame, this build / before    "
              f"{spread([p['first frame'] / b['first frame'] for p, b in zip(pets, befores)])}")
        print(f"window shown, this build / before   "
              f"{spread([p['window'] / b['window'] for p, b in zip(pets, befores)])}")
        print(f"before    idle CPU (% of a core)    {spread([p['idle'] for p in befores])}")
        print(f"before    idle wakeups a second     {spread([p['wakeups'] for p in befores])}")
    if all(b["idle"] > 0 for b in bares):
        print(f"idle CPU, tibbo.exe / bare          "
              f"{spread([p['idle'] / b['idle'] for p, b in zip(pets, bares)])}")
    else:
        print("idle CPU, tibbo.exe / bare          (the bare program used no measurable time)")


if __name__ == "__main__":
    main()
