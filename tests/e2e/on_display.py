"""Runs a program (a test binary that needs X) on its own Xvfb and openbox, and ends with
its exit code:  on_display.py <program> [arguments]"""

import subprocess
import sys

import harness


def main() -> int:
    harness.stop_on_sigterm()
    with harness.Display() as display:
        return subprocess.run(sys.argv[1:], env=display.env).returncode


if __name__ == "__main__":
    sys.exit(main())
