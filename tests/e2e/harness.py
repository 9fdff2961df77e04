"""Runs the real Tibbo program for the end-to-end tests.

Every run gets its own X server (Xvfb, on a free display number found with -displayfd),
its own window manager (openbox, with the settings in openbox-rc.xml, or fluxbox, which
does not focus new windows, where a test asks for it) and its own copy of the program
folder (the program plus animations/, which the test may spoil first), so tests never see
each other's windows or files. Everything started here is stopped when
its `with` block ends, on failure too:

    with running_pet() as run:          # display + window manager + pet, idle cycle begun
        run.display.key("Escape")
        assert run.pet.wait_exit() == 0

The program's build folder (the one holding `tibbo`, `animations/` and `tables.json`) comes
from the TIBBO_BUILD_DIR environment variable, or `build/` at the top of the source tree.

This module puts a whole run together and is where the tests and the benchmarks import the
harness from; its parts are modules of their own: common (folders, errors, waiting),
processes, display (Xvfb, openbox and the X tools), pictures (screenshots and the
pointer's picture), sound_server, pet (the program's folder and process), frame_opens
(inotify) and tables (the pet's tables as the build wrote them).

Only Python's standard library is used, plus Debian's Xvfb, openbox, fluxbox, xdotool,
x11-utils (xwininfo, xprop), ImageMagick's `import`, util-linux's `setpriv`, and libX11 and libXfixes
through ctypes (to read the pointer's picture).
"""

from __future__ import annotations

import contextlib
import time

import tables
from common import (HERE, SOURCE_ROOT, HarnessError, build_dir,  # noqa: F401
                    stop_on_sigterm, wait_until)
from display import TOOLS, Display, require_tools  # noqa: F401
from frame_opens import FrameOpens
from pet import AS_ORDINARY_USER, SKIN_ENGINE, Pet, PetFolder, skin_engine_image  # noqa: F401
from pictures import CursorImage, Picture  # noqa: F401
from processes import RUN_MARK  # noqa: F401
from sound_server import SoundServer  # noqa: F401

_WINDOW = tables.window()
TITLE = _WINDOW.caption
WINDOW_WIDTH = _WINDOW.width
WINDOW_HEIGHT = _WINDOW.height
# The window is centred by the size it is drawn up with, not the size it shows.
TEMPLATE_WIDTH = _WINDOW.template_width
STAGE_HEIGHT = _WINDOW.stage_height
# The inside of the stage that shows on screen, in window coordinates: a one-pixel sunken
# edge runs round it, and the stage's rightmost columns lie beyond the window.
STAGE_INSIDE = (1, 1, WINDOW_WIDTH - 1, STAGE_HEIGHT - 2)
BUTTON = _WINDOW.button[:4]  # left, top, width, height in window coordinates
LABEL = _WINDOW.label[:4]

BLINK_FRAMES = tables.blink().frames


# --- a whole run -------------------------------------------------------------------------------

class Run:
    """A display, a copy of the program folder, a frame recorder and the running program,
    with the program's window once it shows."""

    def __init__(self, display, folder, frames, pet, window, window_found_at=0.0):
        self.display, self.folder, self.frames, self.pet, self.window = (
            display, folder, frames, pet, window)
        self.window_found_at = window_found_at  # time.monotonic() when the window showed

    def geometry(self) -> dict:
        return self.display.window_info(self.window)

    def window_place(self) -> tuple[int, int]:
        info = self.geometry()
        return info["x"], info["y"]

    def click_in_window(self, x: int, y: int) -> None:
        left, top = self.window_place()
        self.display.click(left + x, top + y)

    def stage(self, screenshot: Picture | None = None) -> Picture:
        """The inside of the stage as it is on the screen now."""
        shot = screenshot or self.display.screenshot()
        left, top = self.window_place()
        x, y, w, h = STAGE_INSIDE
        return shot.crop(left + x, top + y, w, h)

    def stage_while_showing(self, frame: str = BLINK_FRAMES[2], settle: float = 0.3,
                            attempts: int = 3) -> Picture:
        """The stage shortly after `frame` was opened, taken while it still shows (no other
        frame opened before the screenshot was done); the last frame of the blink shows for
        two seconds, which leaves room for a slow machine."""
        for _ in range(attempts):
            self.frames.wait_for_next(frame)
            opened = len(self.frames.snapshot())
            time.sleep(settle)
            picture = self.stage()
            if len(self.frames.snapshot()) == opened:
                return picture
        raise AssertionError(f"could not take a screenshot while {frame} was showing")

    def still_alive(self) -> bool:
        return self.pet.running() and self.geometry().get("map_state") == "IsViewable"


@contextlib.contextmanager
def running_pet(prepare=None, screen=(1024, 768), wait_for_idle: bool = True, env=None,
                args=(), window_manager: str = "openbox"):
    """Starts a display (with `window_manager` on it), a copy of the program folder (changed by prepare(folder) first), a
    frame recorder and the program (with `env` added to its environment and `args` on its
    command line); yields a Run once the window shows (and, unless wait_for_idle is false,
    once the idle blink has begun)."""
    with Display(*screen, window_manager=window_manager) as display, PetFolder() as folder:
        if prepare is not None:
            prepare(folder)
        with FrameOpens(folder.animations, folder.sounds) as frames, \
                Pet(folder, display, env, args=args) as pet:
            try:
                window = display.find_window(TITLE, pid=pet.pid)
                window_found_at = time.monotonic()
                if wait_for_idle:
                    frames.wait_for_opens(BLINK_FRAMES[0], 2)
            except AssertionError as failure:
                raise AssertionError(str(failure) + pet.output()) from None
            yield Run(display, folder, frames, pet, window, window_found_at)
