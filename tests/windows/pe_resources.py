"""Reads what a built Windows program or library says about itself, from its file alone: its
resources (the version and the manifest) and its Authenticode signature's place. Enough of
the PE format for files that MinGW-w64 and NSIS make: PE32 and PE32+ alike.

    info = pe_resources.version_info(path)   # {"FileVersion": "0.1.0", ...}, fixed versions
    manifest = pe_resources.manifest(path)   # the RT_MANIFEST resource's text, or None
"""

from __future__ import annotations

import dataclasses
import pathlib
import struct

RT_VERSION = 16
RT_MANIFEST = 24


class NotAProgram(ValueError):
    """The bytes are not a PE file, or its resources are cut or point outside it."""


@dataclasses.dataclass
class VersionInfo:
    file_version: tuple[int, int, int, int]
    product_version: tuple[int, int, int, int]
    strings: dict[str, str]


class PeFile:
    def __init__(self, data: bytes):
        self.data = data
        if data[:2] != b"MZ" or len(data) < 0x40:
            raise NotAProgram("no MZ header")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise NotAProgram("no PE signature")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = self.u16(optional)
        if magic == 0x20B:
            directories = optional + 112
        elif magic == 0x10B:
            directories = optional + 96
        else:
            raise NotAProgram(f"unknown optional header {magic:#x}")
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i)
                            for i in range(self.u32(directories - 4))]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8xIIII", data, table + 40 * i)
                         for i in range(sections)]

    def u16(self, offset: int) -> int:
        return struct.unpack_from("<H", self.data, offset)[0]

    def u32(self, offset: int) -> int:
        if offset + 4 > len(self.data):
            raise NotAProgram(f"cut at {offset:#x}")
        return struct.unpack_from("<I", self.data, offset)[0]

    def file_offset(self, rva: int) -> int:
        for virtual_size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        raise NotAProgram(f"address {rva:#x} in no section")

    def resources(self, kind: int) -> list[bytes]:
        """Every resource of one type, in every name and language."""
        if len(self.directories) <= 2 or self.directories[2][0] == 0:
            return []
        root = self.file_offset(self.directories[2][0])
        found = []
        for entry_id, offset in self._entries(root, root):
            if entry_id != kind or not offset & 0x80000000:
                continue
            for _, names in self._entries(root, root + (offset & 0x7FFFFFFF)):
                for _, leaf in self._entries(root, root + (names & 0x7FFFFFFF)):
                    rva, size = struct.unpack_from("<II", self.data, root + leaf)
                    start = self.file_offset(rva)
                    if start + size > len(self.data):
                        raise NotAProgram("a resource runs past the end of the file")
                    found.append(self.data[start:start + size])
        return found

    def _entries(self, root: int, directory: int) -> list[tuple[int, int]]:
        named, numbered = struct.unpack_from("<12xHH", self.data, directory)
        return [struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
                for i in range(named + numbered)]

    def signature(self) -> tuple[int, int]:
        """The certificate table's file offset and size: (0, 0) when unsigned."""
        return self.directories[4] if len(self.directories) > 4 else (0, 0)


def read(path: pathlib.Path) -> PeFile:
    return PeFile(pathlib.Path(path).read_bytes())


def manifest(path: pathlib.Path) -> str | None:
    found = read(path).resources(RT_MANIFEST)
    return found[0].decode("utf-8-sig") if found else None


def version_info(path: pathlib.Path) -> VersionInfo:
    found = read(path).resources(RT_VERSION)
    if not found:
        raise NotAProgram(f"{path} has no version resource")
    return parse_version_info(found[0])


def parse_version_info(block: bytes) -> VersionInfo:
    key, value, children = _node(block, 0)
    if key != "VS_VERSION_INFO" or len(value) < 52 or value[:4] != b"\xbd\x04\xef\xfe":
        raise NotAProgram("not a VS_VERSION_INFO")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<8xIIII", value)

    def quad(ms, ls):
        return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    strings = {}
    for child in children:
        child_key, _, tables = _node(block, child)
        if child_key != "StringFileInfo":
            continue
        for table in tables:
            for string in _node(block, table)[2]:
                name, text, _ = _node(block, string, text=True)
                strings[name] = text
    return VersionInfo(quad(file_ms, file_ls), quad(product_ms, product_ls), strings)


def _node(block: bytes, start: int, text: bool = False):
    """One version-resource node: its key, its value (bytes, or text for a string) and its
    children's offsets."""
    length, value_length, _ = struct.unpack_from("<HHH", block, start)
    end = start + length
    key_end = start + 6
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[start + 6:key_end].decode("utf-16-le")
    value_start = _align(key_end + 2)
    value_size = value_length * 2 if text else value_length
    value = block[value_start:value_start + value_size]
    if text:
        value = value.decode("utf-16-le").rstrip("\0")
    children = []
    child = _align(value_start + value_size)
    while child < end and child + 6 <= len(block):
        child_length = struct.unpack_from("<H", block, child)[0]
        if child_length == 0:
            break
        children.append(child)
        child = _align(child + child_length)
    return key, value, children


def _align(offset: int) -> int:
    return (offset + 3) & ~3
