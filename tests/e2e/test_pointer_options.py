#!/usr/bin/env python3
"""Whole-program scenario: the pointer options of a profile reach Windows on
Apply. The prefix's own pointer speed is 10, the default of a new profile, so
the profile here asks for another one."""

import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import MAIN_TITLE, PROFILE_SIZE, ScenarioTest, wait_for  # noqa: E402

POINTER_SPEED_OFFSET = 22572


class PointerOptionsTest(ScenarioTest):
    def test_apply_sets_the_profiles_pointer_speed(self):
        # The first start makes profile 1 and the profile table; the profile's
        # pointer speed is then changed while the program is not running.
        self.start_plugged()
        profile = self.app.profile(1)
        wait_for(lambda: profile.exists() and profile.stat().st_size == PROFILE_SIZE, what="profile 1")
        self.wine.kill_all()
        data = bytearray(profile.read_bytes())
        data[POINTER_SPEED_OFFSET:POINTER_SPEED_OFFSET + 4] = struct.pack("<I", 17)
        profile.write_bytes(bytes(data))
        self.assertEqual(self.wine.mouse_speed(), 10)

        self.start_plugged()
        self.apply()
        self.assertEqual(self.wine.mouse_speed(), 17)
        self.assertEqual(self.app.profile(1).read_bytes()[POINTER_SPEED_OFFSET], 17)
        self.assertEqual(sum(1 for x in self.wine.windows() if x["title"] == MAIN_TITLE), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
