"""The program as a screen reader finds it, from another process under Wine:
every control shown on each page answers with a name and a role of its own,
chosen controls with the names and states of the language file, and a click
changes what is heard; the numbered circles are heard as their buttons, a
dialog by the caption it paints, a message by its text, the function menu's
entries one by one as the highlight moves, and the owner-drawn menus' items
by the text their data holds for screen readers (read by the window tests:
Wine's menus cannot be read from another process). The marks that say
whether a settings group or a function works without the program are read,
and their tooltips shown. Screenshots of each page
are kept under build/e2e/."""

import json
import sys
import unittest
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (INFO_TITLE, MAIN_TITLE, PAGE_TOP, PROBE, RESET, ScenarioTest, centre,  # noqa: E402
                     wait_for)

# Active Accessibility's roles and states (oleacc.h).
LIST, PAGE_TAB, INDICATOR, GRAPHIC, TEXT, PUSH_BUTTON, CHECK_BUTTON, RADIO_BUTTON, PROGRESS_BAR, SLIDER = (
    0x21, 0x25, 0x27, 0x28, 0x2A, 0x2B, 0x2C, 0x2D, 0x30, 0x33)
ROLES = {LIST, PAGE_TAB, INDICATOR, GRAPHIC, TEXT, PUSH_BUTTON, CHECK_BUTTON, RADIO_BUTTON, PROGRESS_BAR, SLIDER}
UNAVAILABLE, SELECTED, FOCUSED, CHECKED, INVISIBLE = 0x1, 0x2, 0x4, 0x10, 0x8000
POPUP_MENU, MENU_ITEM, DIALOG, STATIC_TEXT = 0x0B, 0x0C, 0x12, 0x29
ROLES |= {STATIC_TEXT}

COMBO_TITLE = "VeldaQ7TComboDlg"
MENU_TITLE, SUBMENU_TITLE = "SkinPopMenu", "SkinPopSubmenu"
LABEL_4 = (132, 156, 263, 182)  # button page pixels

TABS = {1: ((46, 56, 78, 86), "Buttons"), 2: ((93, 56, 130, 86), "Performance"),
        3: ((145, 56, 178, 86), "Lighting"), 4: ((193, 56, 226, 86), "Macros")}
DPI_1000 = (277, 124, 323, 139)  # performance page pixels
POINTER_GROUP = (452, 303, 709, 395)  # main window pixels: the performance page's pointer speed group

# The marks that say where a group or a function works.
ON_MOUSE, NEEDS_PROGRAM = "Kept in the mouse: works without the program", "Needs the program running"

# What chosen controls say on each page: name -> (role, the states of CHECKED,
# SELECTED and UNAVAILABLE they have).
HEARD = {
    1: {"Buttons": (PAGE_TAB, SELECTED), "Profile 1": (PAGE_TAB, SELECTED), "Apply": (PUSH_BUTTON, 0),
        "Minimise": (PUSH_BUTTON, 0), "Hide to the notification area": (PUSH_BUTTON, 0), "Profile name:": (TEXT, 0),
        "Switch with a program": (CHECK_BUTTON, 0), "Button 1: Left click": (PUSH_BUTTON, 0),
        "Button 4: Forward": (PUSH_BUTTON, 0)},
    2: {"Performance": (PAGE_TAB, SELECTED), "Sensitivity levels (DPI): 500": (CHECK_BUTTON, CHECKED),
        "Sensitivity levels (DPI): 250": (CHECK_BUTTON, 0), "Report rate: 1000 Hz": (RADIO_BUTTON, CHECKED),
        "Enhance pointer precision": (CHECK_BUTTON, 0), "Pointer speed": (SLIDER, 0), "Lift height": (SLIDER, 0)},
    3: {"Lighting": (PAGE_TAB, SELECTED), "Custom colour": (RADIO_BUTTON, CHECKED),
        "Preset colours": (RADIO_BUTTON, 0), "Preset colours: RGB 250, 5, 126": (RADIO_BUTTON, 0),
        "Colour cycle": (RADIO_BUTTON, UNAVAILABLE),
        "Spectrum": (RADIO_BUTTON, CHECKED), "Custom colour: R": (SLIDER, 0), "Speed": (TEXT, 0)},
    4: {"Macros": (LIST, 0), "Events": (LIST, 0), "Start recording": (PUSH_BUTTON, 0), "New macro": (PUSH_BUTTON, 0),
        "Repeat": (TEXT, 0), "Record without pauses": (CHECK_BUTTON, 0)},
}


