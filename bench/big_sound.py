#!/usr/bin/env python3
"""A big sound against the frames and the memory: the left foot's cue sound replaced by a
WAV just under the largest the pet accepts (11 MiB: 16-bit 44100 Hz stereo, a quiet tone of
about 65 s), played through a PulseAudio server of its own (like the end-to-end tests).

- The frame over the cue: the gap from the frame before to the first frame opened after the
  cue's sound file, beside the gaps of all the other frames of the same actions (the
  reference), both timed inside the pet by bench/open_times.so; with --small, the same with
  the pet's own small sound too.
- Memory: the pet's VmHWM at rest before the first cue (the reference), then its VmHWM and
  VmRSS with eight big sounds playing at once (eight actions in a row, each cue starting
  another 65 s sound that plays on while the next action runs), and from them the copies of
  the samples held per playing sound: (peak - rest) / 8 / the WAV's size.

    bench/big_sound.py [--build-dir DIR] [--before DIR] [--cues 16] [--small]

--build-dir defaults to TIBBO_BUILD_DIR, or build/. With --before, the other build is
measured in the same run and shown beside it. The pet plays at most eight sounds at once,
so the cues are taken eight to a pet: each pet gives one memory figure.
"""

import argparse
import os
import pathlib
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import harness  # noqa: E402
import tables  # noqa: E402
from sound_latency import ACTION, REGION, SOUND, OpenLog  # noqa: E402

LIMIT = tables.max_sound_file_bytes()  # the largest sound file the pet reads
RATE, CHANNELS = 44100, 2
LEVEL = 2000  # of 32767: quiet, but well above what the recorder counts as sound
AT_ONCE = 8  # sounds the pet plays at once, at most
MB = 2**20


