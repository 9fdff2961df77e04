"""A PulseAudio server of a run's own, and what reaches its sink."""

from __future__ import annotations

import bisect
import contextlib
import os
import pathlib
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time
import uuid

from common import HarnessError, wait_until
from processes import RUN_MARK, end_leftovers, spawn, stop


class SoundServer:
    """A PulseAudio server of its own with a null sink, and what reaches that sink.

    A null sink renders only while some client plays into it, so a silent stream is kept
    open. `env` points a client at this server; `recording` holds what the sink played."""

    RATE = 8000
    BLOCK = 80  # samples: 10 ms

    def __enter__(self) -> "SoundServer":
        for tool in ("pulseaudio", "pacat", "parec"):
            if shutil.which(tool) is None:
                raise HarnessError(f"missing tool for the sound tests: {tool}")
        self._folder = tempfile.TemporaryDirectory(prefix="tibbo-sound-")
        folder = pathlib.Path(self._folder.name)
        self.mark = uuid.uuid4().hex
        socket = folder / "native"
        base = {k: v for k, v in os.environ.items() if not k.startswith("PULSE")}
        base.update({RUN_MARK: self.mark, "HOME": str(folder), "XDG_RUNTIME_DIR": str(folder),
                     "XDG_CONFIG_HOME": str(folder), "PULSE_RUNTIME_PATH": str(folder / "run"),
                     "PULSE_STATE_PATH": str(folder / "state")})
        self.env = {"PULSE_SERVER": f"unix:{socket}"}
        self._processes = []
        # When each block arrived and its peak, side by side: the times only grow, so a
        # search by time is a bisection, not a walk over everything recorded so far.
        self._arrivals: list[float] = []
        self._peaks: list[int] = []
        with open(folder / "pulse.log", "wb") as log:
            self._processes.append(spawn(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                 "--log-target=stderr",
                 f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1",
                 "--load=module-null-sink sink_name=tibbo_test rate=44100"],
                base, log))
        if not wait_until(socket.exists, timeout=20):
            self.__exit__()
            raise HarnessError("pulseaudio did not start: " + (folder / "pulse.log").read_text())
        client = dict(base, **self.env)
        self._processes.append(spawn(["pacat", "--playback", "--raw", "-d", "tibbo_test",
                                       "--format=s16le", "--rate=8000", "--channels=1", "/dev/zero"],
                                      client, subprocess.DEVNULL))
        self._recorder = spawn(["parec", "--raw", "-d", "tibbo_test.monitor", "--format=s16le",
                                 f"--rate={self.RATE}", "--channels=1", "--latency-msec=10"],
                                client, subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._processes.append(self._recorder)
        self._reader = threading.Thread(target=self._record, daemon=True)
        self._reader.start()
        return self

    def _record(self) -> None:
        blocks = self._recorder.stdout
        while True:
            try:
                data = blocks.read(self.BLOCK * 2)
            except (OSError, ValueError):
                return
            if not data:
                return
            peak = max(abs(v) for v in struct.unpack(f"<{len(data) // 2}h", data[:len(data) // 2 * 2]))
            self._peaks.append(peak)
            self._arrivals.append(time.monotonic())

    def _blocks_after(self, since: float) -> list[tuple[float, int]]:
        end = len(self._arrivals)  # both lists hold at least this many
        start = bisect.bisect_right(self._arrivals, since, 0, end)
        return list(zip(self._arrivals[start:end], self._peaks[start:end]))

    @property
    def recording(self) -> list[tuple[float, int]]:
        """(time.monotonic() when a block arrived, peak of the block) for everything the
        sink played since the start."""
        return self._blocks_after(float("-inf"))

    def first_sound_after(self, since: float, level: int = 300) -> float | None:
        """When the first block louder than `level` arrived after `since`, or None."""
        for at, peak in self._blocks_after(since):
            if peak > level:
                return at
        return None

    def wait_for_sound(self, since: float, timeout: float = 5) -> float | None:
        return wait_until(lambda: self.first_sound_after(since), timeout, interval=0.01)

    def wait_for_silence(self, quiet: float = 0.3, timeout: float = 15, level: int = 300) -> bool:
        """Waits until nothing louder than `level` has arrived for `quiet` seconds."""
        def silent():
            recent = [peak for _, peak in self._blocks_after(time.monotonic() - quiet)]
            return bool(recent) and max(recent) <= level
        return bool(wait_until(silent, timeout, interval=0.05))

    @contextlib.contextmanager
    def stopped(self):
        """The server stops answering (SIGSTOP) until the block ends: clients stay connected
        and their requests are never answered."""
        server = self._processes[0]
        os.kill(server.pid, signal.SIGSTOP)
        try:
            yield
        finally:
            os.kill(server.pid, signal.SIGCONT)

    def __exit__(self, *exc) -> None:
        for process in reversed(self._processes):
            stop(process)
        if getattr(self, "_recorder", None) is not None:
            self._reader.join(5)  # the recorder has ended: its output is at its end
            self._recorder.stdout.close()
        end_leftovers(self.mark)
        self._folder.cleanup()
