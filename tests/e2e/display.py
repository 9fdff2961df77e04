"""An X display of a run's own: Xvfb on a free display number (found with -displayfd) and
openbox with the settings in openbox-rc.xml (or fluxbox, which does not focus new windows,
with fluxbox-init), and the tools that work on it: xdotool,
xwininfo, xprop, ImageMagick's `import`, and client messages to the window manager
through libX11 (ctypes)."""

from __future__ import annotations

import contextlib
import ctypes
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import uuid

from common import HERE, HarnessError, wait_until
from pictures import CursorImage, Picture, read_cursor_image
from processes import RUN_MARK, end_leftovers, read_line, spawn, stop

TOOLS = ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import", "setpriv", "xmessage")


def require_tools() -> None:
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        raise HarnessError("missing tools for the end-to-end tests: " + ", ".join(missing))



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


class Display:
    """Xvfb plus a window manager (openbox, or "fluxbox") on a free display number."""

    def __init__(self, width: int = 1024, height: int = 768, depth: int = 24,
                 window_manager: str = "openbox"):
        self.width, self.height, self.depth = width, height, depth
        self.window_manager = window_manager
        self.name = None
        self.mark = uuid.uuid4().hex
        self._processes = []
        self._folder = None

    def __enter__(self) -> "Display":
        require_tools()
        if shutil.which(self.window_manager) is None:
            raise HarnessError(f"missing the window manager {self.window_manager}")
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
                xvfb = spawn(["Xvfb", "-displayfd", write_end, "-screen", "0",
                               f"{self.width}x{self.height}x{self.depth}", "-nolisten", "tcp", "-noreset"],
                              self.base_environment(), log, pass_fds=(write_end,))
            self._processes.append(xvfb)
            os.close(write_end)
            write_end = -1
            number = read_line(read_end, timeout=20)
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
        if not number.isdigit():
            raise HarnessError("Xvfb did not start: " + self.log("xvfb.log"))
        self.name = f":{number}"
        self.env = self.base_environment()
        self.env["DISPLAY"] = self.name
        if self.window_manager == "fluxbox":
            # Its settings folder is in $HOME: the run's own folder, not the user's.
            settings = self.folder / "home" / ".fluxbox"
            settings.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(HERE / "fluxbox-init", settings / "init")
            argv = ["fluxbox"]
            environment = dict(self.env, HOME=str(self.folder / "home"))
        else:
            argv = ["openbox", "--sm-disable", "--config-file", HERE / "openbox-rc.xml"]
            environment = self.env
        log_name = self.window_manager + ".log"
        with open(self.folder / log_name, "wb") as log:
            wm = spawn(argv, environment, log)
        self._processes.append(wm)
        if not wait_until(self._window_manager_ready, timeout=20, interval=0.1):
            raise HarnessError(f"{self.window_manager} did not start: " + self.log(log_name))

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
            stop(process)
        server = [self._processes[0].pid] if self._processes else []
        self.leftovers = end_leftovers(self.mark, spare=server)
        if self.leftovers:
            print(f"harness: ended processes left behind on {self.name}: {self.leftovers}",
                  file=sys.stderr)
        if self._processes:
            stop(self._processes[0])
        end_leftovers(self.mark)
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
        cover = spawn(["xmessage", "-title", title, "-geometry",
                        f"{self.width}x{self.height}+0+0", title], self.env, subprocess.DEVNULL)
        def shown():  # xmessage names its window the older way, which find_window skips
            return self.run(["xdotool", "search", "--onlyvisible", "--name", title],
                            check=False).stdout.strip()
        try:
            if not wait_until(shown, timeout=15, interval=0.1):
                raise HarnessError("the covering window did not show")
            yield
        finally:
            stop(cover)
            wait_until(lambda: not shown(), timeout=5)

    @contextlib.contextmanager
    def panel(self, height: int):
        """A panel along the bottom of the screen that reserves its height there (a strut),
        as a desktop's taskbar does, until the block ends: the work area is the screen less
        it."""
        title = "panel-" + uuid.uuid4().hex[:8]
        panel = spawn(["xmessage", "-title", title, "-geometry",
                        f"{self.width}x{height}+0+{self.height - height}", title],
                       self.env, subprocess.DEVNULL)
        def shown():
            return self.run(["xdotool", "search", "--onlyvisible", "--name", title],
                            check=False).stdout.split()
        def work_area():
            found = self.run(["xprop", "-root", "_NET_WORKAREA"], check=False).stdout
            return [int(v) for v in found.split("=", 1)[1].split(",")[:4]] if "=" in found else []
        try:
            if not wait_until(shown, timeout=15, interval=0.1):
                raise HarnessError("the panel did not show")
            window = shown()[0]
            for name, values in (("_NET_WM_STRUT", f"0, 0, 0, {height}"),
                                 ("_NET_WM_STRUT_PARTIAL",
                                  f"0, 0, 0, {height}, 0, 0, 0, 0, 0, 0, 0, {self.width - 1}")):
                self.run(["xprop", "-id", window, "-f", name, "32c", "-set", name, values])
            expected = [0, 0, self.width, self.height - height]
            if not wait_until(lambda: work_area() == expected, timeout=10, interval=0.1):
                raise HarnessError(f"the work area is {work_area()}, not {expected}")
            yield
        finally:
            stop(panel)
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
        return read_cursor_image(self.name)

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

    def popups(self) -> list[dict]:
        """The viewable override-redirect windows of more than a few pixels, such as the menus
        that are open (GTK keeps a 1 by 1 and a 10 by 10 one of its own off the screen)."""
        found = []
        tree = self.run(["xwininfo", "-root", "-children"]).stdout
        for line in tree.splitlines():
            line = line.strip()
            if not line.startswith("0x"):
                continue
            window = int(line.split()[0], 16)
            info = self.run(["xwininfo", "-id", window], check=False).stdout
            if "Override Redirect State: yes" not in info or "IsViewable" not in info:
                continue
            geometry = self.window_info(window)  # nothing if it has gone since
            if geometry.get("width", 0) > 20 and geometry.get("height", 0) > 20:
                found.append(geometry)
        return found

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
