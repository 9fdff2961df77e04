#!/usr/bin/env python3
"""Takes the README's two screenshots of the real pet: resting with its eyes open, and
drinking its milk while the jug pours. Runs the build's pet under Xvfb and openbox, like the
end-to-end tests.

    art/screenshots.py [--docs docs/]                  (TIBBO_BUILD_DIR: default build/)
"""

import argparse
import pathlib
import subprocess
import sys
import tempfile
import time

TOP = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TOP / "tests" / "e2e"))
import harness  # noqa: E402
import tables  # noqa: E402

DRINK, EAT, MOUTH = 4, 5, 4
POURING_FRAME = 40  # the milk halfway down from the jug


def window_shot(run) -> harness.Picture:
    info = run.display.window_info(run.window)
    return run.display.screenshot().crop(info["x"], info["y"], info["width"], info["height"])


def save_png(picture: harness.Picture, path: pathlib.Path) -> None:
    with tempfile.TemporaryDirectory(prefix="tibbo-shot-") as scratch:
        ppm = pathlib.Path(scratch, "shot.ppm")
        picture.save_ppm(ppm)
        subprocess.run(["convert", str(ppm), str(path)], check=True)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--docs", type=pathlib.Path, default=TOP / "docs")
    args = parser.parse_args()
    harness.require_tools()
    actions, regions = tables.actions(), tables.regions()
    mouth = regions[MOUTH - 1]
    with harness.running_pet(screen=(480, 640)) as run:
        run.display.move_pointer(2, 2)
        run.frames.wait_for_next(harness.BLINK_FRAMES[0])
        time.sleep(0.12)
        save_png(window_shot(run), args.docs / "screenshot.png")
        pouring = actions[DRINK].prefix + f"{POURING_FRAME:02d}.jpg"
        starts = {actions[a].prefix + "01.jpg": a for a in (DRINK, EAT)}
        for _ in range(12):  # the mouth gives drinking about every other time
            seen = len(run.frames.snapshot())
            run.click_in_window((mouth.left + mouth.right) // 2 + 1,
                                (mouth.top + mouth.bottom) // 2 + 1)
            events = run.frames.wait_for(
                lambda evs: any(n in starts for _, n in evs[seen:]), 10, "an action")
            if any(starts.get(n) == DRINK for _, n in events[seen:]):
                run.display.move_pointer(2, 2)
                run.frames.wait_for(lambda evs: any(n == pouring for _, n in evs[seen:]), 10,
                                    pouring)
                time.sleep(0.02)
                save_png(window_shot(run), args.docs / "screenshot-drinking.png")
                break
            run.frames.wait_for(
                lambda evs: any(n == harness.BLINK_FRAMES[0] for _, n in evs[seen + 1:]), 15,
                "the blink after the action")
        else:
            print("the mouth never gave drinking", file=sys.stderr)
            return 1
        run.display.key("Escape")
        run.pet.wait_exit(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
