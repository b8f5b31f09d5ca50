"""Edits not yet applied, under Wine against the virtual mouse: an edit of
the profile name and of a DPI level lights Apply and marks the profile's
tab; another tab then asks whether to apply them, and each answer does what
it says. And profiles that q7tctl.exe imports while the program runs stay as
imported when the program applies the profile it shows. Screenshots are kept
under build/e2e/unapplied/."""

import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (DIST, ENTRY_SIZE, INFO_TITLE, MAIN_TITLE, NAME_BOX, PROFILE, PROFILE_SIZE,  # noqa: E402
                     REG_KEY, ScenarioTest, profile_name, wait_for, windows_path)

TAB_PERFORMANCE = (111, 71)
DPI_1000 = (277, 124, 323, 139)  # on the performance page (page pixels)
# The question's answers (dialog pixels), left to right.
ANSWER = {"apply": (144, 143), "discard": (211, 143), "cancel": (278, 143)}
WINDOWS_Q7TCTL = DIST / "q7tctl.exe"  # shipped beside the program
# A profile's own fields of its table entry: the auto-switch flag, the
# program and the macro identifiers (the rest says which profile is active
# and names its file, which is the program's to write).
AUTO_SWITCH = slice(8, 12)
PROGRAM = slice(1052, 1572)
MACRO_IDS = slice(1572, 1600)

IMPORTED = {
    1: """q7t-profile 1
name "Imported one"
dpi 1000 2000 3000
lift-height 120
""",
    2: """q7t-profile 1
name "Imported two"
auto-switch on
program "game.exe"
button middle: macro "Burst"
dpi 250 2500

macro "Burst"
id 0000002a
repeat 1
down A
up A
end
""",
}


class UnappliedEdits(ScenarioTest):
    out = "unapplied"

    def selector_names(self):
        """What a screen reader calls the profile tabs: their captions, marks included."""
        return [c["name"] for c in self.wine.accessible(MAIN_TITLE) if c["name"].startswith("Profile")]

    def marked(self, mark):
        """Waits until profile 1's tab is (or is no longer) marked as edited."""
        expected = "Profile 1 *" if mark else "Profile 1"
        wait_for(lambda: expected in self.selector_names(), what=f"profile 1's tab {expected!r}")

    def edit_name_and_dpi(self):
        self.click(*NAME_BOX)
        self.screen.key("End")
        self.screen.type_text("Z")
        self.click(*TAB_PERFORMANCE)
        self.click_page(DPI_1000)  # level 1000 unticked: 500 and 2000 left
        self.marked(True)

    def answer(self, which, shot=None):
        question = self.wine.shown(INFO_TITLE, foreground=True)
        if shot:
            self.shot(shot, question)
        self.screen.click(question["x"] + ANSWER[which][0], question["y"] + ANSWER[which][1])
        self.wine.gone(INFO_TITLE)

    def test_another_tab_asks_to_apply_the_edits_and_each_answer_does_what_it_says(self):
        self.start_plugged()
        saved = self.app.profile(1).read_bytes()
        self.edit_name_and_dpi()
        self.rest_pointer()
        self.shot("unapplied-mark")  # Apply lit, "Profile 1 *"

        # Cancel: profile 1 stays, edits and all.
        self.click(*PROFILE[2])
        self.answer("cancel", shot="question")
        self.marked(True)
        self.assertEqual(self.app.profile(1).read_bytes(), saved)

        # Discard: profile 2 shown, profile 1 as it was saved.
        self.click(*PROFILE[2])
        self.answer("discard")
        wait_for(lambda: "Profile 2" in self.selector_names() and "Profile 1" in self.selector_names(),
                 what="no tab marked")
        self.assertEqual(self.app.profile(1).read_bytes(), saved)
        self.click(*PROFILE[1])  # nothing to ask
        self.assertIsNone(self.wine.window(INFO_TITLE))

        # Apply: the edits go to the mouse and the file, then profile 2 shows.
        self.edit_name_and_dpi()
        before = len(self.app.log_lines())
        self.click(*PROFILE[2])
        self.answer("apply")
        self.app.wait_write_done(before)
        self.marked(False)
        state = self.app.mouse_state()
        self.assertTrue(state["dpi"].lower().startswith("0208"), state["dpi"])
        self.assertEqual(profile_name(self.app.profile(1)), "Profile 1Z")
        self.rest_pointer()
        self.shot("applied-then-profile-2")

    def test_profiles_imported_while_the_program_runs_stay_as_imported(self):
        self.assertTrue(WINDOWS_Q7TCTL.is_file(), WINDOWS_Q7TCTL)
        self.start_with_table()
        for n in (1, 2):
            if not self.app.profile(n).exists():
                self.click(*PROFILE[n])  # the program makes the file it loads
                wait_for(lambda: self.app.profile(n).exists(), what=f"Profile{n}.cfg")
        self.click(*PROFILE[1])
        # q7tctl.exe, beside the program, imports into both profiles: their
        # files and their entries of the table in the registry.
        for n, text in IMPORTED.items():
            source = self.dir / f"import{n}.txt"
            source.write_text(text)
            out = self.wine.run(WINDOWS_Q7TCTL, "profile", "import", windows_path(source),
                                windows_path(self.app.profile(n)))
            self.assertEqual(out.returncode, 0, out.stderr)
        files = {n: self.app.profile(n).read_bytes() for n in (1, 2)}
        table = self.wine.reg_binary(REG_KEY, "ConfigInfo")
        entry2 = table[ENTRY_SIZE:2 * ENTRY_SIZE]
        self.assertNotEqual(struct.unpack_from("<7I", entry2[MACRO_IDS])[2], 0)

        lines = self.apply()
        self.assertTrue(any(l[2:3] == ["setting"] for l in lines))
        self.assertEqual(self.app.profile(2).read_bytes(), files[2])
        self.assertEqual(len(self.app.profile(1).read_bytes()), PROFILE_SIZE)
        self.assertEqual(self.app.profile(1).read_bytes(), files[1], "profile 1 applied as imported")
        after = self.wine.reg_binary(REG_KEY, "ConfigInfo")
        for n in (1, 2):
            imported, kept = (t[(n - 1) * ENTRY_SIZE:n * ENTRY_SIZE] for t in (table, after))
            for field in (AUTO_SWITCH, PROGRAM, MACRO_IDS):
                self.assertEqual(kept[field], imported[field], f"profile {n}'s entry as imported")
        self.assertTrue(after[ENTRY_SIZE:][PROGRAM].startswith("game.exe".encode("utf-16-le")))
        state = self.app.mouse_state()
        self.assertTrue(state["dpi"].lower().startswith("040826"), state["dpi"])
        self.rest_pointer()
        self.shot("imported-applied")


if __name__ == "__main__":
    unittest.main()
