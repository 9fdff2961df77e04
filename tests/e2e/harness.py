"""Runs the real Tibbo program for the end-to-end tests.

Every run gets its own X server (Xvfb, on a free display number found with -displayfd),
its own window manager (openbox, with the settings in openbox-rc.xml) and its own copy of
the program folder (the program plus animations/, which the test may spoil first), so
tests never see each other's windows or files. Everything started here is stopped when
its `with` block ends, on failure too:

    with running_pet() as run:          # display + window manager + pet, idle cycle begun
        run.display.key("Escape")
        assert run.pet.wait_exit() == 0

The program's build folder (the one holding `tibbo` and `animations/`) comes from the
TIBBO_BUILD_DIR environment variable, or `build/` at the top of the source tree.

Only Python's standard library is used, plus Debian's Xvfb, openbox, xdotool, x11-utils
(xwininfo, xprop), ImageMagick's `import`, util-linux's `setpriv`, and libX11 and libXfixes
through ctypes (to read the pointer's picture).
"""

from __future__ import annotations

import bisect
import collections
import contextlib
import ctypes
import os
import pathlib
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import uuid

HERE = pathlib.Path(__file__).resolve().parent
SOURCE_ROOT = HERE.parents[1]

TITLE = "Ormelle的大猫 Tibbo  https://tibbo.example.org/"
WINDOW_WIDTH = 317
WINDOW_HEIGHT = 547
# The window is centred by the size it is drawn up with (320 wide), not the size it shows.
TEMPLATE_WIDTH = 320
STAGE_HEIGHT = 480
# The inside of the stage that shows on screen, in window coordinates: a one-pixel sunken
# edge runs round it, and the stage's three rightmost columns lie beyond the window.
STAGE_INSIDE = (1, 1, WINDOW_WIDTH - 1, STAGE_HEIGHT - 2)
BUTTON = (169, 488, 144, 55)  # "Quisa": left, top, width, height in window coordinates
LABEL = (0, 480, 168, 64)

BLINK_FRAMES = tuple(f"blink/cat_blink000{n}.jpg" for n in range(3))

TOOLS = ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import", "setpriv", "xmessage")

# Each run's processes carry this variable (with the run's own value) in their
# environment, so that anything they left behind can be found and ended.
RUN_MARK = "TIBBO_E2E_RUN"


class HarnessError(RuntimeError):
    """The harness could not set a run up (a missing tool, a server that did not start)."""


def build_dir() -> pathlib.Path:
    folder = pathlib.Path(os.environ.get("TIBBO_BUILD_DIR") or SOURCE_ROOT / "build")
    if not (folder / "tibbo").is_file():
        raise HarnessError(
            f"no program at {folder / 'tibbo'}: build it first, and point TIBBO_BUILD_DIR "
            "at the build folder")
    return folder


def require_tools() -> None:
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        raise HarnessError("missing tools for the end-to-end tests: " + ", ".join(missing))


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


# --- processes ---------------------------------------------------------------------------

def _spawn(argv, env, stdout, stderr=subprocess.STDOUT, cwd=None, pass_fds=(), setpriv=()):
    # setpriv makes the kernel kill the process if this harness dies without cleaning up
    # (SIGKILL from a test runner); its own session lets us end it and its children.
    # `setpriv` adds options of its own (less privilege, for one).
    return subprocess.Popen(
        ["setpriv", "--pdeathsig", "KILL", *setpriv, "--", *map(str, argv)],
        env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
        pass_fds=pass_fds, start_new_session=True)


def _stop(process: subprocess.Popen | None, grace: float = 3.0) -> None:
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


def _processes_marked(mark: str) -> list[int]:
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


def _end_leftovers(mark: str, spare=()) -> list[int]:
    leftovers = [pid for pid in _processes_marked(mark) if pid not in spare]
    for pid in leftovers:
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)
    return leftovers


def _read_line(fd: int, timeout: float) -> str:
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


# --- pictures ------------------------------------------------------------------------------

