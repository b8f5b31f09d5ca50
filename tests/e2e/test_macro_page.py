"""The macro page under Wine against the virtual mouse, driven as a user would:
a new macro named in place, a recording from the keyboard (through the real
key hook) and the drawn mouse buttons, single-event edits, deletes guarded by
the profiles, and a recording that a tab switch ends. The registry must hold
the records the editor builds. Screenshots are kept under build/e2e/."""

import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (ART, INFO_TITLE, MACRO_KEY, MAIN_TITLE, REG_KEY, ScenarioTest, differing_pixels,  # noqa: E402
                     display_text, encoded_macro, wait_for)

PAGE_TOP = 93  # the macro page lies at (0, 93) of the main window

TAB_BUTTONS = (62, 71)
TAB_MACROS = (209, 71)
MENU_TITLE = "SkinPopMenu"
# The button page: label 4 (page pixels, the page at 96).
BUTTON_PAGE_TOP = 96
LABEL_4 = (132, 156, 263, 182)

# Page pixels.
RECORD = (565, 41, 691, 69)
NEW_MACRO = (67, 302, 93, 327)
DELETE_MACRO = (94, 302, 120, 327)
INSERT_EVENT = (287, 302, 313, 327)
DELETE_EVENT = (314, 302, 340, 327)
MODIFY_EVENT = (341, 302, 367, 327)
PAUSE_CHOICE = (560, 270, 580, 287)
OK = (672, 314, 724, 341)
REPEAT_FIELD = (647, 99, 688, 116)
MOUSE_LEFT = (586, 151, 615, 179)
MOUSE_RIGHT = (653, 151, 681, 179)
MACRO_LIST = (68, 44, 277, 288)
EVENT_LIST = (288, 44, 497, 288)
ROW_HEIGHT = 18
DRAWN_MOUSE = (580, 130, 110, 70)  # x, y, w, h: the drawn mouse, the page's own picture

VK_A, VK_B = 0x41, 0x42
DOWN, UP, DELAY = 0xC0, 0xE0, 0xA0


def decode(record):
    """(identifier, repeat, name, [(type, value)]) of a stored macro record."""
    size, magic, identifier, _, repeat = struct.unpack_from("<5I", record, 0)
    name = record[20:60].decode("utf-16-le").split("\0")[0]
    count = struct.unpack_from("<I", record, 60)[0]
    events = [struct.unpack_from("<I", record, 64 + 4 * i)[0] for i in range(count)]
    assert size == len(record) and magic >> 16 == 0xE8E8, (size, len(record), hex(magic))
    return identifier, repeat, name, [(e >> 24, e & 0xFFFFFF) for e in events]


