"""Damaged or protected profile files, and a mouse whose driver dies in the
middle of a write, under Wine against the virtual mouse: whatever the Profile
folder holds, Apply never unbinds the mouse and the user's settings are never
lost, and a mouse that comes back is reached again. Screenshots are kept under
build/e2e/."""

import os
import signal
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (APPLY, INFO_TITLE, MAIN_TITLE, NAME_BOX, PROFILE_SIZE, REG_KEY, ScenarioTest,  # noqa: E402
                     centre, profile_name, wait_for)

SETTINGS_SIZE = 22588
INFO_OK = (240, 127, 306, 159)  # the information dialog's OK button (dialog pixels)
MAGIC = bytes.fromhex("BABA8080")
# The default button table as the mouse holds it: left, right, middle click,
# the fixed slot 3, forward and back, then the wheel in slots 14 and 15.
DEFAULT_SLOTS = {0: 0x00F00001, 1: 0x00F10001, 2: 0x00F20001, 3: 0x00030007, 4: 0x00F40001, 5: 0x00F30001,
                 14: 0x00010004, 15: 0x00020004}


def name_of(settings):
    """The profile name in a settings record, read as the profile file it
    makes with its trailing byte."""
    with tempfile.TemporaryDirectory() as folder:
        profile = Path(folder) / "Profile1.cfg"
        profile.write_bytes(settings + bytes(PROFILE_SIZE - SETTINGS_SIZE))
        return profile_name(profile)


