"""The skin engine's library beside the program: written, hidden, on the first start in a
fresh folder; left alone on later starts; anything else of its name (another library, junk,
a FIFO) replaced by it before it is loaded; and every start without a usable library ends
with the run-time error that names it, exit code 255. And what it is for: the window
dressed in skin 13 with its glass."""

import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

import harness
import tables
from harness import SKIN_ENGINE, STAGE_HEIGHT, TITLE, WINDOW_HEIGHT, WINDOW_WIDTH

_, ERROR_TITLE, ENGINE_ERROR = tables.skin_engine()
PET_SKIN = tables.pet_skin()
NOBODY = 65534


def planted_engine() -> pathlib.Path:
    """A library with the engine's two functions that, once loaded, writes a mark file at
    the path in TIBBO_PLANTED_ENGINE_MARK (tests/fixtures/planted_skin_engine.c)."""
    path = pathlib.Path(os.environ.get("TIBBO_E2E_PLANTED_ENGINE") or
                        harness.build_dir() / "tests" / "libtibbo_planted_skin_engine.so")
    if not path.is_file():
        raise harness.HarnessError(f"no planted library at {path}: build the tests' "
                                   "tibbo_planted_skin_engine, or name it in "
                                   "TIBBO_E2E_PLANTED_ENGINE")
    return path


def dos_attribute(path: pathlib.Path) -> bytes | None:
    try:
        return os.getxattr(path, "user.DOSATTRIB", follow_symlinks=False)
    except OSError:
        return None


def start_and_close(folder, display) -> None:
    """One start that shows the pet's window, then Esc."""
    with harness.Pet(folder, display) as pet:
        try:
            display.find_window(TITLE, pid=pet.pid)
        except AssertionError as failure:
            raise AssertionError(str(failure) + pet.output()) from None
        display.key("Escape")
        assert pet.wait_exit(10) == 0, pet.output()


def strip_below_the_stage(program=None, args=()) -> harness.Picture:
    """The label and the button as the window shows them, the pointer away from them."""
    def prepare(folder):
        if program:
            shutil.copy2(folder.source / program, folder.path / "tibbo")
    with harness.running_pet(prepare=prepare, args=args) as run:
        run.display.move_pointer(2, 2)
        run.stage_while_showing()  # a moment when the window has long been painted
        left, top = run.window_place()
        return run.display.screenshot().crop(left, top + STAGE_HEIGHT, WINDOW_WIDTH,
                                              WINDOW_HEIGHT - STAGE_HEIGHT)