class MacroPageTest(ScenarioTest):
    start_at_setup = True
    page_top = PAGE_TOP

    # Driving the window.
    def click_row(self, rect, row):
        self.click(rect[0] + 40, rect[1] + PAGE_TOP + ROW_HEIGHT * row + ROW_HEIGHT // 2)

    def open_macro_page(self):
        self.click(*TAB_MACROS)
        self.rest_pointer()
        x, y, w, h = DRAWN_MOUSE

        def shown():
            return differing_pixels(self.shot("macro-page"), (x, y + PAGE_TOP, w, h), ART / "macro-page-normal.bmp",
                                    (x, y)) == 0
        wait_for(shown, timeout=20, interval=0.5, what="the macro page")

    # The store.
    def stored(self):
        """{identifier: decoded record} of every macro in the registry."""
        out = self.wine.run("reg", "query", MACRO_KEY)
        macros = {}
        for line in out.stdout.splitlines():
            line = line.strip()
            # Subkeys are listed with the root's long name.
            if line.upper().startswith("HKEY_LOCAL_MACHINE\\") and "\\MACRO\\" in line.upper():
                record = self.wine.reg_binary(line, None)
                if record:
                    decoded = decode(record)
                    macros[decoded[0]] = decoded
        return macros

    def wait_stored(self, check, what):
        return wait_for(lambda: (lambda m: m if check(m) else None)(self.stored()), timeout=20, interval=0.5,
                        what=what)

    def record_demo(self, name):
        """New macro named `name`; records A, B and a left click; returns its record."""
        self.click_page(NEW_MACRO)
        self.screen.type_text(name)
        self.shot("renaming")
        self.screen.key("Return")  # the name is taken
        self.click_page(EVENT_LIST)
        self.click_page(RECORD)
        self.shot("recording")
        self.screen.key("a")
        self.screen.key("b")
        self.click_page(MOUSE_LEFT)
        self.click_page(RECORD)
        stored = self.wait_stored(lambda m: any(r[2] == name and len(r[3]) >= 6 for r in m.values()),
                                  f"the macro {name}")
        return next(r for r in stored.values() if r[2] == name)

    def rename_fields(self):
        """How many edit boxes the main window shows: the rename field adds one."""
        return sum(1 for w in self.wine.children(MAIN_TITLE) if w["class"].lower() == "edit")

    def test_a_macro_named_in_place_takes_spaces_enter_and_escape(self):
        self.open_macro_page()
        before = self.rename_fields()
        # Escape closes the field and drops what was typed.
        self.click_page(NEW_MACRO)
        wait_for(lambda: self.rename_fields() == before + 1, what="the rename field")
        self.screen.type_text("Gone")
        self.screen.key("Escape")
        wait_for(lambda: self.rename_fields() == before, what="the rename field closed by Escape")
        # Enter takes the name, spaces and all, while the field has the focus.
        self.click_page(NEW_MACRO)
        wait_for(lambda: self.rename_fields() == before + 1, what="the second rename field")
        self.screen.type_text("My m 2")
        self.shot("renaming-with-spaces")
        self.screen.key("Return")
        wait_for(lambda: self.rename_fields() == before, what="the rename field closed by Enter")
        # The name reaches the store with the macro's first row.
        self.click_page(EVENT_LIST)
        self.click_page(RECORD)
        self.screen.key("a")
        self.click_page(RECORD)
        self.wait_stored(lambda m: any(r[2] == "My m 2" for r in m.values()), "the macro named My m 2")

    # 1, 2
    def test_record_then_edit_row_by_row(self):
        self.open_macro_page()
        self.shot("idle")
        identifier, repeat, name, events = self.record_demo("Demo")
        self.assertNotEqual(identifier, 0)
        self.assertEqual(name, "Demo")
        self.assertEqual(repeat, 1)
        keys = [e for e in events if e[0] != DELAY]
        self.assertEqual(keys, [(DOWN, VK_A), (UP, VK_A), (DOWN, VK_B), (UP, VK_B), (DOWN, 1), (UP, 1)])
        # A pause between every two keys, none before the first.
        self.assertEqual([e[0] for e in events], [DOWN, DELAY, UP, DELAY, DOWN, DELAY, UP, DELAY, DOWN, DELAY, UP])

        # Insert a 100 ms pause with the first pause's lower neighbour (A released) selected:
        # the pause above grows by 100.
        first_pause = events[1][1]
        self.click_row(EVENT_LIST, 2)
        self.click_page(INSERT_EVENT)
        self.click_page(PAUSE_CHOICE)
        self.screen.type_text("100")
        self.shot("inserting")
        self.click_page(OK)
        self.wait_stored(lambda m: m[identifier][3][1] == (DELAY, min(first_pause + 100, 327670)), "the grown pause")

        # Modify that pause to 42 ms.
        self.click_row(EVENT_LIST, 1)
        self.click_page(MODIFY_EVENT)
        self.screen.type_text("42")
        self.click_page(OK)
        self.wait_stored(lambda m: m[identifier][3][1] == (DELAY, 42), "the modified pause")

        # Delete A's release: the pauses on either side merge into one.
        before = self.stored()[identifier][3]
        self.click_row(EVENT_LIST, 2)
        self.click_page(DELETE_EVENT)
        merged = before[:1] + [(DELAY, min(before[1][1] + before[3][1], 327670))] + before[4:]
        self.wait_stored(lambda m: m[identifier][3] == merged, "the merged pauses")

        # Every change of the repeat field is saved; the record holds at most 65533.
        self.click_page(REPEAT_FIELD)
        self.screen.key("End")
        for _ in range(5):
            self.screen.key("BackSpace")
        self.screen.type_text("99999")
        self.wait_stored(lambda m: m[identifier][1] == 65533, "the capped repeat count")

    # 3
    def test_a_macro_bound_in_a_profile_is_not_deleted(self):
        self.open_macro_page()
        identifier = self.record_demo("Kept")[0]
        # Bound to profile 3's wheel-up button in the stored profile table,
        # which the program reads when it starts. The text carries the macro
        # it binds; only the table's entry is taken, the macro stays as recorded.
        table = self.fixture({3: f"""q7t-profile 1
button wheel up: macro "Kept"

macro "Kept"
id {identifier:08x}
down A
end
"""}, table=self.wine.reg_binary(REG_KEY, "ConfigInfo") or bytes(8000)).table()
        self.wine.kill_all()
        self.wine.reg_add_binary(REG_KEY, "ConfigInfo", table)
        self.start_plugged()
        self.open_macro_page()
        self.click_row(MACRO_LIST, 0)
        self.click_page(DELETE_MACRO)
        self.wine.shown(INFO_TITLE)
        self.screen.key("Escape")
        self.assertIn(identifier, self.stored())

    def test_an_unused_macro_is_deleted(self):
        self.open_macro_page()
        identifier = self.record_demo("Gone")[0]
        self.click_row(MACRO_LIST, 0)
        self.click_page(DELETE_MACRO)
        wait_for(lambda: identifier not in self.stored(), what="the macro to be deleted")

    # 5
    def test_recorded_macro_bound_on_the_button_page_reaches_the_mouse(self):
        self.open_macro_page()
        identifier = self.record_demo("Bound")[0]
        record = self.wine.reg_binary(MACRO_KEY + "\\%08x" % identifier, None)
        self.assertIsNotNone(record)
        path = self.dir / "recorded.bin"
        path.write_bytes(record)
        entries, device_bytes = encoded_macro(path)

        # Tab 1, label 4: combination, then the macro group, whose first entry is the recorded macro.
        self.click(*TAB_BUTTONS)
        self.click_page(LABEL_4, BUTTON_PAGE_TOP)
        self.wine.shown(MENU_TITLE)
        self.screen.key("Down", "Down", "Right", "Return")
        self.wine.gone(MENU_TITLE)
        self.apply()

        state = self.app.mouse_state()
        self.assertEqual(state["macros"][0].lower(), device_bytes)
        self.assertEqual(int(state["buttons"][4], 16), 0x00000009 | 1 << 16 | entries << 24)
        self.assertEqual(display_text(self.app.profile(1), 3), "Bound")

    # 4
    def test_switching_tabs_during_a_recording_saves_it(self):
        self.open_macro_page()
        self.click_page(NEW_MACRO)
        self.click_page(EVENT_LIST)
        self.click_page(RECORD)
        self.click_page(MOUSE_RIGHT)
        self.click(*TAB_BUTTONS)
        stored = self.wait_stored(lambda m: any(len(r[3]) == 3 for r in m.values()), "the saved recording")
        (record,) = stored.values()
        self.assertEqual(record[3][0], (DOWN, 2))
        self.assertEqual(record[3][2], (UP, 2))


if __name__ == "__main__":
    unittest.main()
