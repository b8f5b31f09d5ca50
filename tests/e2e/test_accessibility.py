"""The program as a screen reader finds it, from another process under Wine:
every control shown on each page answers with a name and a role of its own,
chosen controls with the names and states of the language file, and a click
changes what is heard. Screenshots of each page are kept under build/e2e/."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import MAIN_TITLE, PAGE_TOP, ScenarioTest, centre, wait_for  # noqa: E402

# Active Accessibility's roles and states (oleacc.h).
LIST, PAGE_TAB, INDICATOR, GRAPHIC, TEXT, PUSH_BUTTON, CHECK_BUTTON, RADIO_BUTTON, PROGRESS_BAR, SLIDER = (
    0x21, 0x25, 0x27, 0x28, 0x2A, 0x2B, 0x2C, 0x2D, 0x30, 0x33)
ROLES = {LIST, PAGE_TAB, INDICATOR, GRAPHIC, TEXT, PUSH_BUTTON, CHECK_BUTTON, RADIO_BUTTON, PROGRESS_BAR, SLIDER}
UNAVAILABLE, SELECTED, CHECKED, INVISIBLE = 0x1, 0x2, 0x10, 0x8000

TABS = {1: ((46, 56, 78, 86), "Buttons"), 2: ((93, 56, 130, 86), "Performance"),
        3: ((145, 56, 178, 86), "Lighting"), 4: ((193, 56, 226, 86), "Macros")}
DPI_1000 = (277, 124, 323, 139)  # performance page pixels

# What chosen controls say on each page: name -> (role, the states of CHECKED,
# SELECTED and UNAVAILABLE they have).
HEARD = {
    1: {"Buttons": (PAGE_TAB, SELECTED), "Profile 1": (PAGE_TAB, SELECTED), "Apply": (PUSH_BUTTON, 0),
        "Minimise": (PUSH_BUTTON, 0), "Close window": (PUSH_BUTTON, 0), "Profile name:": (TEXT, 0),
        "Switch with a program": (CHECK_BUTTON, 0), "Button 1: Left click": (PUSH_BUTTON, 0),
        "Button 4: Forward": (PUSH_BUTTON, 0)},
    2: {"Performance": (PAGE_TAB, SELECTED), "Sensitivity levels (DPI): 500": (CHECK_BUTTON, CHECKED),
        "Sensitivity levels (DPI): 250": (CHECK_BUTTON, 0), "Report rate: 1000 Hz": (RADIO_BUTTON, CHECKED),
        "Enhance pointer precision": (CHECK_BUTTON, 0), "Pointer speed": (SLIDER, 0), "Lift height": (SLIDER, 0)},
    3: {"Lighting": (PAGE_TAB, SELECTED), "Custom colour": (RADIO_BUTTON, CHECKED),
        "Preset colours": (RADIO_BUTTON, 0), "Colour cycle": (RADIO_BUTTON, UNAVAILABLE),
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


if __name__ == "__main__":
    unittest.main()