class SkinEngineLibraryTest(unittest.TestCase):
    def test_the_window_wears_skin_13_with_its_glass(self):
        pet = strip_below_the_stage()
        # Another skin, or none, changes nearly all of the strip (measured: 96 %, 97 %); the
        # glass changes the panel behind the label and the button (15 %). A repaint of the
        # same window differs in no pixel.
        others = {
            "without the skin steps": (["plain"], 2),
            f"in skin {PET_SKIN - 1} with its glass": ([str(PET_SKIN - 1)], 2),
            f"in skin {PET_SKIN} without its glass": ([str(PET_SKIN), "noglass"], 20),
        }
        for name, (args, fraction) in others.items():
            with self.subTest(name):
                other = strip_below_the_stage("skin_preview_pet", args)
                self.assertGreater(pet.differing_pixels(other, threshold=24),
                                   pet.width * pet.height // fraction,
                                   f"the pet's window looks as it does {name}")
        same = strip_below_the_stage("skin_preview_pet", [str(PET_SKIN)])
        self.assertTrue(pet.looks_like(same), f"skin {PET_SKIN} with its glass looks different")

    def test_first_start_writes_it_hidden_and_later_starts_leave_it_alone(self):
        image = harness.skin_engine_image()
        with harness.Display() as display, harness.PetFolder() as folder:
            engine = folder.path / SKIN_ENGINE
            self.assertFalse(os.path.lexists(engine), "the folder came with the library")
            before = set(os.listdir(folder.path))
            start_and_close(folder, display)
            self.assertEqual(engine.read_bytes(), image)
            self.assertEqual(dos_attribute(engine), b"0x2")
            self.assertEqual(set(os.listdir(folder.path)), before | {SKIN_ENGINE})

            # The user clears its hidden mark: the next start neither rewrites it nor marks it.
            os.removexattr(engine, "user.DOSATTRIB")
            os.utime(engine, ns=(1_000_000_000_000_000_000, 1_000_000_000_000_000_000))
            written = os.stat(engine)
            start_and_close(folder, display)
            now = os.stat(engine)
            self.assertEqual((now.st_ino, now.st_mtime_ns, now.st_size),
                             (written.st_ino, written.st_mtime_ns, written.st_size))
            self.assertIsNone(dos_attribute(engine))
            self.assertEqual(set(os.listdir(folder.path)), before | {SKIN_ENGINE})

    def test_another_file_of_its_name_is_replaced_before_the_library_is_loaded(self):
        image, planted = harness.skin_engine_image(), planted_engine()
        cases = {
            "a planted library, writable by its group":
                lambda path: (shutil.copyfile(planted, path), path.chmod(0o664)),
            "a junk file": lambda path: path.write_bytes(b"not a library\n" * 100),
            "a FIFO": os.mkfifo,
        }
        with harness.Display() as display:
            mark = display.folder / "planted-library-ran"
            for case, prepare in cases.items():
                with self.subTest(case), harness.PetFolder() as folder:
                    mark.unlink(missing_ok=True)
                    engine = folder.path / SKIN_ENGINE
                    prepare(engine)
                    names = set(os.listdir(folder.path))
                    with harness.Pet(folder, display, env={"TIBBO_PLANTED_ENGINE_MARK": str(mark)},
                                     setpriv=harness.AS_ORDINARY_USER) as pet:
                        try:
                            display.find_window(TITLE, pid=pet.pid)
                        except AssertionError as failure:
                            raise AssertionError(str(failure) + pet.output()) from None
                        display.key("Escape")
                        self.assertEqual(pet.wait_exit(10), 0, pet.output())
                    self.assertFalse(mark.exists(), "the planted library ran")
                    self.assertEqual(engine.read_bytes(), image)
                    self.assertEqual(dos_attribute(engine), b"0x2")
                    self.assertEqual(set(os.listdir(folder.path)), names)

    def test_without_a_usable_library_the_start_ends_with_the_library_error(self):
        image, planted = harness.skin_engine_image(), planted_engine()

        # What cannot be replaced: the folder refuses changes once the file is there.
        def read_only_folder(folder):
            folder.path.chmod(0o555)

        def junk_file(folder):
            (folder.path / SKIN_ENGINE).write_bytes(b"not a library\n" * 100)
            read_only_folder(folder)

        def folder_of_that_name(folder):
            (folder.path / SKIN_ENGINE).mkdir()

        def group_writable_engine(folder):
            (folder.path / SKIN_ENGINE).write_bytes(image)
            (folder.path / SKIN_ENGINE).chmod(0o664)

        def another_users_engine(folder):
            (folder.path / SKIN_ENGINE).write_bytes(image)
            os.chown(folder.path / SKIN_ENGINE, NOBODY, NOBODY)

        def group_writable_planted_library(folder):
            shutil.copyfile(planted, folder.path / SKIN_ENGINE)
            (folder.path / SKIN_ENGINE).chmod(0o664)
            read_only_folder(folder)

        def fifo_of_that_name(folder):
            os.mkfifo(folder.path / SKIN_ENGINE)  # opening it to read waits for a writer
            read_only_folder(folder)

        # The pet runs in its own folder, and the system's search for a library by its bare
        # name looks in the current folder for an empty element of LD_LIBRARY_PATH or ".":
        # the library refused beside the program must not come back in through that search.
        cases = {
            "a folder that cannot be written, without the library": (read_only_folder, ":"),
            "a junk file of that name, in a folder that cannot be written": (junk_file, ":"),
            "a folder of that name": (folder_of_that_name, ":"),
            "the library, writable by its group": (group_writable_engine, ":"),
            "a planted library, writable by its group, unreplaceable, LD_LIBRARY_PATH=.":
                (group_writable_planted_library, "."),
            "a planted library, writable by its group, unreplaceable, "
            "LD_LIBRARY_PATH=/nonexistent:":
                (group_writable_planted_library, "/nonexistent:"),
            "a FIFO of that name, in a folder that cannot be written": (fifo_of_that_name, ":"),
        }
        if os.geteuid() == 0:
            cases["the library, belonging to another user"] = (another_users_engine, ":")
        with harness.Display() as display:
            mark = display.folder / "planted-library-ran"
            for case, (prepare, search) in cases.items():
                with self.subTest(case), harness.PetFolder() as folder:
                    mark.unlink(missing_ok=True)
                    prepare(folder)
                    names = set(os.listdir(folder.path))
                    content = folder.path / SKIN_ENGINE
                    kept = content.read_bytes() if content.is_file() else None
                    env = {"LD_LIBRARY_PATH": search, "TIBBO_PLANTED_ENGINE_MARK": str(mark)}
                    with harness.Pet(folder, display, env=env,
                                     setpriv=harness.AS_ORDINARY_USER) as pet:
                        try:
                            box = display.find_window((ERROR_TITLE, TITLE), pid=pet.pid)
                        except AssertionError as failure:
                            raise AssertionError(str(failure) + pet.output()) from None
                        self.assertEqual(display.window_name(box), ERROR_TITLE,
                                         "the pet started with a refused library"
                                         + (" (the planted one ran)" if mark.exists() else "")
                                         + pet.output())
                        self.assertNotIn(TITLE, [display.window_name(w)
                                                 for w in display.windows_of(pet.pid)])
                        display.xdotool("windowactivate", "--sync", box)
                        display.key("Return")
                        self.assertEqual(pet.wait_exit(10), 255, pet.output())
                    self.assertFalse(mark.exists(), "the planted library ran")
                    self.assertIn(ENGINE_ERROR, pet.stderr())
                    self.assertEqual(pet.stderr().count(ENGINE_ERROR), 1, pet.output())
                    self.assertEqual(set(os.listdir(folder.path)), names)
                    if kept is not None:
                        self.assertEqual(content.read_bytes(), kept)
                    folder.path.chmod(0o755)

    def test_an_install_that_users_cannot_write_starts_with_its_own_library(self):
        cmake = os.environ.get("TIBBO_CMAKE") or shutil.which("cmake")
        with tempfile.TemporaryDirectory(prefix="tibbo-install-") as prefix, \
                harness.Display() as display:
            subprocess.run([cmake, "--install", str(harness.build_dir()), "--prefix", prefix],
                           check=True, capture_output=True)
            program = pathlib.Path(prefix, "lib", "tibbo")
            self.assertEqual((program / SKIN_ENGINE).read_bytes(), harness.skin_engine_image())
            for path in [program, *program.rglob("*")]:
                if not path.is_symlink():
                    path.chmod(path.stat().st_mode & ~0o222)
            names = set(os.listdir(program))

            class Installed:
                path = program

            start = harness.Pet(Installed, display, setpriv=harness.AS_ORDINARY_USER)
            with start as pet:
                try:
                    display.find_window(TITLE, pid=pet.pid)
                except AssertionError as failure:
                    raise AssertionError(str(failure) + pet.output()) from None
                display.key("Escape")
                self.assertEqual(pet.wait_exit(10), 0, pet.output())
            self.assertEqual(set(os.listdir(program)), names)
            for path in [program, *program.rglob("*")]:
                path.chmod(path.stat().st_mode | 0o200)


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
