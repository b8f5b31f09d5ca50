"""The program from the keyboard alone, under Wine against the virtual mouse:
the focus starting on the page tab, Tab and Shift+Tab through the main
window, the focus drawn in the skin's accent colour, a function menu opened
on its label with Enter, Ctrl+Tab to the other pages, a DPI level unticked
with Space, a preset colour chosen with the arrows, Apply pressed with Enter.
What the mouse then holds is compared with the same edit made with the mouse.
Then each of the tools that used to need the mouse: a combination (Ctrl+Tab)
set in its dialog and confirmed on OK, a macro recorded and stopped with
Pause, a profile exported from its tab's menu opened with Shift+F10 and the
event list's menu opened the same way. Screenshots are kept under
build/e2e/keyboard/."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (INFO_TITLE, MACRO_KEY, MAIN_TITLE, MENU_CLASS, PAGE_TOP, REG_KEY, Installation,  # noqa: E402
                     ScenarioTest, display_text, pixel, wait_for, windows_path)

MENU_TITLE = "SkinPopMenu"
ACCENT = (0x15, 0x8C, 0xB9)  # the skins' accent colour, red, green, blue

LABEL_4 = (132, 156, 263, 182)  # the upper side button's label (page pixels)
DPI_1000 = (277, 124, 323, 139)  # performance page, the third level
LIFT_BAR = (485, 130, 689, 145)  # performance page, the lift height (116..143, 128 at first)
SWATCH_1 = (140, 48, 173, 78)  # lighting page, the second preset
TABS = {2: (111, 71), 3: (161, 71)}
TAB_1 = (46, 56 - PAGE_TOP, 78, 86 - PAGE_TOP)  # the first page tab, in page pixels like the rest
APPLY = (722, 507 - PAGE_TOP, 799, 542 - PAGE_TOP)

COMBO_TITLE = "VeldaQ7TComboDlg"
COMBO_OK = (260, 152, 326, 184)  # dialog pixels
MACRO_PAGE_TOP = 93
RECORD = (565, 41, 691, 69)  # macro page pixels
EVENT_LIST = (288, 44, 497, 288)
VK_A, VK_TAB, VK_LCTRL = 0x41, 0x09, 0xA2
DOWN, UP, DELAY = 0xC0, 0xE0, 0xA0

# The function menu of label 4: combination, advanced, basic; into basic (Cut), down to Copy.
COPY_KEYS = ("Down", "Down", "Down", "Right", "Down", "Return")
# Opened from the keyboard, the menu starts on the label's function (Forward,
# in the mouse functions): out of them, up to basic, into it, down to Copy.
COPY_KEYS_FROM_FORWARD = ("Left", "Up", "Right", "Down", "Return")


class KeyboardTest(ScenarioTest):
    out = "keyboard"

    def start(self):
        self.start_plugged()
        # Keys reach the window that is in front.
        self.wine.shown(MAIN_TITLE, foreground=True)

    def focus_frame_at(self, shot, rect, top=PAGE_TOP):
        """Whether the control at `rect` (page pixels) is framed in the accent colour (on its left, top
        and bottom: the swatches overlap their right neighbours by a pixel)."""
        left, y0, right, bottom = rect
        return all(pixel(shot, x, y) == ACCENT for x, y in
                   ((left, y0 + top), (left, bottom - 1 + top), ((left + right) // 2, y0 + top)))

    def wait_frame(self, name, rect):
        wait_for(lambda: self.focus_frame_at(self.shot(name), rect), timeout=20, interval=0.5,
                 what=f"the focus look on {name}")

    def keyboard_edit(self):
        # From the page tabs, where the focus starts, the labels: the fourth is label 4.
        self.wait_frame("start", TAB_1)
        self.screen.key("Tab", "Tab", "Tab", "Tab")
        self.wait_frame("label-4-focused", LABEL_4)
        self.screen.key("Return")
        menu = self.wine.shown(MENU_TITLE)
        # Opened from the keyboard, the menu lies below its label.
        label_bottom = self.w["y"] + PAGE_TOP + LABEL_4[3]
        self.assertLessEqual(abs(menu["y"] - label_bottom), 2, menu)
        self.assertLessEqual(abs(menu["x"] - (self.w["x"] + LABEL_4[0])), 2, menu)
        self.screen.key(*COPY_KEYS_FROM_FORWARD)
        self.wine.gone(MENU_TITLE)

        # The performance page; the DPI levels are the page's first stop,
        # entered at the first: the arrows only move to the third, which
        # Space unticks.
        self.screen.key("ctrl+Tab")
        self.screen.key("Tab", "Right", "Right")
        self.wait_frame("dpi-1000-focused", DPI_1000)
        self.screen.key("space")

        # The lighting page: the colour choice, then the presets, entered at
        # the first; the right arrow moves to the second and chooses it.
        self.screen.key("ctrl+Tab")
        self.screen.key("Tab", "Tab", "Right")
        self.wait_frame("swatch-1-focused", SWATCH_1)

        # Back over the colour choice, the tabs and the window's two buttons
        # to Apply, the last control.
        self.screen.key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
        self.wait_frame("apply-focused", APPLY)
        before = len(self.app.log_lines())
        self.screen.key("Return")
        self.app.wait_write_done(before)
        return self.app.mouse_state()

    def mouse_edit(self):
        self.click_page(LABEL_4)
        self.wine.shown(MENU_TITLE)
        self.screen.key(*COPY_KEYS)
        self.wine.gone(MENU_TITLE)
        self.click(*TABS[2])
        self.click_page(DPI_1000)
        self.click(*TABS[3])
        self.click_page(SWATCH_1)
        self.apply()
        return self.app.mouse_state()

    def test_one_edit_from_the_keyboard_reaches_the_mouse_as_by_mouse(self):
        self.start()
        by_keyboard = self.keyboard_edit()
        self.shot("after-apply")
        self.assertEqual(int(by_keyboard["buttons"][4], 16), 0x00060100)
        self.assertEqual(display_text(self.app.profile(1), 3), "Copy")
        self.assertEqual(by_keyboard["color"], [0xFA, 0x12, 0x00])

        # The same edit with the mouse, from the same start.
        self.wine.kill_all()
        self.wine.reg_delete(REG_KEY)
        self.app = Installation(self.wine, self.dir / "by mouse" / "Q7T Mouse").lay_out()
        self.start()
        self.apply()
        unchanged = self.app.mouse_state()
        by_mouse = self.mouse_edit()
        for key in ("buttons", "dpi", "color"):
            self.assertNotEqual(by_mouse[key], unchanged[key], f"the edit changes {key}")
        for key in ("buttons", "dpi", "color", "effect", "interval", "lift", "macros"):
            self.assertEqual(by_keyboard.get(key), by_mouse.get(key), key)

    def test_slider_keys_and_escape_on_the_reset_question(self):
        self.start()
        self.screen.key("ctrl+Tab")
        # The DPI levels, then the lift height's slider: Page Up a larger step, the arrow one more.
        self.screen.key("Tab", "Tab")
        self.wait_frame("lift-focused", LIFT_BAR)
        self.screen.key("Prior", "Right")

        # Back over the DPI levels, the tabs and the window's two buttons, past Apply, to Reset.
        self.screen.key(*["shift+Tab"] * 6)
        self.wait_frame("reset-focused", (644, 507 - PAGE_TOP, 722, 542 - PAGE_TOP))
        before = len(self.app.log_lines())
        self.screen.key("Return")
        question = self.wine.shown(INFO_TITLE, foreground=True)
        self.shot("reset-question", question)
        self.screen.key("Escape")
        self.wine.gone(INFO_TITLE)
        self.assertEqual(self.app.commands(before), [], "a cancelled reset sends nothing")

        # The focus is back on Reset; Apply is next.
        self.wine.shown(MAIN_TITLE, foreground=True)
        self.screen.key("Tab")
        self.wait_frame("apply-focused", (722, 507 - PAGE_TOP, 799, 542 - PAGE_TOP))
        self.screen.key("Return")
        self.app.wait_write_done(before)
        self.assertEqual(self.app.mouse_state()["lift"], 128 + 27 // 10 + 1)

    def keyboard_menu(self, name):
        """The right-click menu opened from the keyboard, once shown."""
        menu = wait_for(lambda: (lambda m: m if m and m["visible"] else None)(self.wine.window_of_class(MENU_CLASS)),
                        timeout=15, what=f"the menu of {name}")
        self.shot(f"{name}-menu", (0, 0, 1280, 1024))
        return menu

    def test_a_combination_set_and_confirmed_from_the_keyboard(self):
        self.start()
        # Label 5, the lower side button: its menu opens on Back, in the
        # mouse functions; the combination is the first entry, three above.
        self.screen.key("Tab", "Tab", "Tab", "Tab", "Tab", "Return")
        self.wine.shown(MENU_TITLE)
        self.screen.key("Left", "Up", "Up", "Up", "Return")
        dialog = self.wine.shown(COMBO_TITLE, foreground=True)
        # Ctrl+Tab is recorded; Tab alone goes on to OK, which shows the focus.
        self.screen.key("ctrl+Tab", "Tab")
        left, top, right, bottom = COMBO_OK
        wait_for(lambda: self.focus_frame_at(self.shot("combination-ok-focused", dialog),
                                             (left, top, right, bottom), top=0),
                 timeout=20, interval=0.5, what="the focus look on OK")
        self.screen.key("Return")
        self.wine.gone(COMBO_TITLE)
        self.wine.shown(MAIN_TITLE, foreground=True)
        # Back from label 5 over the labels and the tabs, the window's two buttons, to Apply.
        self.screen.key(*["shift+Tab"] * 8)
        self.wait_frame("apply-focused", APPLY)
        before = len(self.app.log_lines())
        self.screen.key("Return")
        self.app.wait_write_done(before)
        self.assertEqual(display_text(self.app.profile(1), 4), "Ctrl + Tab")
        self.assertEqual(int(self.app.mouse_state()["buttons"][5], 16), 0x002B0100)

    def stored_macros(self):
        """[(name, [(type, value)])] of every macro in the registry."""
        out = self.wine.run("reg", "query", MACRO_KEY)
        macros = []
        for line in out.stdout.splitlines():
            line = line.strip()
            if line.upper().startswith("HKEY_LOCAL_MACHINE\\") and "\\MACRO\\" in line.upper():
                record = self.wine.reg_binary(line, None)
                if record and len(record) >= 64:
                    count = int.from_bytes(record[60:64], "little")
                    events = [int.from_bytes(record[64 + 4 * i:68 + 4 * i], "little") for i in range(count)]
                    name = record[20:60].decode("utf-16-le").split("\0")[0]
                    macros.append((name, [(e >> 24, e & 0xFFFFFF) for e in events]))
        return macros

    def test_a_macro_recorded_and_stopped_from_the_keyboard_and_its_list_menu(self):
        self.start()
        # The macro page; its first stops are the macro list and New macro,
        # which adds a macro and opens its name, taken as it is with Enter.
        self.screen.key("ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "Tab", "Tab", "Return")
        self.screen.key("Return")
        # From the list, where the name was, on to the record button: New
        # macro, delete, the event list, insert, delete, modify, record.
        self.screen.key(*["Tab"] * 7)
        self.wait_frame("record-focused", (RECORD[0], RECORD[1] + MACRO_PAGE_TOP - PAGE_TOP,
                                           RECORD[2], RECORD[3] + MACRO_PAGE_TOP - PAGE_TOP))
        self.screen.key("Return")
        # What the recording takes: A, then Ctrl+Tab, which neither changes
        # the page nor moves the focus while recording; Pause stops it.
        self.screen.key("a", "ctrl+Tab")
        self.shot("recording")
        self.screen.key("Pause")
        # The releases of Ctrl and Tab come in the order the typing tool gives them.
        presses = [(DOWN, VK_A), (UP, VK_A), (DOWN, VK_LCTRL), (DOWN, VK_TAB)]
        releases = sorted([(UP, VK_LCTRL), (UP, VK_TAB)])

        def recorded():
            found = [events for name, events in self.stored_macros() if name == "New macro"]
            keys = [e for e in found[0] if e[0] != DELAY] if found else []
            return keys[:4] == presses and sorted(keys[4:]) == releases and found[0]
        events = wait_for(recorded, timeout=20, interval=0.5, what="the recorded macro with exactly the typed keys")
        self.assertTrue(all(e[0] == DELAY for e in events[1::2]), events)
        self.shot("recorded")

        # The recording is over: Shift+Tab moves again, back to the event
        # list (which draws no focus frame), whose menu Shift+F10 opens at
        # the selected (last) row.
        self.screen.key(*["shift+Tab"] * 4)
        self.screen.key("shift+F10")
        menu = self.keyboard_menu("event-list")
        list_left = self.w["x"] + EVENT_LIST[0]
        self.assertTrue(list_left <= menu["x"] <= list_left + 40, menu)
        self.assertGreater(menu["y"], self.w["y"] + MACRO_PAGE_TOP + EVENT_LIST[1] + 18 * (len(events) - 1), menu)
        self.screen.key("Escape")
        wait_for(lambda: not (self.wine.window_of_class(MENU_CLASS) or {}).get("visible"), what="the menu closed")

    def test_a_profile_exported_from_its_tab_menu_opened_by_keyboard(self):
        self.start()
        self.rest_pointer()
        # Back from the page tabs over the window's two buttons, Apply, Reset,
        # the fallback link, the switch box, About and the name to the
        # profile tabs, entered at profile 1.
        self.screen.key(*["shift+Tab"] * 9)
        self.screen.key("shift+F10")
        menu = self.keyboard_menu("profile-tab")
        # At profile 1's tab, not at the pointer.
        tab_x, tab_y = 140, 452
        self.assertLessEqual(abs(menu["x"] - (self.w["x"] + tab_x)), 100, menu)
        self.assertLessEqual(abs(menu["y"] - (self.w["y"] + tab_y)), 60, menu)
        self.screen.key("Down", "Return")  # Export profile…
        exported = self.dir / "exported by keyboard.txt"
        self.wine.shown("Save As", foreground=True)
        self.screen.key("End", "shift+Home")
        self.screen.type_text(windows_path(exported))
        self.screen.key("Return")
        self.wine.gone("Save As")
        wait_for(lambda: exported.exists() and "\npreset-colour " in exported.read_text(), what="the exported text")
        text = exported.read_text()
        self.assertTrue(text.startswith('q7t-profile 1\nname "Profile 1"\n'), text[:40])
        self.assertIn("button left: Left click\n", text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
