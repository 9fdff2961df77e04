"""The pet's context menu and the settings it keeps, in the running pet: a right press
anywhere on the pet opens the menu at the pointer, a left press while it is open only closes
it, and the pet goes on behind it; its items worked from the keyboard (Play, Sound, Keep on
top, Remember where I put it, Start with the desktop, About, Quit); the place kept across
runs, and forgotten on a screen it no longer fits; a damaged settings file; and, under a
window manager that does not focus new windows, a pet that starts without a click."""

import pathlib
import tempfile
import time
import unittest

import harness
import tables
from test_body_regions import LABEL_PLATE, ROOM, drag

REGIONS = tables.regions()
ACTIONS = tables.actions()
CHEST = REGIONS[1]
CYMBAL = 3  # the chest's action
SOUNDS = tables.folders()[1] + "/"

# The menu's top level as the keyboard walks it (Down skips the separators); Play's parts
# follow the regions' numbers.
PLAY, SOUND, KEEP_ON_TOP, REMEMBER, START_WITH_DESKTOP, ABOUT, QUIT = range(7)


def centre(region):
    return (region.left + region.right) // 2 + 1, (region.top + region.bottom) // 2 + 1


def popups(display) -> list[dict]:
    return display.popups()


def wait_for_menus(display, count: int, what: str, at_least: bool = False) -> None:
    def shown():
        open_now = len(popups(display))
        return open_now >= count if at_least else open_now == count
    if harness.wait_until(shown, timeout=10, interval=0.1) is None:
        raise AssertionError(f"{what}: {len(popups(display))} menus open, not {count}")


def wait_for_menu_at(display, x: int, y: int, what: str) -> dict:
    """The one menu open, once it has a corner at (x, y): the toolkit puts it below and right
    of the pointer, flipped where the screen's edge leaves no room."""
    def at_the_point():
        menus = popups(display)
        if len(menus) != 1:
            return None
        menu = menus[0]
        corners_x = (menu["x"], menu["x"] + menu["width"])
        corners_y = (menu["y"], menu["y"] + menu["height"])
        near = any(abs(cx - x) <= 2 for cx in corners_x) and any(abs(cy - y) <= 2 for cy in corners_y)
        return menu if near else None
    menu = harness.wait_until(at_the_point, timeout=10, interval=0.1)
    if menu is None:
        raise AssertionError(f"{what}: no menu at ({x}, {y}), but {popups(display)}")
    return menu


def choose(run, item: int, part: int | None = None, right_press: bool = False) -> None:
    """Picks an item of the menu with the keyboard: the Menu key (which selects the first
    item), Down to the item, and Enter; for Play, Right into its parts, Down to the region
    numbered `part`. With `right_press` the menu is opened by a right press on the stage's
    room instead, with nothing selected."""
    if right_press:
        left, top = run.window_place()
        run.display.move_pointer(left + ROOM[0], top + ROOM[1])
        run.display.xdotool("click", 3)
        wait_for_menus(run.display, 1, "after a right press")
    else:
        # Play, selected, opens its parts after a moment: one menu or two.
        run.display.key("Menu")
        wait_for_menus(run.display, 1, "after the Menu key", at_least=True)
    keys = ["Down"] * (item + (1 if right_press else 0))
    if part is not None:
        keys += ["Right"] + ["Down"] * (part - 1)
    for key in keys + ["Return"]:
        run.display.key(key)
    wait_for_menus(run.display, 0, "after Enter")


def scenes_since(run, seen: int) -> list[str]:
    return [n for _, n in run.frames.snapshot()[seen:] if n not in harness.BLINK_FRAMES]


def settings_file(config: pathlib.Path) -> pathlib.Path:
    return config / "tibbo" / "settings.ini"


