"""The pet's own tables, read from data/ so that the tests never keep a copy: the body
regions, the pointer pictures' hotspots, the actions' frame series and the sound file limit."""

from __future__ import annotations

import collections
import pathlib
import re

DATA = pathlib.Path(__file__).resolve().parents[2] / "data"

Region = collections.namedtuple("Region", "number part left right top bottom action picture")
Picture = collections.namedtuple("Picture", "number hotspot_x hotspot_y name")
Action = collections.namedtuple("Action", "number name prefix frames")

DRINK_OR_EAT = (4, 5)


def _rows(path: str, pattern: str) -> list[tuple]:
    return re.findall(pattern, (DATA / path).read_text())


def regions() -> list[Region]:
    found = []
    for row in _rows("body_regions.cpp",
                     r'\{\s*(\d+),\s*"([^"]+)",\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\w+),\s*(\d+)\}'):
        number, part, left, right, top, bottom, action, picture = row
        action = DRINK_OR_EAT if action == "drinkOrEat" else (int(action),)
        found.append(Region(int(number), part, int(left), int(right), int(top), int(bottom),
                            action, int(picture)))
    assert [r.number for r in found] == list(range(1, 18)), "the region table did not parse"
    return found


def pictures() -> dict[int, Picture]:
    found = {}
    for number, x, y, name in _rows("pointer_pictures.h",
                                    r'\{\s*(\d+),\s*(\d+),\s*(\d+),\s*"([^"]+)",'):
        found[int(number)] = Picture(int(number), int(x), int(y), name)
    assert sorted(found) == list(range(1, 13)), "the pointer picture table did not parse"
    return found


def actions() -> dict[int, Action]:
    found = {}
    for number, name, prefix, frames in _rows("action_table.cpp",
                                              r'\{\s*(\d+),\s*"([^"]+)",\s*"([^"]+)",\s*(\d+),'):
        found[int(number)] = Action(int(number), name, prefix, int(frames))
    assert sorted(found) == list(range(1, 18)), "the action table did not parse"
    return found


def max_sound_file_bytes() -> int:
    """The largest sound file the pet reads (data/picture_limits.h)."""
    found = _rows("picture_limits.h", r"maxSoundFileBytes = (\d+)u << (\d+);")
    assert len(found) == 1, "the sound file limit did not parse"
    return int(found[0][0]) << int(found[0][1])


def inside(region: Region, x: int, y: int) -> bool:
    return region.left < x < region.right and region.top < y < region.bottom