class AccessibilityTest(ScenarioTest):
    start_at_setup = True
    out = "accessibility"

    def heard(self, name, role):
        """The first control shown with that name and role, or None."""
        for control in self.wine.accessible(MAIN_TITLE):
            if control["name"] == name and control["role"] == role:
                return control
        return None

    def show_page(self, page):
        rect, name = TABS[page]
        self.click(*centre(rect))
        wait_for(lambda: (self.heard(name, PAGE_TAB) or {}).get("state", 0) & SELECTED, what=f"the {name} tab chosen")

    # 1
    def test_every_control_of_every_page_is_named_with_its_role_and_state(self):
        for page in (1, 2, 3, 4):
            self.show_page(page)
            self.shot(f"page-{page}")
            controls = self.wine.accessible(MAIN_TITLE)
            self.assertGreater(len(controls), 20, page)
            # The pages are the controls' frames, not controls.
            for c in (c for c in controls if c["class"] != "#32770"):
                where = f"page {page}: {c['class']} at {c['x']},{c['y']} {c['name']!r}"
                self.assertTrue(c["found"], where)
                self.assertIn(c["role"], ROLES, where)
                self.assertEqual(c["name"] == "", c["role"] == GRAPHIC, where)
                self.assertFalse(c["state"] & INVISIBLE, where)
                if c["role"] in (SLIDER, TEXT):
                    self.assertIsNotNone(c["value"], where)
            for name, (role, states) in HEARD[page].items():
                found = [c for c in controls if c["name"] == name and c["role"] == role]
                self.assertTrue(found, f"page {page}: {name!r} as role {role:#x}")
                self.assertEqual(found[0]["state"] & (CHECKED | SELECTED | UNAVAILABLE), states, f"page {page}: {name}")

    # 2
    def test_a_click_changes_what_is_heard(self):
        self.show_page(2)
        name = "Sensitivity levels (DPI): 1000"
        self.assertTrue(self.heard(name, CHECK_BUTTON)["state"] & CHECKED)
        x, y = centre(DPI_1000)
        self.click(x, y + PAGE_TOP)
        wait_for(lambda: not self.heard(name, CHECK_BUTTON)["state"] & CHECKED, what=f"{name} heard unchecked")
        self.assertEqual(self.heard("Pointer speed", SLIDER)["value"], "10")

    # 3
    def test_the_numbered_circles_are_heard_as_their_buttons_and_sliders_once(self):
        self.show_page(1)
        controls = self.wine.accessible(MAIN_TITLE)
        for n in range(1, 8):
            named = [c for c in controls if c["name"].startswith(f"Button {n}: ") and c["role"] == PUSH_BUTTON]
            # The label and the circle on the mouse's picture, both named for the button and its function.
            self.assertEqual(len(named), 2, named)
            self.assertEqual(named[0]["name"], named[1]["name"])
        self.show_page(2)
        controls = self.wine.accessible(MAIN_TITLE)
        for name, value in (("Lift height", "1.6 mm"), ("Pointer speed", "10")):
            heard = [c for c in controls if c["name"] == name]
            self.assertEqual(len(heard), 1, heard)
            self.assertEqual((heard[0]["role"], heard[0]["value"]), (SLIDER, value))

    def focused(self, title):
        return [c["name"] for c in self.wine.accessible(title) if c["state"] & FOCUSED]

    # 4
    def test_a_message_is_read_by_its_caption_and_text_with_the_focus_on_its_answer(self):
        before = len(self.app.log_lines())
        self.click(*RESET)
        question = self.wine.shown(INFO_TITLE, foreground=True)
        self.shot("reset-question", question)
        heard = self.wine.probe_json("self", INFO_TITLE)
        self.assertEqual((heard["frame"], heard["name"], heard["role"]), ("Notice", "Notice", DIALOG))
        controls = self.wine.accessible(INFO_TITLE)
        self.assertIn(("Restore the default settings of this profile?", STATIC_TEXT),
                      [(c["name"], c["role"]) for c in controls])
        self.assertTrue(all(c["name"] for c in controls), controls)
        self.assertEqual(self.focused(INFO_TITLE), ["OK"])
        # Escape is Cancel, wherever the focus is: nothing is sent.
        self.screen.key("Escape")
        self.wine.gone(INFO_TITLE)
        self.assertEqual(self.app.commands(before), [])
        # Enter on the focused answer confirms: the defaults reach the mouse.
        self.click(*RESET)
        self.wine.shown(INFO_TITLE, foreground=True)
        wait_for(lambda: self.focused(INFO_TITLE) == ["OK"], what="the focus on OK")
        self.screen.key("Return")
        self.app.wait_write_done(before)
        self.assertEqual(self.app.mouse_state()["lift"], 128)

    # 5
    def test_the_combination_dialog_is_heard_by_its_caption(self):
        # Opened by a click, the function menu closes on Escape as well.
        self.click_page(LABEL_4)
        self.wine.shown(MENU_TITLE)
        self.screen.key("Escape")
        self.wine.gone(MENU_TITLE)
        self.click_page(LABEL_4)
        self.wine.shown(MENU_TITLE)
        self.screen.key("Down", "Return")
        dialog = self.wine.shown(COMBO_TITLE)
        self.shot("combination-dialog", dialog)
        heard = self.wine.probe_json("self", COMBO_TITLE)
        self.assertEqual((heard["frame"], heard["name"], heard["role"]), ("Key combination", "Key combination", DIALOG))
        controls = self.wine.accessible(COMBO_TITLE)
        self.assertTrue(controls and all(c["found"] and c["name"] for c in controls), controls)
        self.wine.post(COMBO_TITLE, 0x10, 0, 0)  # WM_CLOSE
        self.wine.gone(COMBO_TITLE)

    # 6
    def test_the_function_menu_is_heard_entry_by_entry_from_the_keyboard(self):
        focus_log = self.dir / "focus-events.log"
        focus = self.wine.start(PROBE, "focus", log=focus_log)
        try:
            wait_for(lambda: "ready" in focus_log.read_text(errors="replace"), what="the focus probe")
            # Tab to label 4, as the screen reader hears it focused.
            self.wine.shown(MAIN_TITLE, foreground=True)
            wait_for(lambda: self.screen.key("Tab") or "Button 4: Forward" in self.focused(MAIN_TITLE),
                     timeout=60, interval=0.5, what="label 4 focused")
            self.screen.key("Return")
            self.wine.shown(SUBMENU_TITLE)
            self.shot("menu-opened-on-forward", (0, 0, 1280, 1024))
            # Opened from the keyboard, on the label's function: Forward, in its submenu.
            submenu = self.wine.probe_lines("entries", SUBMENU_TITLE)
            entries = {e["child"]: e for e in submenu[1:]}
            self.assertEqual(entries[submenu[0]["focus"]]["name"], "Forward")
            self.assertTrue(all(e["role"] == MENU_ITEM and e["name"] for e in entries.values()), submenu)
            first = self.wine.probe_lines("entries", MENU_TITLE)
            self.assertEqual(first[0]["role"], POPUP_MENU)
            lit = {e["child"]: e for e in first[1:]}[first[0]["focus"]]
            self.assertEqual((lit["name"], lit["state"] & FOCUSED), ("Mouse functions", FOCUSED))

            def heard():
                """The menu's entries heard taking the focus, in order (a line being written is left for later)."""
                lines = [json.loads(line) for line in focus_log.read_text(errors="replace").splitlines()[1:]
                         if line.endswith("}")]
                return [e for e in lines if e["class"] == "VeldaSkinPopMenu" and e["child"] > 0]

            # Opened: its group and the function in it (in either order, one key's work).
            wait_for(lambda: len(heard()) >= 2, what="the opened menu heard")
            self.assertEqual(sorted(e["name"] for e in heard()), ["Forward", "Mouse functions"])
            # Out of the submenu, up to the basic functions, into them, down to Copy: each heard as it is lit.
            for key, name in (("Left", "Mouse functions"), ("Up", "Basic functions"), ("Right", "Cut"),
                              ("Down", "Copy")):
                count = len(heard())
                self.screen.key(key)
                wait_for(lambda: len(heard()) > count, what=f"{name} heard")
                self.assertEqual([e["name"] for e in heard()[count:]], [name])
            self.assertTrue(all(e["role"] == MENU_ITEM for e in heard()))
            self.screen.key("Return")
            self.wine.gone(MENU_TITLE)
        finally:
            focus.kill()
        self.apply()
        self.assertEqual(int(self.app.mouse_state()["buttons"][4], 16), 0x00060100)

    def marks(self):
        """The marks heard in the main window: (x, y) in the window -> what each says."""
        return {(c["x"], c["y"]): c["name"] for c in self.wine.accessible(MAIN_TITLE)
                if c["role"] == STATIC_TEXT and c["name"] in (ON_MOUSE, NEEDS_PROGRAM)}

    def tooltip_shown(self, x, y, text, what):
        """Rests the pointer at (x, y) on the screen until a tooltip says
        `text`; a look that misses it moves away and back, which shows it again."""
        def shown():
            tips = [json.loads(line)["text"] for line in self.wine.run(PROBE, "tips").stdout.splitlines() if line]
            if text in tips:
                return True
            self.screen.xdotool("mousemove", "--sync", x - 30, y)
            self.screen.xdotool("mousemove", "--sync", x, y)
            return False
        wait_for(shown, timeout=45, interval=1.0, what=what)

    # 7
    def test_each_group_and_function_says_whether_it_works_without_the_program(self):
        # The performance page: the pointer group needs the program, as the
        # automatic switch under the pages does; the other three live on the mouse.
        self.show_page(2)
        marks = self.marks()
        self.assertEqual(Counter(marks.values()), {NEEDS_PROGRAM: 2, ON_MOUSE: 3}, marks)
        left, top, right, bottom = POINTER_GROUP
        pointer = [xy for xy, text in marks.items()
                   if text == NEEDS_PROGRAM and left <= xy[0] < right and top <= xy[1] < bottom]
        self.assertEqual(len(pointer), 1, marks)
        x, y = pointer[0]
        self.tooltip_shown(self.w["x"] + x + 6, self.w["y"] + y + 6, NEEDS_PROGRAM, "the pointer group's tooltip")
        self.shot("performance-marks")
        # The lighting page: the colour and the effect live on the mouse.
        self.show_page(3)
        self.assertEqual(Counter(self.marks().values()), {NEEDS_PROGRAM: 1, ON_MOUSE: 2})
        self.shot("lighting-marks")

        # The function menu: every entry's mark is read as its description;
        # the advanced actions and the screenshots need the program.
        self.show_page(1)
        self.click(*centre(LABEL_4))
        menu = self.wine.shown(MENU_TITLE)
        entries = self.wine.probe_lines("entries", MENU_TITLE)[1:]
        described = {e["name"]: e["description"] for e in entries}
        needing = {"Advanced", "Screenshot"}
        self.assertEqual(described, {name: NEEDS_PROGRAM if name in needing else ON_MOUSE for name in described})
        # Its tooltip, over the mark right of the advanced entry's text (left of its arrow).
        advanced = next(e["child"] for e in entries if e["name"] == "Advanced")
        client_width = menu["width"] - 2
        x, y = menu["x"] + 1 + client_width - 28, menu["y"] + 1 + (advanced - 1) * 26 + 13
        self.tooltip_shown(x, y, NEEDS_PROGRAM, "the advanced entry's tooltip")
        self.shot("menu-marks", (menu["x"] - 40, menu["y"] - 40, menu["width"] + 360, menu["height"] + 80))
        # The pointer opened the advanced submenu on its way: Escape closes it, then the menu.
        self.screen.key("Escape")
        self.wine.gone(SUBMENU_TITLE)
        self.screen.key("Escape")
        self.wine.gone(MENU_TITLE)


if __name__ == "__main__":
    unittest.main()
