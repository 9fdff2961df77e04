"""The frame and sound files the program opens, recorded through inotify."""

from __future__ import annotations

import ctypes
import os
import pathlib
import select
import struct
import threading
import time

IN_CLOSE_NOWRITE = 0x00000010
IN_OPEN = 0x00000020
IN_ISDIR = 0x40000000
IN_CLOEXEC = 0o2000000
IN_NONBLOCK = 0o4000


class FrameOpens:
    """Records, through inotify, each time a file in animations/'s subfolders is opened:
    (time.monotonic() as the event arrived, "blink/cat_blink0000.jpg").

    Closes are watched too, though not recorded: the kernel merges an event into the one
    queued before it when the two are the same, so two opens of one file in a row would
    show as one if nothing came between them."""

    def __init__(self, animations: pathlib.Path, sounds: pathlib.Path | None = None):
        self.animations = animations
        self.sounds = sounds  # its files are recorded as "sounds/<name>"
        self.events: list[tuple[float, str]] = []
        self._changed = threading.Condition()
        self._libc = ctypes.CDLL(None, use_errno=True)
        self._folders = {}

    def __enter__(self) -> "FrameOpens":
        self._fd = self._libc.inotify_init1(IN_CLOEXEC | IN_NONBLOCK)
        if self._fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self._stop_read, self._stop_write = os.pipe()
        folders = sorted(self.animations.iterdir()) if self.animations.is_dir() else []
        if self.sounds is not None and self.sounds.is_dir():
            folders.append(self.sounds)
        for folder in folders:
            if folder.is_dir() and not folder.is_symlink():
                watch = self._libc.inotify_add_watch(self._fd, bytes(folder),
                                                     IN_OPEN | IN_CLOSE_NOWRITE)
                if watch < 0:
                    raise OSError(ctypes.get_errno(), f"inotify_add_watch {folder}")
                self._folders[watch] = folder.name
        self._reader = threading.Thread(target=self._read, name="frame-opens", daemon=True)
        self._reader.start()
        return self

    def __exit__(self, *exc) -> None:
        os.write(self._stop_write, b"x")
        self._reader.join(5)
        for fd in (self._fd, self._stop_read, self._stop_write):
            os.close(fd)

    def _read(self) -> None:
        header = struct.Struct("iIII")
        while True:
            ready = select.select([self._fd, self._stop_read], [], [])[0]
            if self._stop_read in ready:
                return
            now = time.monotonic()
            try:
                data = os.read(self._fd, 65536)
            except BlockingIOError:
                continue
            found, offset = [], 0
            while offset + header.size <= len(data):
                watch, mask, _cookie, length = header.unpack_from(data, offset)
                name = data[offset + header.size:offset + header.size + length].rstrip(b"\0")
                offset += header.size + length
                if mask & IN_OPEN and name and watch in self._folders:
                    found.append((now, f"{self._folders[watch]}/{name.decode(errors='replace')}"))
            if found:
                with self._changed:
                    self.events.extend(found)
                    self._changed.notify_all()

    def snapshot(self) -> list[tuple[float, str]]:
        with self._changed:
            return list(self.events)

    def names(self) -> list[str]:
        return [name for _, name in self.snapshot()]

    def count(self, name: str) -> int:
        return self.names().count(name)

    def wait_for(self, condition, timeout: float, what: str) -> list[tuple[float, str]]:
        """Waits until condition(events) holds; fails the test if it does not in time."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while not condition(self.events):
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError(
                        f"waited {timeout} s for {what}; frames opened so far: "
                        f"{[name for _, name in self.events]}")
                self._changed.wait(left)
            return list(self.events)

    def wait_for_opens(self, name: str, count: int, timeout: float = 15) -> list:
        return self.wait_for(lambda events: sum(1 for _, n in events if n == name) >= count,
                             timeout, f"{count} opens of {name}")

    def wait_for_next(self, name: str, timeout: float = 15) -> float:
        """Waits for the next open of `name` from now on; returns its time."""
        seen = self.count(name)
        events = self.wait_for_opens(name, seen + 1, timeout)
        return [t for t, n in events if n == name][seen]
