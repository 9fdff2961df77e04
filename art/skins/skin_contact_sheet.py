#!/usr/bin/env python3
"""Shows the real pet window dressed in each of its thirty-three skins (with the glass on,
as the pet wears skin 13) and puts the screenshots side by side in one contact sheet; the
window in skin 13 is also kept at full size. Runs the build's skin_preview_pet under Xvfb
and openbox, like the end-to-end tests; needs ImageMagick's montage.

    art/skins/skin_contact_sheet.py [--sheet docs/skins.png] [--skin13 docs/screenshot-skin13.png]
                                                 (TIBBO_BUILD_DIR: default build/)
"""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time

TOP = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tests" / "e2e"))
import harness  # noqa: E402


def _owned_number(path: str, constant: str) -> int:
    """A number the program owns, read from the header that defines it."""
    found = re.search(r"inline constexpr int %s = (\d+);" % constant, (TOP / path).read_text())
    assert found, f"{path} does not define {constant}"
    return int(found.group(1))


SKINS = _owned_number("data/embedded.h", "skinCount")
PET_SKIN = _owned_number("app/skin_engine_setup.h", "petSkinNumber")


def window_in_skin(display, number: int) -> harness.Picture:
    with harness.PetFolder() as folder, harness.FrameOpens(folder.animations) as frames:
        shutil.copy2(folder.source / "skin_preview_pet", folder.path / "tibbo")
        with harness.Pet(folder, display, args=[str(number)]) as pet:
            window = display.find_window(harness.TITLE, pid=pet.pid)
            display.move_pointer(2, 2)
            # The cat with its eyes open: the blink's first frame shows for half a second.
            frames.wait_for_next(harness.BLINK_FRAMES[0])
            time.sleep(0.12)
            info = display.window_info(window)
            shot = display.screenshot().crop(info["x"], info["y"], info["width"],
                                             info["height"])
            display.key("Escape")
            pet.wait_exit(10)
        return shot


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", type=pathlib.Path, default=TOP / "docs" / "skins.png")
    parser.add_argument("--skin13", type=pathlib.Path,
                        default=TOP / "docs" / "screenshot-skin13.png")
    args = parser.parse_args()
    harness.require_tools()
    with tempfile.TemporaryDirectory(prefix="tibbo-skins-") as scratch, \
            harness.Display(480, 640) as display:
        inputs = []
        for number in range(1, SKINS + 1):
            print(f"  skin {number}", file=sys.stderr, flush=True)
            shot = pathlib.Path(scratch, f"skin{number:02d}.ppm")
            window_in_skin(display, number).save_ppm(shot)
            inputs += ["-label", f"skin {number}", str(shot)]
        subprocess.run(["montage", *inputs, "-tile", "11x", "-geometry", "159x274+6+6",
                        "-background", "#26221f", "-fill", "#f3e9dc", "-font", "DejaVu-Sans",
                        "-pointsize", "13", str(args.sheet)], check=True)
        subprocess.run(["montage", str(pathlib.Path(scratch, f"skin{PET_SKIN:02d}.ppm")),
                        "-geometry", "+0+0", str(args.skin13)], check=True)
    print(f"wrote {args.sheet} and {args.skin13}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
