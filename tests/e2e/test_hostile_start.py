"""Starts from awkward places: a program folder whose real path is longer than the longest
path the system hands out (4,096 characters), started from another folder. The pet still
finds its own folder there, and leaves the folder it was started from alone."""

import contextlib
import os
import pathlib
import tempfile
import unittest

import harness
from harness import BLINK_FRAMES, SKIN_ENGINE, TITLE

PATH_MAX = 4096
LEVELS, NAME_LENGTH = 20, 250  # some 5,000 characters of folders


@contextlib.contextmanager
def folder_deeper_than_path_max():
    """A descriptor of a new folder whose real path is longer than PATH_MAX: made level by
    level relative to the one above, as no path to it can be given whole."""
    with tempfile.TemporaryDirectory(prefix="tibbo-deep-") as top:
        fd = os.open(top, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
        length = len(top)
        try:
            for level in range(LEVELS):
                name = f"{level:02}".ljust(NAME_LENGTH, "d")
                os.mkdir(name, dir_fd=fd)
                inner = os.open(name, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC, dir_fd=fd)
                os.close(fd)
                fd, length = inner, length + 1 + len(name)
            assert length > PATH_MAX, length
            yield fd
        finally:
            os.close(fd)


class HostileStartTest(unittest.TestCase):
    def test_a_program_folder_beyond_the_longest_path_is_still_its_own_folder(self):
        image = harness.skin_engine_image()
        with harness.Display() as display, harness.PetFolder() as folder, \
                tempfile.TemporaryDirectory(prefix="tibbo-start-") as start, \
                folder_deeper_than_path_max() as deep:
            # The copy of the program folder moves down into the deep folder (and back up
            # before it is cleaned up). The pet is started through a descriptor of it that
            # it inherits: a short path to a folder whose own path is too long.
            os.rename(folder.path, "pet", dst_dir_fd=deep)
            try:
                pet_fd = os.open("pet", os.O_PATH | os.O_DIRECTORY | os.O_CLOEXEC, dir_fd=deep)
                try:
                    here = pathlib.Path(f"/proc/self/fd/{pet_fd}")
                    with harness.FrameOpens(here / "animations") as frames, \
                            harness.Pet(None, display, program=here / "tibbo", cwd=start,
                                        pass_fds=(pet_fd,)) as pet:
                        try:
                            display.find_window(TITLE, pid=pet.pid)
                            frames.wait_for_opens(BLINK_FRAMES[0], 2)
                        except AssertionError as failure:
                            raise AssertionError(
                                f"{failure}; the start folder holds {os.listdir(start)}"
                                + pet.output()) from None
                        self.assertEqual((here / SKIN_ENGINE).read_bytes(), image)
                        self.assertEqual(os.listdir(start), [], "written in the start folder")
                        display.key("Escape")
                        self.assertEqual(pet.wait_exit(10), 0, pet.output())
                finally:
                    os.close(pet_fd)
            finally:
                os.rename("pet", folder.path, src_dir_fd=deep)


if __name__ == "__main__":
    harness.stop_on_sigterm()
    unittest.main()
