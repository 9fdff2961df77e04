"""The installed Debian package at work: the desktop entry's command starts the pet from
its folder under /usr/lib/tibbo, the pet shows its first blink frame, read from the frames
under /usr/share/tibbo, and Esc ends it with exit code 0.

Needs the package installed (scripts/check-package.sh installs it, runs this, and removes
it again); starts its own Xvfb and openbox as the other end-to-end tests do."""

import configparser
import os
import pathlib
import shutil
import subprocess
import unittest

import harness
from harness import BLINK_FRAMES, STAGE_INSIDE

DESKTOP_ENTRY = pathlib.Path("/usr/share/applications/org.example.tibbo.desktop")
PROGRAM = pathlib.Path("/usr/lib/tibbo/tibbo")
DATA = pathlib.Path("/usr/share/tibbo")


def decoded_frame(path: pathlib.Path, width: int, height: int) -> harness.Picture:
    """The top-left width by height pixels of a frame file, decoded by ImageMagick with the
    pet's own choice of libjpeg's settings (the exact integer transform)."""
    ppm = subprocess.run(["convert", "-define", "jpeg:dct-method=islow", path, "-crop", f"{width}x{height}+0+0", "+repage",
                          "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    return harness.Picture.from_ppm(ppm)


class InstalledPackageTest(unittest.TestCase):
    def test_the_menu_command_shows_the_first_blink_frame_from_the_data_folder(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.read(DESKTOP_ENTRY, encoding="utf-8")
        command = entry["Desktop Entry"]["Exec"].split()[0]
        found = shutil.which(command)
        self.assertEqual(found, "/usr/bin/tibbo", f"the entry's command {command!r} is {found}")

        with harness.Display() as display, \
                harness.FrameOpens(DATA / "animations", DATA / "sounds") as frames, \
                harness.Pet(None, display, program=pathlib.Path(found)) as pet:
            try:
                window = display.find_window(harness.TITLE, pid=pet.pid)
                frames.wait_for_opens(BLINK_FRAMES[0], 2)
            except AssertionError as failure:
                raise AssertionError(str(failure) + pet.output()) from None
            # The command is a link: the pet runs from its own folder, which is how it finds
            # its frames (through that folder's links to /usr/share/tibbo).
            self.assertEqual(os.readlink(f"/proc/{pet.pid}/exe"), str(PROGRAM))
            run = harness.Run(display, None, frames, pet, window)
            shown = run.stage_while_showing(BLINK_FRAMES[0], settle=0.15)
            _, _, width, height = STAGE_INSIDE
            expected = decoded_frame(DATA / "animations" / BLINK_FRAMES[0], width, height)
            # The frame itself, to the pixel (give or take a few pixels' rounding): the
            # stage's background picture, a different file, would differ all over the cat.
            differing = shown.differing_pixels(expected, threshold=3)
            self.assertLessEqual(differing, width * height // 1000,
                                 f"{differing} pixels differ from the frame")
            display.key("Escape")
            self.assertEqual(pet.wait_exit(10), 0, pet.output())


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