class ReliabilityTest(ScenarioTest):
    def setUp(self):
        super().setUp()
        self.profiles = self.app.folder / "Profile"

    def dismiss_info(self):
        self.screen.key("Return")
        self.wine.gone("Info")

    def apply_past_message(self):
        """Clicks Apply; the save shows its message box, which is closed; then
        waits until the write is over."""
        before = len(self.app.log_lines())
        self.click(*APPLY)
        self.wine.shown("Info")  # the save's message
        self.shot("save-message", (0, 0, 1280, 1024))
        self.dismiss_info()
        self.app.wait_write_done(before)

    def assert_mouse_holds_defaults(self):
        state = self.app.mouse_state()
        slots = [int(slot, 16) for slot in state["buttons"]]
        self.assertEqual(slots, [DEFAULT_SLOTS.get(i, 0) for i in range(16)])
        self.assertTrue(state["dpi"].lower().startswith("02040880"), state["dpi"])
        self.assertEqual(state["interval"], 1)
        self.assertEqual(state["lift"], 128)
        self.assertEqual(self.wine.mouse_speed(), 10)

    def assert_default_profile(self, path):
        data = path.read_bytes()
        self.assertEqual(len(data), PROFILE_SIZE)
        self.assertEqual(data[:4], MAGIC)

    # Fault 1: the Profile folder cannot be created.
    def test_profile_folder_that_cannot_be_created_applies_the_defaults(self):
        self.profiles.write_bytes(b"not a folder")
        self.start_plugged()
        self.apply_past_message()  # the profile file cannot be opened or created
        self.assert_mouse_holds_defaults()
        self.assertEqual(self.profiles.read_bytes(), b"not a folder")

    # Fault 2: a profile cut short with the right magic is not a profile.
    def test_profile_cut_short_is_kept_and_replaced_with_defaults(self):
        self.profiles.mkdir()
        cut = MAGIC + bytes(range(96))
        self.app.profile(1).write_bytes(cut)
        self.app.start_mouse()
        self.app.start_program()
        self.wine.shown("Info")  # the invalid-profile message
        self.shot("invalid-profile", (0, 0, 1280, 1024))
        self.dismiss_info()
        self.w = self.app.main_window()
        self.assertEqual((self.profiles / "Profile1.cfg.bad").read_bytes(), cut)
        self.assert_default_profile(self.app.profile(1))
        self.apply()
        self.assert_mouse_holds_defaults()
        self.assert_default_profile(self.app.profile(1))

    # Fault 3: a damaged profile is kept beside its replacement.
    def test_profile_with_a_wrong_magic_is_kept_as_bad(self):
        self.profiles.mkdir()
        damaged = bytes([0x5A]) * PROFILE_SIZE
        self.app.profile(1).write_bytes(damaged)
        (self.profiles / "Profile1.cfg.bad").write_bytes(b"an older copy")
        self.app.start_mouse()
        self.app.start_program()
        self.wine.shown("Info")  # the invalid-profile message
        self.dismiss_info()
        self.w = self.app.main_window()
        # An earlier copy is never replaced: this one takes the next free name.
        self.assertEqual((self.profiles / "Profile1.cfg.bad").read_bytes(), b"an older copy")
        self.assertEqual((self.profiles / "Profile1.cfg.bad.1").read_bytes(), damaged)
        self.apply()
        self.assert_mouse_holds_defaults()
        self.assert_default_profile(self.app.profile(1))

    # Fault 4: a change to a Profile1.cfg that cannot be written survives a
    # restart. Wine runs as root here, for whom a read-only file is writable;
    # a folder in the file's place is denied as a protected file is.
    def test_profile_one_that_cannot_be_written_keeps_its_change_across_a_restart(self):
        self.app.profile(1).mkdir(parents=True)
        self.start_plugged()
        self.click(*NAME_BOX)
        self.screen.key("ctrl+a")
        self.screen.type_text("Kept")
        self.apply()  # no message: the save went to the registry
        stored = self.wine.reg_binary(REG_KEY, "DefaultSetting")
        self.assertIsNotNone(stored)
        self.assertEqual(len(stored), SETTINGS_SIZE)
        self.assertEqual(stored[:4], MAGIC)
        self.assertEqual(name_of(stored), "Kept")
        self.assert_mouse_holds_defaults()

        self.wine.kill_all()
        self.start_plugged()
        self.apply()  # saves what start-up loaded: profile 1 from the registry
        self.assertEqual(name_of(self.wine.reg_binary(REG_KEY, "DefaultSetting")), "Kept")
        self.assertTrue(self.app.profile(1).is_dir())
        self.assert_mouse_holds_defaults()
        self.shot("after-restart")
        self.assertEqual(sum(1 for x in self.wine.windows() if x["title"] == MAIN_TITLE), 1)

    def mouse_process(self):
        """The Linux process id of this installation's running virtual mouse
        (the device, not one of its commands), or None. Wine keeps the path
        the program was started with as the process's command line."""
        device = str(self.app.folder / "VirtualMouse.exe")
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                words = (entry / "cmdline").read_bytes().decode(errors="replace").split("\0")
            except OSError:
                continue  # ended meanwhile
            if words[0] == device and not any(words[1:]):
                return int(entry.name)
        return None

    def requests(self, lines):
        """The settings and data requests among log lines, with their payloads."""
        return [(l[2], l[3]) for l in lines if len(l) > 3 and l[2] in ("setting", "data")]

    # Fault 5: the mouse's driver dies in the middle of an Apply and comes back.
    def test_apply_after_the_driver_died_in_the_middle_of_one_sends_everything(self):
        macro = "down A\npause 20\nup A\nend\n"
        fixture = self.fixture({1: "q7t-profile 1\nbutton upper side: macro \"One\"\n"
                                   "button lower side: macro \"Two\"\n\n"
                                   f"macro \"One\"\nid 00000051\n{macro}\nmacro \"Two\"\nid 00000052\n{macro}"})
        self.start_with_table(fixture)
        whole = self.requests(self.bind_and_apply(fixture))
        self.assertEqual(len(whole), 2 * 17 + 9, "two macros, each announced and sent in 16 chunks, then the rest")
        held = self.app.mouse_state()

        # Killed, as a crash ends it, once 18 requests of the next Apply reached it.
        before = len(self.app.log_lines())
        self.click(*APPLY)
        wait_for(lambda: len(self.requests(self.app.log_lines()[before:])) >= 18, interval=0.01,
                 what="18 requests of the Apply")
        os.kill(self.mouse_process(), signal.SIGKILL)
        wait_for(lambda: self.mouse_process() is None, what="the virtual mouse to end")
        info = self.wine.shown(INFO_TITLE)  # the mouse is not connected
        self.shot("not-connected", info)
        self.click_in(info, *centre(INFO_OK))
        self.wine.gone(INFO_TITLE)
        self.assertLess(len(self.requests(self.app.log_lines()[before:])), len(whole), "the Apply was cut short")

        self.app.start_mouse()
        self.assertFalse(self.app.mouse_state()["registered"], "a new mouse, which holds nothing yet")
        lines = self.apply()
        self.assertEqual([l[2] for l in lines[:3]], ["option", "register", "enable"])
        self.assertEqual(self.requests(lines), whole)
        self.assertEqual(self.app.mouse_state(), held)


if __name__ == "__main__":
    unittest.main(verbosity=2)
