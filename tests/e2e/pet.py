"""The program: a copy of its folder for each run, and the program started from it."""

from __future__ import annotations

import os
import pathlib
import shutil
import subprocess
import tempfile
import uuid

import tables
from common import build_dir
from display import Display
from processes import RUN_MARK, end_leftovers, spawn, stop

# The skin engine's library, which the program writes beside itself on its first start.
SKIN_ENGINE = tables.skin_engine().library
ANIMATIONS, SOUNDS = tables.folders()
BLINK_FOLDER = pathlib.PurePosixPath(tables.blink().frames[0]).parent
# Privileges that root starts the program without, so that file permissions bind it as they
# bind any user: a folder that it may not write is one it cannot write.
AS_ORDINARY_USER = ("--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search,-fowner")


def skin_engine_image() -> bytes:
    """The bytes of the engine's library as the program carries them."""
    return (build_dir() / "skin" / SKIN_ENGINE).read_bytes()


class PetFolder:
    """A copy of the program and its animations/ and sounds/ in a folder of its own; the
    skin engine's library is not copied, so each run starts as a first start would."""

    def __init__(self):
        self._folder = tempfile.TemporaryDirectory(prefix="tibbo-pet-")
        self.path = pathlib.Path(self._folder.name)
        self.source = build_dir()
        shutil.copy2(self.source / "tibbo", self.path / "tibbo")
        for folder in (ANIMATIONS, SOUNDS):
            if (self.source / folder).is_dir():
                shutil.copytree(self.source / folder, self.path / folder)
        self.animations = self.path / ANIMATIONS
        self.sounds = self.path / SOUNDS
        self.blink = self.animations / BLINK_FOLDER

    def frame(self, name: str) -> pathlib.Path:
        return self.animations / name

    def original_frame(self, name: str) -> bytes:
        return (self.source / ANIMATIONS / name).read_bytes()

    def replace_quietly(self, name: str, data: bytes) -> None:
        """Puts new content in place of a frame without opening the frame's path (a file
        written beside the folder is renamed over it), so the frame recorder sees only the
        program's opens."""
        staged = self.path / ("staged-" + uuid.uuid4().hex)
        staged.write_bytes(data)
        os.replace(staged, self.frame(name))

    def cleanup(self) -> None:
        self._folder.cleanup()

    def __enter__(self) -> "PetFolder":
        return self

    def __exit__(self, *exc) -> None:
        self.cleanup()


class Pet:
    """The program, started from a PetFolder (or as an installed command, `program`) on a
    Display (or with no display at all). It starts in its own folder unless `cwd` says
    otherwise; `pass_fds` are descriptors it inherits."""

    def __init__(self, folder: PetFolder | None, display: Display | None, env: dict | None = None,
                 program: pathlib.Path | None = None, args=(), setpriv=(), cwd=None,
                 pass_fds=()):
        self.folder, self.display = folder, display
        self.program = pathlib.Path(program) if program is not None else folder.path / "tibbo"
        self.extra_env = env or {}
        self.args, self.setpriv = tuple(args), tuple(setpriv)
        self.cwd = cwd if cwd is not None else self.program.parent
        self.pass_fds = tuple(pass_fds)
        self.process = None
        self.exit_code = None

    def __enter__(self) -> "Pet":
        if self.display is not None:
            env, logs = dict(self.display.env), self.display.folder
        else:
            env = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            env[RUN_MARK] = uuid.uuid4().hex
            logs = self.folder.path
        env.update(self.extra_env)
        self._mark = env[RUN_MARK]
        self._stdout_path = logs / f"pet-{uuid.uuid4().hex[:8]}.out"
        self._stderr_path = self._stdout_path.with_suffix(".err")
        with open(self._stdout_path, "wb") as out, open(self._stderr_path, "wb") as err:
            self.process = spawn([self.program, *self.args], env, out, err, cwd=self.cwd,
                                  pass_fds=self.pass_fds, setpriv=self.setpriv)
        return self

    def __exit__(self, *exc) -> None:
        stop(self.process)
        if self.display is None:
            end_leftovers(self._mark)

    @property
    def pid(self) -> int:
        return self.process.pid

    def running(self) -> bool:
        return self.process.poll() is None

    def wait_exit(self, timeout: float = 10) -> int | None:
        """The exit code, or None if the program is still running after `timeout`."""
        try:
            self.exit_code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        return self.exit_code

    def stdout(self) -> str:
        return self._stdout_path.read_text(errors="replace")

    def stderr(self) -> str:
        return self._stderr_path.read_text(errors="replace")

    def memory_kb(self) -> dict:
        """VmRSS, VmHWM (the peak) and VmSize (the address space) from /proc, in kB."""
        values = {}
        for line in pathlib.Path(f"/proc/{self.pid}/status").read_text().splitlines():
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM", "VmSize"):
                values[key] = int(value.split()[0])
        return values

    def output(self) -> str:
        """Both output streams, for failure messages."""
        return f"\n--- program stdout ---\n{self.stdout()}\n--- program stderr ---\n{self.stderr()}"
