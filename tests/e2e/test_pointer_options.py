#!/usr/bin/env python3
"""Whole-program scenario: the pointer options of a profile reach Windows on
Apply. The prefix's own pointer speed is 10, the default of a new profile, so
the profile here asks for another one."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (MAIN_TITLE, PROFILE_SIZE, ScenarioTest, profile_text, wait_for,  # noqa: E402
                     write_profile_text)


class PointerOptionsTest(ScenarioTest):
    def test_apply_sets_the_profiles_pointer_speed(self):
        # The first start makes profile 1 and the profile table; the profile's
        # pointer speed is then changed in its text while the program is not running.
        self.start_plugged()
        profile = self.app.profile(1)
        wait_for(lambda: profile.exists() and profile.stat().st_size == PROFILE_SIZE, what="profile 1")
        self.wine.kill_all()
        text = profile_text(profile)
        self.assertIn("\npointer-speed 10\n", text)
        write_profile_text(profile, text.replace("\npointer-speed 10\n", "\npointer-speed 17\n"))
        self.assertEqual(self.wine.mouse_speed(), 10)

        self.start_plugged()
        self.apply()
        self.assertEqual(self.wine.mouse_speed(), 17)
        self.assertIn("\npointer-speed 17\n", profile_text(self.app.profile(1)))
        self.assertEqual(sum(1 for x in self.wine.windows() if x["title"] == MAIN_TITLE), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
