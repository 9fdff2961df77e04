"""Runs a Windows test program under Wine on an X display of its own (Xvfb and openbox), with
Wine's services started for that display, and ends with its exit code: for unit tests that
make windows, which Wine cannot make without a display.

    on_wine_display.py program.exe [arguments]
"""

import subprocess
import sys

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402


def main() -> int:
    harness.stop_on_sigterm()
    with harness.Display() as display:
        env = dict(display.env, **wine_harness.wine_environment())
        # A wineserver left by a run without this display would serve this one.
        wine_harness.stop_wine(env)
        try:
            return subprocess.run([str(wine_harness.WINE_RUN), *sys.argv[1:]], env=env,
                                  stdin=subprocess.DEVNULL).returncode
        finally:
            wine_harness.stop_wine(env)


if __name__ == "__main__":
    sys.exit(main())
