"""The log-on launcher (Start.exe) under Wine against the virtual mouse: without
the mouse it starts nothing and shows nothing, only waits on its hidden
window; plugging the mouse in starts the program, which enables the mouse
once its driver takes it, and ends the launcher. A
second launcher meanwhile ends at once. Screenshots are kept under build/e2e/."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import INFO_TITLE, MAIN_TITLE, ScenarioTest, wait_for  # noqa: E402

LAUNCHER_CLASS = "Q7TMouseLauncherWindow"  # its message-only window (kLauncherWindowClass)


class LauncherTest(ScenarioTest):
    out = "launcher"

    def assert_nothing_shown(self):
        titles = [w["title"] for w in self.wine.windows()]
        self.assertNotIn(MAIN_TITLE, titles)
        self.assertNotIn(INFO_TITLE, titles)
        self.assertIsNone(self.wine.window(MAIN_TITLE))
        self.assertIsNone(self.wine.window(INFO_TITLE))

    def test_without_the_mouse_it_waits_quietly_and_plugging_in_starts_the_program(self):
        self.app.start_mouse(plugged=False)
        launcher = self.app.start_program("Start.exe")
        # The window exists only once the launcher found no mouse: it is waiting.
        wait_for(lambda: self.wine.message_window(LAUNCHER_CLASS) or launcher.poll() is not None,
                 timeout=30, what="the launcher's waiting window")
        self.assertIsNone(launcher.poll(), "the launcher ended instead of waiting")
        self.assertIsNotNone(self.wine.message_window(LAUNCHER_CLASS))
        self.assert_nothing_shown()
        self.shot("waiting", (0, 0, 1280, 1024))

        second = self.app.start_program("Start.exe")
        self.assertEqual(second.wait(30), 0)
        self.assertIsNone(launcher.poll())
        self.assert_nothing_shown()

        before = len(self.app.log_lines())
        plugged = self.app.mouse("plug")
        self.assertEqual(plugged.returncode, 0, plugged.stderr)
        self.assertIn("1 window(s) told", plugged.stdout)
        self.w = self.app.main_window()
        # The program starts while the driver still refuses the mouse just
        # plugged in, and keeps trying until the mouse is registered and enabled.
        wait_for(lambda: {"register", "enable"} <= set(self.app.commands(before)),
                 timeout=30, what="register and enable from the program the launcher started")
        self.assertEqual(launcher.wait(30), 0)
        self.assertIsNone(self.wine.message_window(LAUNCHER_CLASS))
        self.assertEqual(sum(1 for w in self.wine.windows() if w["title"] == MAIN_TITLE), 1)
        self.shot("started-on-plug", (0, 0, 1280, 1024))

    def test_with_the_mouse_it_starts_the_program_at_once_and_ends(self):
        self.app.start_mouse()
        launcher = self.app.start_program("Start.exe")
        self.assertEqual(launcher.wait(30), 0)
        self.w = self.app.main_window()
        self.assertIsNone(self.wine.message_window(LAUNCHER_CLASS))


if __name__ == "__main__":
    unittest.main(verbosity=2)
