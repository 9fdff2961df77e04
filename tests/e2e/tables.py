"""The pet's own tables, so that the tests and the benchmarks never keep a copy: the window
and its controls, the blink, the actions' frame series and sounds, the body regions, the
pointer pictures, the skins and the file limits. The build writes them into tables.json
in the build folder (tests/tables_json_main.cpp, which reads them where the program keeps
them); the build folder is the harness's, from TIBBO_BUILD_DIR or `build/`."""

from __future__ import annotations

import collections
import json
import os
import pathlib

from common import SOURCE_ROOT, HarnessError

Region = collections.namedtuple("Region", "number part left right top bottom action picture")
Picture = collections.namedtuple("Picture", "number hotspot_x hotspot_y name")


class Action(collections.namedtuple(
        "Action", "number name prefix frames frame_names sound_delay_ms sounds")):
    """An action: its frames' file names relative to the animations folder, in the order
    they show, and its sound files' names relative to the sounds folder (a delay of None:
    the action leaves the sound-sync timer alone)."""

    @property
    def first_frame(self) -> str:
        return self.frame_names[0]

    @property
    def last_frame(self) -> str:
        return self.frame_names[-1]


# A control's place in window coordinates, and its text.
Place = collections.namedtuple("Place", "left top width height text")
Window = collections.namedtuple(
    "Window", "caption width height template_width template_height stage_width stage_height "
              "button label")
Blink = collections.namedtuple("Blink", "frames resting_ms shut_ms rest_ms")
SkinEngine = collections.namedtuple("SkinEngine", "library error_title missing_attach")


def _load() -> dict:
    # The program need not be built for the tables to be read (build_dir() asks for it).
    path = pathlib.Path(os.environ.get("TIBBO_BUILD_DIR") or SOURCE_ROOT / "build") / "tables.json"
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except FileNotFoundError:
        raise HarnessError(f"no {path}: build the target tables_json (any build with the tests "
                           "or the benchmarks writes it), and point TIBBO_BUILD_DIR at the "
                           "build folder") from None


_TABLES = _load()


def regions() -> list[Region]:
    return [Region(r["number"], r["part"], r["left"], r["right"], r["top"], r["bottom"],
                   tuple(r["actions"]), r["picture"]) for r in _TABLES["regions"]]


# (drink, eat): a click on the mouth starts one of the two at random.
DRINK_OR_EAT = tuple(_TABLES["drink_or_eat"])


def pictures() -> dict[int, Picture]:
    return {p["number"]: Picture(p["number"], p["hotspot_x"], p["hotspot_y"], p["name"])
            for p in _TABLES["pointers"]["pictures"]}


def pointer_side() -> int:
    """The width and height of every pointer picture."""
    return _TABLES["pointers"]["side"]


def actions() -> dict[int, Action]:
    return {a["number"]: Action(a["number"], a["name"], a["prefix"], a["frames"],
                                tuple(a["frame_names"]), a["sound_delay_ms"], tuple(a["sounds"]))
            for a in _TABLES["actions"]}


def max_sound_file_bytes() -> int:
    """The largest sound file the pet reads."""
    return _TABLES["sounds"]["max_file_bytes"]


def window() -> Window:
    w = _TABLES["window"]
    return Window(w["caption"], w["width"], w["height"], w["template_width"],
                  w["template_height"], w["stage_width"], w["stage_height"],
                  Place(**w["button"]), Place(**w["label"]))


def blink() -> Blink:
    f = _TABLES["frames"]
    return Blink(tuple(f["blink"]), f["blink_resting_ms"], f["blink_shut_ms"], f["idle_rest_ms"])


def frame_interval() -> float:
    """Seconds between two frames of an action."""
    return _TABLES["frames"]["frame_interval_ms"] / 1000


def folders() -> tuple[str, str]:
    """The folders beside the program: (the frames', the sounds')."""
    return _TABLES["frames"]["animations_folder"], _TABLES["frames"]["sounds_folder"]


def pet_skin() -> int:
    """The skin the pet wears."""
    return _TABLES["skins"]["pet_skin"]


def skin_engine() -> SkinEngine:
    """The engine's library file name, and the run-time error's title and message when the
    library is there but unusable (its first function cannot be found in it)."""
    s = _TABLES["skins"]
    return SkinEngine(s["engine_library"], s["engine_error_title"], s["engine_missing_attach"])


def inside(region: Region, x: int, y: int) -> bool:
    return region.left < x < region.right and region.top < y < region.bottom
