"""What every part of the harness needs: the source and build folders, the harness's own
error, and waiting for a condition.

The program's build folder (the one holding `tibbo`, `animations/` and `tables.json`) comes
from the TIBBO_BUILD_DIR environment variable, or `build/` at the top of the source tree."""

from __future__ import annotations

import os
import pathlib
import signal
import time

HERE = pathlib.Path(__file__).resolve().parent
SOURCE_ROOT = HERE.parents[1]


class HarnessError(RuntimeError):
    """The harness could not set a run up (a missing tool, a server that did not start)."""


def build_dir() -> pathlib.Path:
    folder = pathlib.Path(os.environ.get("TIBBO_BUILD_DIR") or SOURCE_ROOT / "build")
    if not (folder / "tibbo").is_file():
        raise HarnessError(
            f"no program at {folder / 'tibbo'}: build it first, and point TIBBO_BUILD_DIR "
            "at the build folder")
    return folder


def wait_until(condition, timeout: float, interval: float = 0.05):
    """Polls `condition` until it returns something true; returns that, or None on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


def stop_on_sigterm() -> None:
    """Turns SIGTERM (a test runner's timeout) into SystemExit so that cleanups still run."""
    def handler(signum, frame):
        raise SystemExit(128 + signum)
    signal.signal(signal.SIGTERM, handler)
