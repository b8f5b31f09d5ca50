"""The program from the keyboard alone, under Wine against the virtual mouse:
Tab and Shift+Tab through the main window, the focus drawn in the skin's
accent colour, a function menu opened on its label with Enter, Ctrl+Tab to
the other pages, a DPI level unticked with Space, a preset colour chosen with
the arrows, Apply pressed with Enter. What the mouse then holds is compared
with the same edit made with the mouse. Screenshots are kept under
build/e2e/keyboard/."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (INFO_TITLE, MAIN_TITLE, PAGE_TOP, REG_KEY, Installation, ScenarioTest,  # noqa: E402
                     display_text, pixel, wait_for)

MENU_TITLE = "SkinPopMenu"
ACCENT = (0x15, 0x8C, 0xB9)  # the skins' accent colour, red, green, blue

LABEL_4 = (132, 156, 263, 182)  # the upper side button's label (page pixels)
DPI_1000 = (277, 124, 323, 139)  # performance page, the third level
LIFT_BAR = (485, 130, 689, 145)  # performance page, the lift height (116..143, 128 at first)
SWATCH_1 = (140, 48, 173, 78)  # lighting page, the second preset
TABS = {2: (111, 71), 3: (161, 71)}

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
        # Minimise, close, the tabs (one stop), then the labels: the fourth is label 4.
        self.screen.key("Tab", "Tab", "Tab", "Tab", "Tab", "Tab")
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
        self.wait_frame("apply-focused", (722, 507 - PAGE_TOP, 799, 542 - PAGE_TOP))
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
