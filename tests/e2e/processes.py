"""Starting and ending the processes of a run: each carries the run's mark in its
environment, so that whatever it leaves behind can be found and ended."""

from __future__ import annotations

import contextlib
import os
import pathlib
import select
import signal
import subprocess
import time


# Each run's processes carry this variable (with the run's own value) in their
# environment, so that anything they left behind can be found and ended.
RUN_MARK = "TIBBO_E2E_RUN"


def spawn(argv, env, stdout, stderr=subprocess.STDOUT, cwd=None, pass_fds=(), setpriv=()):
    # setpriv makes the kernel kill the process if this harness dies without cleaning up
    # (SIGKILL from a test runner); its own session lets us end it and its children.
    # `setpriv` adds options of its own (less privilege, for one).
    return subprocess.Popen(
        ["setpriv", "--pdeathsig", "KILL", *setpriv, "--", *map(str, argv)],
        env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
        pass_fds=pass_fds, start_new_session=True)


def stop(process: subprocess.Popen | None, grace: float = 3.0) -> None:
    if process is None or process.poll() is not None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, sig)
        try:
            process.wait(grace)
            return
        except subprocess.TimeoutExpired:
            pass


def processes_marked(mark: str) -> list[int]:
    wanted = f"{RUN_MARK}={mark}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            environment = pathlib.Path("/proc", entry, "environ").read_bytes()
        except OSError:
            continue
        if wanted in environment.split(b"\0"):
            found.append(int(entry))
    return found


def end_leftovers(mark: str, spare=()) -> list[int]:
    leftovers = [pid for pid in processes_marked(mark) if pid not in spare]
    for pid in leftovers:
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)
    return leftovers


def read_line(fd: int, timeout: float) -> str:
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        chunk = os.read(fd, 64)
        if not chunk:
            break
        data += chunk
    return data.decode().strip()
