"""The context menu of tibbo.exe under Wine: a right press anywhere on the pet and the
keyboard's Menu key and Shift+F10 open the system's popup menu (a window of class #32768,
read by window_probe.exe beside the pet), once; the cat goes on while it is open, a scene's
frames and the blink alike; a press on the cat while it is open only closes it; and its
items: Keep on top (the window's WS_EX_TOPMOST), Start with the desktop (the Run value in
the prefix's registry), Sound (silence at the sound server) and About (a box the pet window
owns, closed by Enter). The settings the test changes are put back afterwards."""

import functools
import pathlib
import statistics
import subprocess
import time
import unittest

import wine_harness  # first: it puts the Linux tests' harness on the path
import harness  # noqa: E402
import tables  # noqa: E402
from test_body_regions import LABEL_PLATE, ROOM, drag  # noqa: E402  (the Linux tests' own)
from wine_harness import BLINK_FRAMES

REGIONS = tables.regions()
ACTIONS = tables.actions()
CHEST = REGIONS[1]
LABEL_TEXT = (tables.window().label.left + 4,
              tables.window().label.top + tables.window().label.height // 2)
BUTTON = (tables.window().button.left + tables.window().button.width // 2,
          tables.window().button.top + tables.window().button.height // 2)
PROBE = wine_harness.windows_build_dir() / "tests" / "windows" / "window_probe.exe"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
SOUNDS = tables.folders()[1] + "/"
# The menu's items from the top as the keyboard reaches them, separators skipped: Play,
# Sound, Keep on top, Remember where I put it, Start with the desktop, About, Quit.
SOUND, KEEP_ON_TOP, REMEMBER_PLACE, START_WITH_DESKTOP, ABOUT, QUIT = 1, 2, 3, 4, 5, 6


def centre(region):
    return (region.left + region.right) // 2, (region.top + region.bottom) // 2


class Probe:
    """What window_probe.exe reads of the pet's windows now."""

    def __init__(self, run):
        self.run = run
        self.env = dict(run.display.env, **wine_harness.wine_environment())

    def read(self) -> dict:
        told = subprocess.run([wine_harness.WINE_RUN, PROBE, harness.TITLE], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                              check=False)
        output = told.stdout.decode("utf-8", "replace")
        seen = {"menus": [], "dialogs": [], "topmost": False, "gone": told.returncode == 2}
        if told.returncode not in (0, 2):
            raise AssertionError(f"window_probe.exe ended with {told.returncode}: {output}")
        for line in output.splitlines():
            kind, _, rest = line.partition("\t")
            if kind == "pet":
                seen["topmost"] = rest == "1"
            elif kind == "menu":
                seen["menus"].append(tuple(int(n) for n in rest.split()))
            elif kind == "dialog":
                seen["dialogs"].append([rest])
            elif kind == "text" and seen["dialogs"]:
                seen["dialogs"][-1].append(rest)
        return seen

    def wait(self, condition, what: str, timeout: float = 15) -> dict:
        found = harness.wait_until(lambda: (lambda s: s if condition(s) else None)(self.read()),
                                   timeout, interval=0.2)
        if found is None:
            raise AssertionError(f"never {what}: {self.read()}" + self.run.pet.output())
        return found


@functools.cache
def prefix() -> pathlib.Path:
    """The Wine prefix this test runs in (the one ctest gave it)."""
    return wine_harness.wine_prefix()


def settings_files() -> list[pathlib.Path]:
    return list(prefix().glob("drive_c/users/*/AppData/Roaming/Tibbo/settings.ini"))


def reg(*arguments) -> list:
    """Wine's own reg.exe, in the prefix, through the wrapper."""
    return [wine_harness.WINE_RUN, prefix() / "drive_c" / "windows" / "system32" / "reg.exe",
            *arguments]


def run_value(env: dict) -> str | None:
    """The Run value Tibbo, as `reg query` tells it; None when there is none."""
    told = subprocess.run(reg("query", RUN_KEY, "/v", "Tibbo"),
                          env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                          check=False)
    output = told.stdout.decode("utf-8", "replace")
    return output if told.returncode == 0 and "Tibbo" in output else None


class WineMenuTest(unittest.TestCase):
    def setUp(self):
        # The user's settings in the prefix as they were, put back afterwards.
        self.kept = {path: path.read_bytes() for path in settings_files()}

    def tearDown(self):
        for path in settings_files():
            if path not in self.kept:
                path.unlink()
        for path, contents in self.kept.items():
            path.write_bytes(contents)

    def right_click(self, run, x, y):
        left, top = run.window_place()
        run.display.move_pointer(left + x, top + y)
        run.display.xdotool("click", 3)
        return left + x, top + y

    def choose(self, run, probe, position, press=False):
        """Picks the item at `position` (from 0) through the keyboard, in the menu opened by
        the Menu key or (press) a right press on the room."""
        if press:
            self.right_click(run, *ROOM)
        else:
            run.display.key("Menu")
        probe.wait(lambda s: s["menus"], "a menu")
        run.display.xdotool("key", *(["Down"] * (position + 1) + ["Return"]))
        probe.wait(lambda s: not s["menus"], "the menu closed after an item was picked")

    def test_a_right_press_anywhere_opens_the_menu_there_and_the_cat_blinks_on(self):
        with wine_harness.running_wine_pet() as run:
            probe = Probe(run)
            for what, (x, y) in (("the room", ROOM), ("the cat", centre(CHEST)),
                                 ("the label's plate", LABEL_PLATE), ("the label", LABEL_TEXT),
                                 ("the button", BUTTON)):
                with self.subTest(where=what):
                    at = self.right_click(run, x, y)
                    seen = probe.wait(lambda s: len(s["menus"]) == 1, f"one menu on {what}")
                    left, top, _, _ = seen["menus"][0]
                    self.assertLessEqual(abs(left - at[0]) + abs(top - at[1]), 4, seen)
                    # The blink goes on meanwhile: two more shut eyes.
                    opens = run.frames.count(BLINK_FRAMES[1])
                    run.frames.wait_for(
                        lambda events: sum(n == BLINK_FRAMES[1] for _, n in events) >= opens + 2,
                        10, "the blink while the menu is open")
                    self.assertEqual(len(probe.read()["menus"]), 1, "the menu closed meanwhile")
                    run.display.key("Escape")
                    probe.wait(lambda s: not s["menus"], "the menu closed by Esc")
            self.assertTrue(run.still_alive(), run.pet.output())

    def play_scene(self, run, probe, with_menu: bool) -> list[float]:
        """Clicks the part with the longest scene (of one) and returns the gaps between the scene's
        frames (with the menu opened by a right press once its first frame has shown, from
        then on)."""
        region = max((r for r in REGIONS if len(r.action) == 1),
                     key=lambda r: len(ACTIONS[r.action[0]].frame_names))
        action = ACTIONS[region.action[0]]
        seen = len(run.frames.snapshot())
        run.click_in_window(*(n + 1 for n in centre(region)))
        run.frames.wait_for(lambda e: any(n == action.first_frame for _, n in e[seen:]), 10,
                            "the scene's first frame")
        since = time.monotonic()
        if with_menu:
            self.right_click(run, *ROOM)
            since = time.monotonic()  # the menu opens at once: the probe takes a while to tell
            probe.wait(lambda s: s["menus"], "a menu during the scene", timeout=5)
        events = run.frames.wait_for(
            lambda e: any(n == action.last_frame for _, n in e[seen:]), 30,
            "the scene's last frame" + (" with the menu open" if with_menu else ""))
        if with_menu:
            self.assertEqual(len(probe.read()["menus"]), 1, "the menu closed meanwhile")
        times = [t for t, n in events[seen:] if t >= since and not n.startswith(SOUNDS)]
        return [b - a for a, b in zip(times, times[1:])]

    def test_a_scene_plays_on_while_the_menu_is_open(self):
        with wine_harness.running_wine_pet() as run:
            probe = Probe(run)
            without = self.play_scene(run, probe, with_menu=False)
            run.frames.wait_for_next(BLINK_FRAMES[0], 20)  # back to the blink
            during = self.play_scene(run, probe, with_menu=True)
            self.assertGreater(len(during), 5, "too few of the scene's frames came while open")
            # A figure for the record, beside the same scene without the menu: not a limit.
            for what, gaps in (("without the menu", without), ("with the menu open", during)):
                print(f"frame gaps {what}: min {min(gaps) * 1000:.0f} ms, median "
                      f"{statistics.median(gaps) * 1000:.0f} ms, max {max(gaps) * 1000:.0f} ms")
            print(f"median ratio: {statistics.median(during) / statistics.median(without):.3f}")
            run.display.key("Escape")
            probe.wait(lambda s: not s["menus"], "the menu closed by Esc")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_a_press_on_the_cat_while_the_menu_is_open_only_closes_it(self):
        with wine_harness.running_wine_pet() as run:
            probe = Probe(run)
            self.right_click(run, *ROOM)
            probe.wait(lambda s: s["menus"], "a menu")
            seen = len(run.frames.snapshot())
            run.click_in_window(*(n + 1 for n in centre(CHEST)))
            probe.wait(lambda s: not s["menus"], "the menu closed by the press")
            time.sleep(2)
            starts = {ACTIONS[a].first_frame for a in CHEST.action}
            self.assertFalse([n for _, n in run.frames.snapshot()[seen:] if n in starts],
                             "the press that closed the menu started a scene")
            # The next press is the cat's again.
            run.click_in_window(*(n + 1 for n in centre(CHEST)))
            run.frames.wait_for(lambda e: any(n in starts for _, n in e[seen:]), 10,
                                "a scene from the next press")

    def test_the_keyboard_opens_one_menu(self):
        with wine_harness.running_wine_pet() as run:
            probe = Probe(run)
            for keys in ("Menu", "shift+F10"):
                with self.subTest(keys=keys):
                    run.display.key(keys)
                    seen = probe.wait(lambda s: s["menus"], f"a menu after {keys}")
                    self.assertEqual(len(seen["menus"]), 1, seen)
                    run.display.key("Escape")
                    probe.wait(lambda s: not s["menus"], "the menu closed by Esc")
                    time.sleep(1)  # a second request would open another now
                    self.assertEqual(probe.read()["menus"], [], f"{keys} opened a second menu")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_quit_and_a_close_request_while_the_menu_is_open_end_the_pet(self):
        with wine_harness.running_wine_pet() as run:
            self.choose(run, Probe(run), QUIT)
            self.assertEqual(run.pet.wait_exit(15), 0, run.pet.output())
        # The window manager's close while the menu is open: the menu closes first.
        with wine_harness.running_wine_pet() as run:
            probe = Probe(run)
            self.right_click(run, *ROOM)
            probe.wait(lambda s: s["menus"], "a menu")
            run.display.request_close(run.window)
            self.assertEqual(run.pet.wait_exit(15), 0, run.pet.output())

    def test_keep_on_top_start_with_the_desktop_and_about(self):
        with wine_harness.running_wine_pet() as run:
            probe = Probe(run)
            env = probe.env
            was_started = run_value(env)
            try:
                self.assertFalse(probe.read()["topmost"], "kept on top from the start")
                self.choose(run, probe, KEEP_ON_TOP)
                probe.wait(lambda s: s["topmost"], "kept on top")
                self.choose(run, probe, KEEP_ON_TOP)
                probe.wait(lambda s: not s["topmost"], "no longer kept on top")

                # Written and removed again, whichever way the prefix had it.
                for _ in range(2):
                    before = run_value(env)
                    self.choose(run, probe, START_WITH_DESKTOP)
                    after = harness.wait_until(
                        lambda: (lambda v: [v] if (v is None) != (before is None) else None)(
                            run_value(env)), 10, interval=0.5)
                    self.assertIsNotNone(after, f"the Run value stayed as it was: {before}")
                    if after[0] is not None:
                        self.assertIn("tibbo.exe", after[0].lower())
                # A second request brings the open box forward (it has the keyboard now).
                for press in (False, True):
                    self.choose(run, probe, ABOUT, press)
                    seen = probe.wait(lambda s: s["dialogs"], "the About box")
                self.assertEqual(len(seen["dialogs"]), 1, seen)
                texts = seen["dialogs"][0]
                self.assertIn("Tibbo", texts)
                self.assertTrue(any("0." in t or "1." in t for t in texts), texts)  # the version
                self.assertTrue(run.still_alive(), run.pet.output())
                # The cat goes on while the box is open, and Enter closes it.
                opens = run.frames.count(BLINK_FRAMES[1])
                run.frames.wait_for(
                    lambda events: sum(n == BLINK_FRAMES[1] for _, n in events) > opens, 10,
                    "the blink while the About box is open")
                run.display.key("Return")
                probe.wait(lambda s: not s["dialogs"], "the About box closed by Enter")
            finally:
                if was_started is None and run_value(env) is not None:
                    subprocess.run(reg("delete", RUN_KEY, "/v", "Tibbo", "/f"), env=env,
                                   stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                                   check=False)
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_the_place_the_pet_was_put_is_where_it_opens_next(self):
        # The monitors and the move are in the window's own pixels; kept across runs.
        with wine_harness.running_wine_pet() as run:
            centred = run.window_place()
            self.choose(run, Probe(run), REMEMBER_PLACE)
            drag(run, *ROOM, -150, 90)
            put = run.window_place()
            self.assertEqual(put, (centred[0] - 150, centred[1] + 90))
            run.display.key("Escape")
            self.assertEqual(run.pet.wait_exit(15), 0, run.pet.output())
        with wine_harness.running_wine_pet() as run:
            self.assertEqual(run.window_place(), put, "it opened elsewhere")

    def test_sound_off_is_silence(self):
        with harness.SoundServer() as sound, \
                wine_harness.running_wine_pet(env=dict(sound.env)) as run:
            probe = Probe(run)
            self.assertTrue(sound.wait_for_silence(timeout=15), "the sink was never quiet")
            self.choose(run, probe, SOUND)
            time.sleep(0.5)
            clicked = time.monotonic()
            seen = len(run.frames.snapshot())
            run.click_in_window(*(n + 1 for n in centre(CHEST)))
            action = ACTIONS[CHEST.action[0]]
            run.frames.wait_for(lambda e: any(n == action.last_frame for _, n in e[seen:]), 30,
                                "the scene played to its end")
            self.assertIsNone(sound.wait_for_sound(clicked, timeout=2),
                              "the scene was heard with the sound off")
            self.assertTrue(run.still_alive(), run.pet.output())


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