def big_wav() -> bytes:
    """A RIFF/WAVE file of 16-bit PCM just under LIMIT: a 441 Hz tone on both channels."""
    header = 44
    data_size = (LIMIT - header - 1) // (2 * CHANNELS) * (2 * CHANNELS)
    period = RATE // 441  # 100 samples: a whole number of them a cycle
    cycle = b"".join(struct.pack("<hh", v, v) for v in (
        round(LEVEL * (1 - 4 * abs(i / period - 0.5))) for i in range(period)))  # triangle
    samples = (cycle * (data_size // len(cycle) + 1))[:data_size]
    fmt = struct.pack("<HHIIHH", 1, CHANNELS, RATE, RATE * CHANNELS * 2, CHANNELS * 2, 16)
    return (b"RIFF" + struct.pack("<I", header - 8 + data_size) + b"WAVE"
            + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", data_size) + samples)


def streams_of(server, pid: int) -> int | None:
    """The pet's playback streams at the sound server, or None if pactl cannot tell."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("PULSE")}
    env.update(server.env)
    try:
        out = subprocess.run(["pactl", "list", "sink-inputs"], env=env, capture_output=True,
                             text=True, timeout=10, check=True).stdout
    except (OSError, subprocess.SubprocessError):
        return None
    return out.count(f'application.process.id = "{pid}"')


def one_pet(wav: pathlib.Path | None, cues: int, progress: str) -> dict:
    """Starts a pet (with `wav` in place of the cue's sound, if given), plays `cues` left
    feet one after the other, and returns the gaps and the memory."""
    def prepare(folder):
        if wav is not None:
            shutil.copyfile(wav, folder.path / SOUND)

    x = (REGION.left + REGION.right) // 2 + 1
    y = (REGION.top + REGION.bottom) // 2 + 1
    found = {"cue": [], "other": [], "from_outside": 0}  # "cue": in the order of the cues
    with tempfile.TemporaryDirectory(prefix="tibbo-big-sound-") as folder, \
            harness.SoundServer() as server:
        log = OpenLog(pathlib.Path(folder) / "opens.txt")
        preload = harness.build_dir() / "bench" / "open_times.so"
        env = dict(server.env, LD_PRELOAD=str(preload), TIBBO_OPEN_TIMES=str(log.path))
        with harness.running_pet(prepare=prepare, env=env) as run:
            time.sleep(1)
            found["rest"] = run.pet.memory_kb()
            for cue in range(cues):
                print(f"  {progress}: cue {cue + 1}/{cues}", end="\r", file=sys.stderr, flush=True)
                seen, seen_outside = len(log.update()), len(run.frames.snapshot())
                run.click_in_window(x, y)
                deadline = time.monotonic() + 15
                while True:
                    opens = log.update()[seen:]
                    frames = [t for t, n in opens if n.startswith(ACTION.prefix)]
                    reads = [t for t, n in opens if n == SOUND]
                    if not reads:  # an open the preload does not see: take the watcher's
                        reads = [t for t, n in run.frames.snapshot()[seen_outside:] if n == SOUND]
                    idle = len(frames) >= ACTION.frames and any(
                        t > frames[-1] and not n.startswith((ACTION.prefix, "sounds/", "timeout"))
                        for t, n in opens)
                    if idle and reads:
                        break
                    if time.monotonic() > deadline:
                        raise AssertionError(f"cue {cue + 1}: the action did not play: {opens}"
                                             + run.pet.output())
                    time.sleep(0.05)
                found["from_outside"] += not any(n == SOUND for _, n in opens)
                frames = frames[:ACTION.frames]
                after_cue = next(i for i, t in enumerate(frames) if t > reads[0])
                for i, (a, b) in enumerate(zip(frames, frames[1:]), start=1):
                    found["cue" if i == after_cue else "other"].append(b - a)
            time.sleep(0.5)
            found["peak"] = run.pet.memory_kb()
            found["streams"] = streams_of(server, run.pet.pid)
            run.display.key("Escape")
            run.pet.wait_exit()
    return found


def measure(build: pathlib.Path, wav: pathlib.Path, cues: int, small: bool, label: str) -> dict:
    os.environ["TIBBO_BUILD_DIR"] = str(build)
    harness.build_dir()  # says so if there is no program there
    result = {"cue": [], "other": [], "pets": [], "from_outside": 0}
    done = 0
    while done < cues:
        count = min(AT_ONCE, cues - done)
        pet = one_pet(wav, count, f"{label}, big sound, pet {len(result['pets']) + 1}")
        done += count
        result["cue"] += pet["cue"]
        result.setdefault("by_cue", []).append(pet["cue"])
        result["other"] += pet["other"]
        result["from_outside"] += pet["from_outside"]
        if count == AT_ONCE:
            result["pets"].append(pet)
    if small:
        pet = one_pet(None, min(cues, AT_ONCE), f"{label}, small sound")
        result["small"] = pet
        result["from_outside"] += pet["from_outside"]
    print(" " * 60, end="\r", file=sys.stderr)
    return result


def spread(values) -> str:
    values = sorted(v * 1000 for v in values)
    return f"{values[0]:.1f} / {statistics.median(values):.1f} / {values[-1]:.1f}"


def ratios(cue, other) -> str:
    return (f"x{statistics.median(cue) / statistics.median(other):.2f} / "
            f"x{max(cue) / max(other):.2f}")


def rows(result: dict, wav_size: int) -> list[tuple[str, str]]:
    out = [("big sound, frame over the cue, ms", spread(result["cue"])),
           ("  other frames (reference), ms", spread(result["other"])),
           ("  ratio, medians / maxima", ratios(result["cue"], result["other"])),
           ("  over the 1st cue of a pet (none playing)",
            " | ".join(f"{gaps[0] * 1000:.1f}" for gaps in result["by_cue"])),
           (f"  over the {AT_ONCE}th ({AT_ONCE - 1} big ones playing)",
            " | ".join(f"{gaps[AT_ONCE - 1] * 1000:.1f}" for gaps in result["by_cue"]
                       if len(gaps) == AT_ONCE) or "-"),
           ("  gaps: over a cue / others", f"{len(result['cue'])} / {len(result['other'])}")]
    if "small" in result:
        small = result["small"]
        out += [("small sound, frame over the cue, ms", spread(small["cue"])),
                ("  other frames, ms", spread(small["other"])),
                ("  ratio to those, medians / maxima", ratios(small["cue"], small["other"]))]
    pets = result["pets"]

    def each(value) -> str:
        return " | ".join(value(p) for p in pets) or "-"
    out += [
        ("VmHWM at rest (reference), MB", each(lambda p: f"{p['rest']['VmHWM'] / 1024:.1f}")),
        (f"VmHWM, {AT_ONCE} big sounds playing, MB", each(lambda p: f"{p['peak']['VmHWM'] / 1024:.1f}")),
        (f"VmRSS, {AT_ONCE} big sounds playing, MB", each(lambda p: f"{p['peak']['VmRSS'] / 1024:.1f}")),
        ("  peak / rest", each(lambda p: f"x{p['peak']['VmHWM'] / p['rest']['VmHWM']:.2f}")),
        ("copies of the samples per sound", each(
            lambda p: f"{(p['peak']['VmHWM'] - p['rest']['VmHWM']) * 1024 / AT_ONCE / wav_size:.2f}")),
        ("  the pet's streams at the server", each(lambda p: str(p["streams"]))),
    ]
    return out


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=pathlib.Path,
                        default=pathlib.Path(os.environ.get("TIBBO_BUILD_DIR")
                                             or harness.SOURCE_ROOT / "build"))
    parser.add_argument("--before", type=pathlib.Path, help="another build folder, shown beside")
    parser.add_argument("--cues", type=int, default=16, help="big-sound cues, eight to a pet")
    parser.add_argument("--small", action="store_true",
                        help="the frame over the cue with the pet's own small sound too")
    args = parser.parse_args()
    harness.require_tools()
    harness.stop_on_sigterm()
    builds = ([("before", args.before.resolve())] if args.before else []) + [
        ("now", args.build_dir.resolve())]
    began = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="tibbo-big-wav-") as folder:
        wav = pathlib.Path(folder) / "big.wav"
        wav.write_bytes(big_wav())
        wav_size = wav.stat().st_size
        results = {label: measure(build, wav, args.cues, args.small, label)
                   for label, build in builds}
    seconds = (wav_size - 44) / (RATE * CHANNELS * 2)
    print(f"{ACTION.name} with {SOUND} replaced by a {wav_size} byte WAV ({wav_size / MB:.2f} MiB, "
          f"{seconds:.1f} s of 16-bit {RATE} Hz stereo; the limit is {LIMIT}); "
          f"{args.cues} cues a build, in {time.monotonic() - began:.0f} s")
    for label, build in builds:
        print(f"  {label}: {build}")
    print("  times min / median / max, inside the pet; memory one figure per pet of "
          f"{AT_ONCE} cues")
    table = {label: dict(rows(result, wav_size)) for label, result in results.items()}
    names = list(next(iter(table.values())))
    width = max(map(len, names)) + 2
    columns = [max(len(label), *(len(v) for v in table[label].values())) + 2 for label in table]
    print(" " * width + "".join(label.ljust(c) for label, c in zip(table, columns)))
    for name in names:
        print(name.ljust(width)
              + "".join(table[label][name].ljust(c) for label, c in zip(table, columns)))
    outside = sum(r["from_outside"] for r in results.values())
    if outside:
        print(f"({outside} cues' file opens were not seen by the preload; "
              "the outside watcher's time was taken)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
