#!/usr/bin/env python3
"""Whole-program scenario: the pointer options of a profile reach Windows on
Apply. The prefix's own pointer speed is 10, the default of a new profile, so
the profile here asks for another one."""

import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402
import test_program as program  # noqa: E402  (its virtual screen and Wine session, not its tests)
from harness import MAIN_TITLE, REG_KEY, wait_for  # noqa: E402

POINTER_SPEED_OFFSET = 22572

setUpModule = program.setUpModule
tearDownModule = program.tearDownModule


class PointerOptionsTest(unittest.TestCase):
    def setUp(self):
        program.wine.kill_all()
        program.wine.reg_delete(REG_KEY)
        self.dir = program.OUT / self._testMethodName
        self.app = harness.Installation(program.wine, self.dir / "Q7T Mouse").lay_out()

    def tearDown(self):
        program.screen.screenshot(self.dir / "last-screen.png")
        program.wine.kill_all()

    def test_apply_sets_the_profiles_pointer_speed(self):
        # The first start makes profile 1 and the profile table; the profile's
        # pointer speed is then changed while the program is not running.
        self.app.start_mouse()
        self.app.start_program()
        self.app.main_window()
        profile = self.app.profile(1)
        wait_for(lambda: profile.exists() and profile.stat().st_size == 22589, what="profile 1")
        program.wine.kill_all()
        data = bytearray(profile.read_bytes())
        data[POINTER_SPEED_OFFSET:POINTER_SPEED_OFFSET + 4] = struct.pack("<I", 17)
        profile.write_bytes(bytes(data))
        self.assertEqual(program.wine.mouse_speed(), 10)

        self.app.start_mouse()
        self.app.start_program()
        w = self.app.main_window()
        before = len(self.app.log_lines())
        program.screen.click(w["x"] + 760, w["y"] + 524)  # Apply
        self.app.wait_write_done(before)
        self.assertEqual(program.wine.mouse_speed(), 17)
        self.assertEqual(self.app.profile(1).read_bytes()[POINTER_SPEED_OFFSET], 17)
        self.assertEqual(sum(1 for x in program.wine.windows() if x["title"] == MAIN_TITLE), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
