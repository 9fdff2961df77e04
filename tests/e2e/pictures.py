"""Pictures read from the X server: screenshots (or parts of them) as RGB, and the
pointer's picture through libX11 and libXfixes (ctypes)."""

from __future__ import annotations

import collections
import ctypes
import pathlib

from common import HarnessError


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


def read_cursor_image(display_name: str) -> CursorImage:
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
