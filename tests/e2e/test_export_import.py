"""Profiles and macros that travel, under Wine against the virtual mouse: a
profile exported from its tab's right-click menu and imported into another
tab gives the mouse the same settings and macro, and a macro pasted as text
on the macro page reaches the mouse's macro slot as q7tctl encodes it.
Screenshots are kept under build/e2e/."""

import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (ENTRY_SIZE, INFO_TITLE, MACRO_KEY, MAIN_TITLE, MENU_CLASS, PROBE, PROFILE_SIZE,  # noqa: E402
                     REG_KEY, ScenarioTest, encoded_macro, macro_record, wait_for, windows_path)

PROFILE_TAB = {1: (140, 452), 3: (372, 452)}
TAB_BUTTONS = (62, 71)
TAB_MACROS = (209, 71)
MACRO_PAGE_TOP = 93
EVENT_LIST = (288, 44, 497, 288)  # page pixels
MENU_ITEM_HEIGHT = 22
INFO_OK = (211, 143)  # the OK of a question with OK and Cancel (dialog pixels)
MACRO_IDS_OFFSET = 1572  # in a profile table entry
PAUSE_PROMPT_TITLE = "Set every pause to…"

# Profile 1 as the user set it up, binding a macro to the upper side button.
PROFILE_TEXT = """q7t-profile 1
name "Traveller"
button right: keys Ctrl + Shift + C
button upper side: macro "Burst"
button wheel up: Volume up
dpi 500 1500 3000
report-rate 500
lift-height 130
lighting Breathing
lighting-speed 4
colour preset
preset-colour #FA0500 swatch 3

macro "Burst"
id 0000002a
repeat 2
down A
pause 11
up A
end
"""

# What the user pastes on the macro page: a key held while two others are
# typed, and one key pressed and never released.
PASTED_TEXT = """down L_Shift
pause 30
down B
pause 12
up B
up L_Shift
pause 50
down C
"""