class Picture:
    """An RGB picture (a screenshot or a part of one)."""

    def __init__(self, width: int, height: int, rgb: bytes):
        self.width, self.height, self.rgb = width, height, rgb

    @classmethod
    def from_ppm(cls, data: bytes) -> "Picture":
        fields, position = [], 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            if data[position:position + 1] == b"#":
                position = data.index(b"\n", position) + 1
                continue
            end = position
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[position:end])
            position = end
        magic, width, height, depth = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
        if magic != b"P6" or depth != 255:
            raise HarnessError(f"unexpected screenshot format {magic!r}, depth {depth}")
        start = position + 1
        return cls(width, height, data[start:start + width * height * 3])

    def pixel(self, x: int, y: int) -> tuple[int, int, int]:
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def crop(self, left: int, top: int, width: int, height: int) -> "Picture":
        rows = []
        for y in range(top, top + height):
            start = (y * self.width + left) * 3
            rows.append(self.rgb[start:start + width * 3])
        return Picture(width, height, b"".join(rows))

    def pixels(self):
        rgb = self.rgb
        return (rgb[i:i + 3] for i in range(0, len(rgb), 3))

    def colour_counts(self) -> collections.Counter:
        return collections.Counter(self.pixels())

    def count_pixels(self, test) -> int:
        return sum(1 for p in self.pixels() if test(p))

    def differing_pixels(self, other: "Picture", threshold: int = 40) -> int:
        """How many pixels differ by more than `threshold` in some colour channel."""
        if (self.width, self.height) != (other.width, other.height):
            raise ValueError("pictures of different sizes")
        a, b = self.rgb, other.rgb
        count = 0
        for i in range(0, len(a), 3):
            if (abs(a[i] - b[i]) > threshold or abs(a[i + 1] - b[i + 1]) > threshold
                    or abs(a[i + 2] - b[i + 2]) > threshold):
                count += 1
        return count

    def looks_like(self, other: "Picture") -> bool:
        """The same picture, give or take a few stray pixels (the same rendering twice)."""
        return self.differing_pixels(other) <= self.width * self.height // 1000

    def save_ppm(self, path) -> None:
        pathlib.Path(path).write_bytes(
            b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb)


# --- X ---------------------------------------------------------------------------------------

class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


