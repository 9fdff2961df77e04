#!/usr/bin/env python3
"""Takes the README's screenshots of the real pet: resting with its eyes open, drinking its
milk while the jug pours, its menu with Play's parts open, and the pointer over each body part (the pointer as the X server
shows it, drawn onto the screenshot at its hotspot). Runs the build's pet under Xvfb and
openbox, like the end-to-end tests.

    art/scenes/screenshots.py [--docs docs/] [--scale N]      (TIBBO_BUILD_DIR: default build/)

With --scale (GDK_SCALE) only the pointer sheet is taken, as hovering-scaleN.png, to see
that the pictures and their hotspots land on the same parts of a larger cat.
"""

import argparse
import pathlib
import subprocess
import sys
import tempfile
import time

TOP = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tests" / "e2e"))
import harness  # noqa: E402
import tables  # noqa: E402

# The actions and the body region the drinking shot needs, by name from the pet's tables.
DRINK, EAT = (next(a.number for a in tables.actions().values() if a.name == name)
              for name in ("drink", "eat"))
MOUTH = next(r.number for r in tables.regions() if r.part == "mouth")
POURING_FRAME = 40  # the milk halfway down from the jug


def window_shot(run) -> harness.Picture:
    info = run.display.window_info(run.window)
    return run.display.screenshot().crop(info["x"], info["y"], info["width"], info["height"])


def save_png(picture: harness.Picture, path: pathlib.Path) -> None:
    with tempfile.TemporaryDirectory(prefix="tibbo-shot-") as scratch:
        ppm = pathlib.Path(scratch, "shot.ppm")
        picture.save_ppm(ppm)
        subprocess.run(["convert", str(ppm), str(path)], check=True)


def with_pointer(shot: harness.Picture, cursor: harness.CursorImage, x: int, y: int) -> harness.Picture:
    """The screenshot with the pointer drawn on it, its hotspot at (x, y). The X server gives
    the pointer's pixels premultiplied."""
    rgb = bytearray(shot.rgb)
    for cy in range(cursor.height):
        for cx in range(cursor.width):
            px, py = x - cursor.xhot + cx, y - cursor.yhot + cy
            argb = cursor.argb[cy * cursor.width + cx]
            alpha = argb >> 24
            if alpha == 0 or not (0 <= px < shot.width and 0 <= py < shot.height):
                continue
            i = (py * shot.width + px) * 3
            for channel, shift in enumerate((16, 8, 0)):
                rgb[i + channel] = min(255, (argb >> shift & 0xFF) + rgb[i + channel] * (255 - alpha) // 255)
    return harness.Picture(shot.width, shot.height, bytes(rgb))


def hovering_sheet(path: pathlib.Path, scale: int = 1) -> None:
    """One tile per body part: the cat around the pointer while it rests on that part."""
    regions, pictures = tables.regions(), tables.pictures()
    tile = 120 * scale
    env = {"GDK_SCALE": str(scale)} if scale != 1 else None
    with harness.running_pet(screen=(480 * scale, 640 * scale), env=env) as run, \
            tempfile.TemporaryDirectory(prefix="tibbo-hover-") as scratch:
        info = run.display.window_info(run.window)
        run.display.move_pointer(info["x"] + 5 * scale, info["y"] + 5 * scale)  # the room
        hand = harness.wait_until(lambda: (lambda c: c if c.width < 128 else None)(
            run.display.cursor_image()), 3, interval=0.02)
        seen = {}

        def shows(cursor, picture):
            """The cursor, once it is this picture: one not yet seen over another part (the
            cup and the dung share a hotspot), or the one seen; at scale 1 also at the file's
            own size and hotspot."""
            wanted = (128, pictures[picture].hotspot_x, pictures[picture].hotspot_y)
            if cursor.argb == hand.argb or scale == 1 and (cursor.width, cursor.xhot, cursor.yhot) != wanted:
                return None
            if picture in seen:
                return cursor if cursor.argb == seen[picture] else None
            return cursor if cursor.argb not in seen.values() else None

        tiles = []
        for region in regions:
            # Window pixels; the stage's inside, where the table's numbers count, starts one in.
            x = info["x"] + scale * ((region.left + region.right) // 2 + 1)
            y = info["y"] + scale * ((region.top + region.bottom) // 2 + 1)
            run.display.move_pointer(x, y)
            cursor = harness.wait_until(lambda: shows(run.display.cursor_image(), region.picture), 3,
                                        interval=0.02)
            if cursor is None:
                raise harness.HarnessError(f"no picture over region {region.number}")
            seen[region.picture] = cursor.argb
            run.frames.wait_for_next(harness.BLINK_FRAMES[0])  # eyes open
            time.sleep(0.12)
            shot = with_pointer(run.display.screenshot(), cursor, x, y)
            left = min(max(x - tile // 2, info["x"]), info["x"] + info["width"] - tile)
            top = min(max(y - tile // 2, info["y"]), info["y"] + info["height"] - tile)
            ppm = pathlib.Path(scratch, f"{region.number:02d}.ppm")
            shot.crop(left, top, tile, tile).save_ppm(ppm)
            tiles += ["-label", f"{region.number} {region.part}", str(ppm)]
        run.display.key("Escape")
        run.pet.wait_exit(10)
        subprocess.run(["montage", *tiles, "-tile", "6x", "-geometry", "+4+4",
                        "-pointsize", str(12 * scale), str(path)], check=True)


def menu_shot(path: pathlib.Path) -> None:
    """The menu as a right press on the cat's chest opens it, Play's parts open beside it and
    the chest selected: the pet and its menus, cropped together."""
    chest = next(r for r in tables.regions() if r.part == "chest")
    with harness.running_pet(screen=(800, 640)) as run:
        left, top = run.window_place()
        run.display.move_pointer(left + (chest.left + chest.right) // 2,
                                 top + (chest.top + chest.bottom) // 2)
        run.frames.wait_for_next(harness.BLINK_FRAMES[0])
        run.display.xdotool("click", 3)
        harness.wait_until(lambda: len(run.display.popups()) == 1, 10, interval=0.1)
        for key in ["Down", "Right", "Down"]:  # Play, its parts, Chest
            run.display.key(key)
        menus = harness.wait_until(
            lambda: (lambda found: found if len(found) == 2 else None)(run.display.popups()),
            10, interval=0.1)
        time.sleep(0.3)
        info = run.display.window_info(run.window)
        boxes = [info] + (menus or [])
        x0 = min(b["x"] for b in boxes)
        y0 = min(b["y"] for b in boxes)
        x1 = max(b["x"] + b["width"] for b in boxes)
        y1 = max(b["y"] + b["height"] for b in boxes)
        save_png(run.display.screenshot().crop(x0, y0, x1 - x0, y1 - y0), path)
        for key in ["Escape", "Escape", "Escape"]:  # the parts, the menu, then the pet
            run.display.key(key)
            time.sleep(0.2)
        run.pet.wait_exit(10)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--docs", type=pathlib.Path, default=TOP / "docs")
    parser.add_argument("--scale", type=int, default=1)
    args = parser.parse_args()
    harness.require_tools()
    if args.scale != 1:
        hovering_sheet(args.docs / f"hovering-scale{args.scale}.png", args.scale)
        return 0
    hovering_sheet(args.docs / "hovering.png")
    menu_shot(args.docs / "menu.png")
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
