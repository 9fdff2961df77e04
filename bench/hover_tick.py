#!/usr/bin/env python3
"""Runs hover_tick_bench on its own Xvfb and openbox (like the end-to-end tests) and
passes its arguments on, e.g. --benchmark_repetitions=10.

    bench/hover_tick.py [benchmark flags]      (TIBBO_BUILD_DIR: default build/)
"""

import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import harness  # noqa: E402


def main() -> int:
    harness.require_tools()
    program = harness.build_dir() / "bench" / "hover_tick_bench"
    with harness.Display() as display:
        return subprocess.run([str(program), *sys.argv[1:]], env=display.env).returncode


if __name__ == "__main__":
    sys.exit(main())