class Menu(unittest.TestCase):
    def test_a_right_press_anywhere_opens_the_menu_at_the_pointer_and_the_pet_goes_on(self):
        button = harness.BUTTON
        places = {"the room": ROOM, "the chest": centre(CHEST), "the label": LABEL_PLATE,
                  "the band above the button": (button[0] + button[2] // 2, button[1] - 4)}
        with harness.running_pet() as run:
            left, top = run.window_place()
            seen = len(run.frames.snapshot())
            for what, (x, y) in places.items():
                with self.subTest(place=what):
                    run.display.move_pointer(left + x, top + y)
                    run.display.xdotool("click", 3)
                    wait_for_menu_at(run.display, left + x, top + y, f"a right press on {what}")
                    run.display.key("Escape")  # the menu's, not the pet's
                    wait_for_menus(run.display, 0, "after Esc")
            self.assertEqual(scenes_since(run, seen), [], "a right press started a scene")

            # While the menu is open the cat blinks on; a left press on its chest closes the
            # menu and does nothing else; the next one plays the cymbal.
            run.display.move_pointer(left + ROOM[0], top + ROOM[1])
            run.display.xdotool("click", 3)
            wait_for_menu_at(run.display, left + ROOM[0], top + ROOM[1], "a right press on the room")
            run.frames.wait_for_next(harness.BLINK_FRAMES[0], timeout=10)
            self.assertEqual(len(popups(run.display)), 1, "the menu closed by itself")
            seen = len(run.frames.snapshot())
            run.click_in_window(*centre(CHEST))
            wait_for_menus(run.display, 0, "after a left press outside the menu")
            run.frames.wait_for_next(harness.BLINK_FRAMES[0], timeout=10)
            self.assertEqual(scenes_since(run, seen), [], "the press that closed the menu played")
            run.click_in_window(*centre(CHEST))
            run.frames.wait_for_opens(ACTIONS[CYMBAL].first_frame, 1)
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_keep_on_top_sets_and_clears_the_window_managers_state_and_is_kept(self):
        with tempfile.TemporaryDirectory(prefix="tibbo-config-") as config:
            with harness.running_pet(env={"XDG_CONFIG_HOME": config}) as run:
                self.assertNotIn("ABOVE", run.display.property(run.window, "_NET_WM_STATE") or "")
                choose(run, KEEP_ON_TOP)
                self.assertTrue(harness.wait_until(
                    lambda: "_NET_WM_STATE_ABOVE" in (run.display.property(run.window, "_NET_WM_STATE") or ""),
                    timeout=5), "not kept on top")
                run.display.key("Escape")
                self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())
            with harness.running_pet(env={"XDG_CONFIG_HOME": config}) as run:
                self.assertIn("_NET_WM_STATE_ABOVE", run.display.property(run.window, "_NET_WM_STATE") or "",
                              "not on top at the next start")
                choose(run, KEEP_ON_TOP)
                self.assertTrue(harness.wait_until(
                    lambda: "ABOVE" not in (run.display.property(run.window, "_NET_WM_STATE") or ""),
                    timeout=5), "still kept on top")
                self.assertTrue(run.still_alive(), run.pet.output())

    def test_the_place_is_remembered_and_forgotten_on_a_screen_it_is_off(self):
        with tempfile.TemporaryDirectory(prefix="tibbo-config-") as config:
            env = {"XDG_CONFIG_HOME": config}
            with harness.running_pet(env=env) as run:
                choose(run, REMEMBER)
                left, top = run.window_place()
                drag(run, *LABEL_PLATE, 250, -60)
                put = run.window_place()
                self.assertEqual(put, (left + 250, top - 60), "the drag did not move the window")
                # Kept once the window manager's move has ended, without anything else.
                self.assertTrue(harness.wait_until(
                    lambda: settings_file(pathlib.Path(config)).is_file()
                    and str(put[0]) in settings_file(pathlib.Path(config)).read_text(), timeout=5),
                    "the place was not kept")
                run.display.key("Escape")
                self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())
            with harness.running_pet(env=env) as run:
                self.assertEqual(run.window_place(), put, "not where it was put")
            # A screen where the place is off every monitor (the test's X server cannot shrink
            # its screen while it runs: a smaller one stands for it): centred.
            with harness.running_pet(env=env, screen=(800, 600)) as run:
                centred = ((800 - harness.TEMPLATE_WIDTH) // 2, (600 - harness.WINDOW_HEIGHT) // 2)
                self.assertEqual(run.window_place(), centred)
                self.assertTrue(run.still_alive(), run.pet.output())

    def test_start_with_the_desktop_writes_the_autostart_entry_and_takes_it_away(self):
        with harness.running_pet() as run:
            entry = pathlib.Path(run.display.env["XDG_CONFIG_HOME"]) / "autostart" / "tibbo.desktop"
            self.assertFalse(entry.exists())
            choose(run, START_WITH_DESKTOP)
            self.assertTrue(harness.wait_until(entry.is_file, timeout=5), "no entry written")
            exec_lines = [line for line in entry.read_text().splitlines() if line.startswith("Exec=")]
            self.assertEqual(exec_lines, [f"Exec={run.folder.path / 'tibbo'}"])
            choose(run, START_WITH_DESKTOP)
            self.assertTrue(harness.wait_until(lambda: not entry.exists(), timeout=5),
                            "the entry is still there")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_play_chest_from_the_keyboard_plays_the_cymbal_heard_only_with_the_sound_on(self):
        cymbal = ACTIONS[CYMBAL]
        with harness.SoundServer() as server, harness.running_pet(env=server.env) as run:
            for sound in (True, False):
                with self.subTest(sound=sound):
                    self.assertTrue(server.wait_for_silence(), "the server never fell silent")
                    seen = len(run.frames.snapshot())
                    started = time.monotonic()
                    choose(run, PLAY, part=CHEST.number)
                    run.frames.wait_for_opens(cymbal.first_frame, 1 if sound else 2)
                    # The menu opened over the scene does not hold it up.
                    left, top = run.window_place()
                    run.display.move_pointer(left + ROOM[0], top + ROOM[1])
                    run.display.xdotool("click", 3)
                    wait_for_menus(run.display, 1, "a right press during the cymbal")
                    events = run.frames.wait_for(
                        lambda evs: any(n == cymbal.last_frame for _, n in evs[seen:]), 15,
                        "the cymbal's last frame")
                    ended = next(t for t, n in events[seen:] if n == cymbal.last_frame)
                    run.display.key("Escape")
                    wait_for_menus(run.display, 0, "after Esc")
                    heard = server.first_sound_after(started)
                    if sound:
                        self.assertIsNotNone(heard, "the cymbal was not heard")
                        self.assertLess(heard, ended)
                        choose(run, SOUND)  # off for the next round
                    else:
                        self.assertTrue(heard is None or heard > ended,
                                        f"heard {(heard or 0) - started:.2f} s in with the sound off")
            self.assertTrue(run.still_alive(), run.pet.output())

    def test_about_opens_one_box_over_the_pet_and_quit_ends_it(self):
        with harness.running_pet() as run:
            choose(run, ABOUT)
            box = run.display.find_window("About Tibbo")
            owner = run.display.run(["xprop", "-id", box, "WM_TRANSIENT_FOR"]).stdout
            self.assertEqual(int(owner.split("#")[-1], 16), run.window, owner)
            # While it is open (and has the keyboard): the same box, brought forward.
            choose(run, ABOUT, right_press=True)
            time.sleep(0.5)
            boxes = [w for w in run.display.windows_of(run.pet.pid)
                     if run.display.window_name(w) == "About Tibbo"
                     and run.display.window_info(w).get("map_state") == "IsViewable"]
            self.assertEqual(boxes, [box])
            seen = len(run.frames.snapshot())
            run.frames.wait_for_next(harness.BLINK_FRAMES[0], timeout=10)  # the cat goes on
            self.assertEqual(scenes_since(run, seen), [])
            choose(run, QUIT, right_press=True)
            self.assertEqual(run.pet.wait_exit(10), 0, run.pet.output())

    def test_a_damaged_settings_file_starts_the_pet_with_the_defaults_and_one_line(self):
        with tempfile.TemporaryDirectory(prefix="tibbo-config-") as config:
            damaged = settings_file(pathlib.Path(config))
            damaged.parent.mkdir(parents=True)
            damaged.write_bytes(b"[Pet]\nsound=loud\nkeepOnTop=\xff\xfe\n\0\0\0")
            with harness.running_pet(env={"XDG_CONFIG_HOME": config}) as run:
                centred = ((1024 - harness.TEMPLATE_WIDTH) // 2, (768 - harness.WINDOW_HEIGHT) // 2)
                self.assertEqual(run.window_place(), centred)
                self.assertNotIn("ABOVE", run.display.property(run.window, "_NET_WM_STATE") or "")
                lines = run.pet.stderr().splitlines()
                self.assertEqual(len(lines), 1, run.pet.output())
                self.assertTrue(run.still_alive(), run.pet.output())


class WithoutTheFocus(unittest.TestCase):
    def test_a_pet_the_window_manager_does_not_focus_starts_blinking_without_a_click(self):
        # running_pet waits for the blink to have begun.
        with harness.running_pet(window_manager="fluxbox") as run:
            focused = run.display.run(["xdotool", "getwindowfocus"], check=False).stdout.strip()
            self.assertNotEqual(focused, str(run.window), "the window manager focused the pet")
            self.assertTrue(run.still_alive(), run.pet.output())


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