def _send_root_message(display_name: str, window: int, message: str, data) -> None:
    """Sends a client message about `window` to the window manager, as pagers and
    taskbars do."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display_name.encode())
    if not connection:
        raise HarnessError(f"cannot open display {display_name}")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x11.XInternAtom(connection, message.encode(), 0)
        event.xclient.format = 32
        for i, value in enumerate(data):  # atoms by name, numbers as they are
            event.xclient.data[i] = (x11.XInternAtom(connection, value.encode(), 0)
                                     if isinstance(value, str) else value)
        substructure_redirect_and_notify = (1 << 20) | (1 << 19)
        x11.XSendEvent(connection, x11.XDefaultRootWindow(connection), 0,
                       substructure_redirect_and_notify, ctypes.byref(event))
    finally:
        x11.XCloseDisplay(connection)  # flushes the request


class _XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class CursorImage(collections.namedtuple("CursorImage", "width height xhot yhot argb")):
    """The pointer as the X server shows it: size, hotspot and ARGB pixels (one int each)."""

    def opaque_box(self):
        """(left, top, right, bottom) of the pixels that are not fully transparent, or None."""
        xs, ys = [], []
        for i, value in enumerate(self.argb):
            if value >> 24:
                xs.append(i % self.width)
                ys.append(i // self.width)
        return (min(xs), min(ys), max(xs), max(ys)) if xs else None

    def alpha_at(self, x: int, y: int) -> int:
        return self.argb[y * self.width + x] >> 24


def _read_cursor_image(display_name: str) -> CursorImage:
    x11 = ctypes.CDLL("libX11.so.6")
    xfixes = ctypes.CDLL("libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_XFixesCursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display_name.encode())
    if not connection:
        raise HarnessError(f"cannot open display {display_name}")
    try:
        major, minor = ctypes.c_int(6), ctypes.c_int(0)
        xfixes.XFixesQueryVersion(connection, ctypes.byref(major), ctypes.byref(minor))
        image = xfixes.XFixesGetCursorImage(connection)
        if not image:
            raise HarnessError("the X server gave no cursor image")
        try:
            c = image.contents
            argb = tuple(c.pixels[i] & 0xFFFFFFFF for i in range(c.width * c.height))
            return CursorImage(c.width, c.height, c.xhot, c.yhot, argb)
        finally:
            x11.XFree(image)
    finally:
        x11.XCloseDisplay(connection)


class Display:
    """Xvfb plus openbox on a free display number."""

    def __init__(self, width: int = 1024, height: int = 768):
        self.width, self.height = width, height
        self.name = None
        self.mark = uuid.uuid4().hex
        self._processes = []
        self._folder = None

    def __enter__(self) -> "Display":
        require_tools()
        self._folder = tempfile.TemporaryDirectory(prefix="tibbo-e2e-")
        self.folder = pathlib.Path(self._folder.name)
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def base_environment(self) -> dict:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DESKTOP_SESSION",
                            "DBUS_SESSION_BUS_ADDRESS", "GDK_BACKEND", "GTK_MODULES")}
        (self.folder / "config").mkdir(exist_ok=True)
        (self.folder / "cache").mkdir(exist_ok=True)
        env.update({
            RUN_MARK: self.mark,
            "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
            "XDG_CONFIG_HOME": str(self.folder / "config"),
            "XDG_CACHE_HOME": str(self.folder / "cache"),
            # Keep the toolkit from starting session services (a message bus, the
            # accessibility bus, the settings daemon) that would outlive the run.
            "DBUS_SESSION_BUS_ADDRESS": "disabled:",
            "NO_AT_BRIDGE": "1",
            "GSETTINGS_BACKEND": "memory",
        })
        return env

    def _start(self) -> None:
        read_end, write_end = os.pipe()
        try:
            with open(self.folder / "xvfb.log", "wb") as log:
                xvfb = _spawn(["Xvfb", "-displayfd", write_end, "-screen", "0",
                               f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
                              self.base_environment(), log, pass_fds=(write_end,))
            self._processes.append(xvfb)
            os.close(write_end)
            write_end = -1
            number = _read_line(read_end, timeout=20)
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
        if not number.isdigit():
            raise HarnessError("Xvfb did not start: " + self.log("xvfb.log"))
        self.name = f":{number}"
        self.env = self.base_environment()
        self.env["DISPLAY"] = self.name
        with open(self.folder / "openbox.log", "wb") as log:
            wm = _spawn(["openbox", "--sm-disable", "--config-file", HERE / "openbox-rc.xml"],
                        self.env, log)
        self._processes.append(wm)
        if not wait_until(self._window_manager_ready, timeout=20, interval=0.1):
            raise HarnessError("openbox did not start: " + self.log("openbox.log"))

    def _window_manager_ready(self) -> bool:
        result = self.run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in result.stdout

    def log(self, name: str) -> str:
        with contextlib.suppress(OSError):
            return (self.folder / name).read_text(errors="replace")
        return ""

    def close(self) -> None:
        # The window manager first, then whatever the run left behind, and the X server last
        # (its display number stays ours, and the marks unambiguous, until then).
        for process in reversed(self._processes[1:]):
            _stop(process)
        server = [self._processes[0].pid] if self._processes else []
        self.leftovers = _end_leftovers(self.mark, spare=server)
        if self.leftovers:
            print(f"harness: ended processes left behind on {self.name}: {self.leftovers}",
                  file=sys.stderr)
        if self._processes:
            _stop(self._processes[0])
        _end_leftovers(self.mark)
        self._processes = []
        if self._folder is not None:
            self._folder.cleanup()
            self._folder = None

    # Tools on this display.

    def run(self, argv, check=True, timeout=20, text=True, **kwargs):
        return subprocess.run([str(a) for a in argv], env=self.env, capture_output=True,
                              text=text, check=check, timeout=timeout, **kwargs)

    def xdotool(self, *args) -> str:
        return self.run(["xdotool", *args]).stdout

    def key(self, keys: str) -> None:
        """Types a key (with modifiers, as in ctrl+Escape) into the focused window."""
        self.xdotool("key", keys)

    def click(self, x: int, y: int) -> None:
        """A left click at a place on the screen."""
        self.move_pointer(x, y)
        self.xdotool("click", 1)

    def kill_server(self) -> None:
        """Ends the X server at once, as a crash would, under whatever runs on it."""
        server = self._processes[0]
        server.kill()
        server.wait(10)

    @contextlib.contextmanager
    def covered(self):
        """Another program's window over the whole screen until the block ends."""
        title = "cover-" + uuid.uuid4().hex[:8]
        cover = _spawn(["xmessage", "-title", title, "-geometry",
                        f"{self.width}x{self.height}+0+0", title], self.env, subprocess.DEVNULL)
        def shown():  # xmessage names its window the older way, which find_window skips
            return self.run(["xdotool", "search", "--onlyvisible", "--name", title],
                            check=False).stdout.strip()
        try:
            if not wait_until(shown, timeout=15, interval=0.1):
                raise HarnessError("the covering window did not show")
            yield
        finally:
            _stop(cover)
            wait_until(lambda: not shown(), timeout=5)

    def pointer(self) -> tuple[int, int]:
        found = dict(item.split(":", 1) for item in self.xdotool("getmouselocation").split()
                     if ":" in item)
        return int(found["x"]), int(found["y"])

    def move_pointer(self, x: int, y: int) -> None:
        # xdotool's --sync waits for the pointer to move, which it does not when it is there
        # already: that wait ends only after some 15 s.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def cursor_image(self) -> CursorImage:
        """The pointer's picture as the X server shows it now (XFixes)."""
        return _read_cursor_image(self.name)

    def request_close(self, window: int) -> None:
        """Asks the window manager to close a window (_NET_CLOSE_WINDOW); it passes the
        request on to the program as WM_DELETE_WINDOW."""
        _send_root_message(self.name, window, "_NET_CLOSE_WINDOW", (0, 2))

    def request_maximise(self, window: int) -> None:
        """Asks the window manager to maximise a window (_NET_WM_STATE), as a taskbar's
        menu does."""
        _send_root_message(self.name, window, "_NET_WM_STATE",
                           (1, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", 2))

    def request_full_screen(self, window: int) -> None:
        """Asks the window manager to show a window full screen (_NET_WM_STATE)."""
        _send_root_message(self.name, window, "_NET_WM_STATE",
                           (1, "_NET_WM_STATE_FULLSCREEN", 0, 2))

    def request_size(self, window: int, width: int, height: int) -> None:
        """Asks the window manager to resize a window (_NET_MOVERESIZE_WINDOW with only
        the width and height given), as a pager does."""
        width_and_height, from_a_pager = (1 << 10) | (1 << 11), 2 << 12
        _send_root_message(self.name, window, "_NET_MOVERESIZE_WINDOW",
                           (width_and_height | from_a_pager, 0, 0, width, height))

    def screenshot(self) -> Picture:
        shot = self.run(["import", "-window", "root", "-depth", "8", "ppm:-"], text=False)
        return Picture.from_ppm(shot.stdout)

    def window_info(self, window: int) -> dict:
        """Place (on the screen), size and map state of a window, from xwininfo."""
        out = self.run(["xwininfo", "-id", window], check=False).stdout
        info = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            value = value.strip()
            if key == "Absolute upper-left X":
                info["x"] = int(value)
            elif key == "Absolute upper-left Y":
                info["y"] = int(value)
            elif key == "Width":
                info["width"] = int(value)
            elif key == "Height":
                info["height"] = int(value)
            elif key == "Map State":
                info["map_state"] = value
        return info

    def parent(self, window: int) -> int:
        out = self.run(["xwininfo", "-children", "-id", window]).stdout
        for line in out.splitlines():
            if line.strip().startswith("Parent window id:"):
                return int(line.split(":", 1)[1].split()[0], 16)
        raise HarnessError(f"no parent found for window {window}")

    def property(self, window: int, name: str) -> str | None:
        """A window property as xprop shows it (the part after '='), or None if unset."""
        out = self.run(["xprop", "-id", window, "-notype", name], check=False).stdout.strip()
        if " = " not in out:
            return None
        return out.split(" = ", 1)[1]

    def window_name(self, window: int) -> str | None:
        value = self.property(window, "_NET_WM_NAME")
        if value is None or len(value) < 2 or value[0] != '"' or value[-1] != '"':
            return value
        return value[1:-1].replace('\\"', '"').replace("\\\\", "\\")

    def windows_of(self, pid: int) -> list[int]:
        out = self.run(["xdotool", "search", "--pid", pid], check=False).stdout
        return [int(w) for w in out.split()]

    def find_window(self, title: str | tuple[str, ...], timeout: float = 15,
                    pid: int | None = None) -> int:
        """The viewable window whose caption is exactly `title` (or the first to show of
        several titles)."""
        titles = (title,) if isinstance(title, str) else tuple(title)

        def viewable_with_title():
            out = self.run(["xdotool", "search", "--onlyvisible", "--name", "."], check=False).stdout
            for window in map(int, out.split()):
                if self.window_name(window) in titles:
                    return window
            return None
        window = wait_until(viewable_with_title, timeout, interval=0.1)
        if window is None:
            seen = [(w, self.window_name(w), self.window_info(w).get("map_state"))
                    for w in (self.windows_of(pid) if pid else [])]
            raise AssertionError(f"no viewable window titled {title!r} after {timeout} s; "
                                 f"the program's windows: {seen}")
        return window


# --- the program -----------------------------------------------------------------------------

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
            self._processes.append(_spawn(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                 "--log-target=stderr",
                 f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1",
                 "--load=module-null-sink sink_name=tibbo_test rate=44100"],
                base, log))
        if not wait_until(socket.exists, timeout=20):
            self.__exit__()
            raise HarnessError("pulseaudio did not start: " + (folder / "pulse.log").read_text())
        client = dict(base, **self.env)
        self._processes.append(_spawn(["pacat", "--playback", "--raw", "-d", "tibbo_test",
                                       "--format=s16le", "--rate=8000", "--channels=1", "/dev/zero"],
                                      client, subprocess.DEVNULL))
        self._recorder = _spawn(["parec", "--raw", "-d", "tibbo_test.monitor", "--format=s16le",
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
            _stop(process)
        if getattr(self, "_recorder", None) is not None:
            self._reader.join(5)  # the recorder has ended: its output is at its end
            self._recorder.stdout.close()
        _end_leftovers(self.mark)
        self._folder.cleanup()


# The skin engine's library, which the program writes beside itself on its first start.
SKIN_ENGINE = "SkinH_EL.dll"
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
        for folder in ("animations", "sounds"):
            if (self.source / folder).is_dir():
                shutil.copytree(self.source / folder, self.path / folder)
        self.animations = self.path / "animations"
        self.sounds = self.path / "sounds"
        self.blink = self.animations / "blink"

    def frame(self, name: str) -> pathlib.Path:
        return self.animations / name

    def original_frame(self, name: str) -> bytes:
        return (self.source / "animations" / name).read_bytes()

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
            self.process = _spawn([self.program, *self.args], env, out, err, cwd=self.cwd,
                                  pass_fds=self.pass_fds, setpriv=self.setpriv)
        return self

    def __exit__(self, *exc) -> None:
        _stop(self.process)
        if self.display is None:
            _end_leftovers(self._mark)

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


# --- frame opens -------------------------------------------------------------------------------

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
                args=()):
    """Starts a display, a copy of the program folder (changed by prepare(folder) first), a
    frame recorder and the program (with `env` added to its environment and `args` on its
    command line); yields a Run once the window shows (and, unless wait_for_idle is false,
    once the idle blink has begun)."""
    with Display(*screen) as display, PetFolder() as folder:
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