class ExportImportTest(ScenarioTest):
    out = "export-import"

    def setUp(self):
        super().setUp()
        # Profile 1 and its macro as a previous session left them, made from
        # the text by q7tctl: the profile file, the macro record, the table.
        made = self.fixture({1: PROFILE_TEXT})
        (self.app.folder / "Profile").mkdir(exist_ok=True)
        self.app.profile(1).write_bytes(made.profile(1).read_bytes())
        self.burst = made.macros()[0x2A]
        self.wine.reg_add_binary(MACRO_KEY + r"\0000002a", None, self.burst)
        self.wine.reg_add_binary(REG_KEY, "ConfigInfo", made.table())

    # Driving the window.
    def right_click(self, x, y):
        self.screen.click(self.w["x"] + x, self.w["y"] + y, button=3)

    def choose(self, item):
        """Clicks item `item` (1 first) of the menu just opened."""
        menu = wait_for(lambda: (lambda m: m if m and m["visible"] else None)(self.wine.window_of_class(MENU_CLASS)),
                        timeout=15, what="the right-click menu")
        self.shot("menu", menu)
        self.screen.click(menu["x"] + menu["width"] // 2,
                          menu["y"] + 3 + MENU_ITEM_HEIGHT * (item - 1) + MENU_ITEM_HEIGHT // 2)
        wait_for(lambda: not (self.wine.window_of_class(MENU_CLASS) or {}).get("visible"), what="the menu closed")

    def clipboard(self, name, text):
        """Puts `text` on the clipboard, as copied from another program."""
        clip = self.dir / name
        clip.write_text(text)
        self.assertEqual(self.wine.run(PROBE, "clipboard", windows_path(clip)).returncode, 0)

    def event_list_menu(self):
        """Right-clicks the macro page's event list (Burst, the only macro, shown with its rows)."""
        self.right_click((EVENT_LIST[0] + EVENT_LIST[2]) // 2, MACRO_PAGE_TOP + EVENT_LIST[1] + 100)

    def table_entry(self, index):
        table = self.wine.reg_binary(REG_KEY, "ConfigInfo")
        return table[index * ENTRY_SIZE:(index + 1) * ENTRY_SIZE]

    def macro_ids(self, index):
        return struct.unpack_from("<7I", self.table_entry(index), MACRO_IDS_OFFSET)

    def applied_state(self):
        self.apply()
        return self.app.mouse_state()

    def test_profile_exported_from_its_tab_and_imported_into_another(self):
        self.start_plugged()
        state1 = self.applied_state()
        self.assertEqual(self.macro_ids(0)[3], 0x2A)
        saved1 = self.app.profile(1).read_bytes()
        self.assertEqual(len(saved1), PROFILE_SIZE)

        exported = self.dir / "exported profile.txt"
        self.right_click(*PROFILE_TAB[1])
        self.choose(1)  # Export profile…
        self.file_dialog("Save As", exported)
        wait_for(lambda: exported.exists() and exported.read_text().endswith("end\n"), what="the exported text")
        text = exported.read_text()
        self.assertIn('button upper side: macro "Burst"\n', text)
        self.assertIn('name "Traveller"\n', text)

        self.right_click(*PROFILE_TAB[3])
        self.choose(2)  # Import profile…
        self.file_dialog("Open", exported)
        question = self.wine.shown(INFO_TITLE, foreground=True)
        self.shot("question", question)
        self.screen.click(question["x"] + INFO_OK[0], question["y"] + INFO_OK[1])
        self.wine.gone(INFO_TITLE)
        wait_for(lambda: self.app.profile(3).exists() and self.app.profile(3).read_bytes() == saved1,
                 what="profile 3 written as profile 1, name and all")
        self.assertEqual(self.macro_ids(2), self.macro_ids(0))  # the same macro, under its own identifier
        self.assertEqual(self.wine.reg_binary(MACRO_KEY + r"\0000002a", None), self.burst)

        # Profile 3 selected and applied: the mouse holds what profile 1 gave it.
        self.click(*PROFILE_TAB[3])
        state3 = self.applied_state()
        self.shot("profile-3-applied")
        self.assertEqual(state3, state1)
        self.assertEqual(self.app.profile(3).read_bytes(), saved1)

    def test_macro_pasted_as_text_reaches_the_mouse_as_encoded(self):
        self.start_plugged()
        self.clipboard("pasted.txt", PASTED_TEXT)
        self.click(*TAB_MACROS)
        self.rest_pointer()
        self.event_list_menu()
        self.choose(2)  # Paste text

        # The record the macro page stores for that text, as q7tctl builds it.
        expected = self.dir / "0000002A.bin"
        record = macro_record(expected, 'q7t-macro 1\nid 0000002a\nname "Burst"\nrepeat 2\n' + PASTED_TEXT)
        wait_for(lambda: self.wine.reg_binary(MACRO_KEY + r"\0000002a", None) == record,
                 timeout=20, interval=0.5, what="the pasted macro stored")
        self.shot("pasted")

        entries, device_bytes = encoded_macro(expected)
        self.click(*TAB_BUTTONS)  # Apply waits on the other pages
        state = self.applied_state()
        self.assertEqual(state["macros"][0].lower(), device_bytes)
        self.assertGreater(entries, 0)

    def test_a_paste_far_longer_than_the_mouse_holds_is_cut_at_once(self):
        self.start_plugged()
        self.clipboard("long.txt", "down A\npause 30\nup A\npause 5\n" * 5000)  # 20,000 rows
        self.click(*TAB_MACROS)
        self.rest_pointer()
        self.event_list_menu()
        # The window is asked to answer all through the paste, until the page
        # says how much of the macro the mouse keeps.
        answers = self.dir / "answers.log"
        probe = self.wine.start(PROBE, "responsive", MAIN_TITLE, INFO_TITLE, log=answers)
        wait_for(lambda: "ready" in answers.read_text(errors="replace") or probe.poll() is not None,
                 what="the probe asking the window")
        self.choose(2)  # Paste text
        message = self.wine.shown(INFO_TITLE)
        self.shot("long-paste-cut", message)
        self.assertEqual(probe.wait(timeout=60), 0, f"the window kept silent: {answers.read_text(errors='replace')}")
        self.wine.post(INFO_TITLE, 0x10, 0, 0)  # WM_CLOSE
        self.wine.gone(INFO_TITLE)
        record = self.wine.reg_binary(MACRO_KEY + r"\0000002a", None)
        self.assertLessEqual(len(record), 64 + 4 * 511, "the stored macro is no longer than the page holds")
        self.assertGreater(len(record), len(self.burst))

    def test_a_wrong_paste_is_refused_and_changes_nothing(self):
        self.start_plugged()
        self.clipboard("wrong.txt", "down A\npause -1\nup A\n")
        self.click(*TAB_MACROS)
        self.rest_pointer()
        self.event_list_menu()
        self.choose(2)  # Paste text
        message = self.wine.shown(INFO_TITLE)
        self.shot("refused", message)
        self.wine.post(INFO_TITLE, 0x10, 0, 0)  # WM_CLOSE
        self.wine.gone(INFO_TITLE)
        self.assertEqual(self.wine.reg_binary(MACRO_KEY + r"\0000002a", None), self.burst)

    # A key released and then a pause of 1270 ms, the longest a press folds:
    # the mouse gets the release and the pause as entries of their own, and
    # the key pressed after them, instead of a step byte that wrapped to a
    # long-pause marker and swallowed both.
    def test_every_pause_set_to_1270_reaches_the_mouse_whole(self):
        self.start_plugged()
        self.clipboard("two keys.txt", "down A\npause 100\nup A\npause 100\ndown B\nup B\n")
        self.click(*TAB_MACROS)
        self.rest_pointer()
        self.event_list_menu()
        self.choose(2)  # Paste text
        self.event_list_menu()
        self.choose(3)  # Set every pause to…
        prompt = self.wine.shown(PAUSE_PROMPT_TITLE, foreground=True)
        self.shot("pause-prompt", prompt)
        self.screen.type_text("1270")  # the field's text is selected: typing replaces it
        self.screen.key("Return")
        self.wine.gone(PAUSE_PROMPT_TITLE)

        expected = self.dir / "0000002A.bin"
        record = macro_record(expected, 'q7t-macro 1\nid 0000002a\nname "Burst"\nrepeat 2\n'
                              'down A\npause 1270\nup A\npause 1270\ndown B\nup B\n')
        wait_for(lambda: self.wine.reg_binary(MACRO_KEY + r"\0000002a", None) == record,
                 timeout=20, interval=0.5, what="every pause stored as 1270 ms")
        self.click(*TAB_BUTTONS)  # Apply waits on the other pages
        state = self.applied_state()
        # Repeat 2; A pressed with 1270 ms folded; A released; 1270 ms in
        # 20 ms units; B pressed and released; nothing after them.
        image = "0002" "8004" "8104" "0001" "003f" "0105" "8105"
        self.assertEqual(state["macros"][0].lower(), image + "0" * (1024 - len(image)))
        self.assertEqual(encoded_macro(expected), (7, state["macros"][0].lower()))


if __name__ == "__main__":
    unittest.main(verbosity=2)
