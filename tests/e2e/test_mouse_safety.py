"""What reaches the mouse when what it is given is wrong, under Wine against
the virtual mouse: a macro longer than the mouse holds, a profile with values
the mouse cannot take, a button bound to a macro that is gone, and a driver
that went away and came back without a plug notification. Each scenario looks
at what the mouse holds afterwards. Screenshots are kept under build/e2e/."""

import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (APPLY, INFO_TITLE, MACRO_KEY, MAIN_TITLE, ScenarioTest, display_text,  # noqa: E402
                     profile_text, q7tctl, wait_for)

# The mouse's button table: the slot of each of the seven controls.
BUTTON_SLOT = [0, 1, 2, 4, 5, 14, 15]
LEFT_CLICK = 0x00F00001
# Where a profile file holds the values damaged below: values the mouse cannot
# take, which no profile text can say.
SETTINGS = {"dpi": 22012, "rate": 22024, "effect": 22564, "lift": 22584}


def pressed_after(image_hex, entries):
    """The usages a macro image leaves pressed: each entry is a press (01), a
    release (81) or a long pause (00, then its count in the next entry)."""
    image = bytes.fromhex(image_hex)
    held = []
    e = 1
    while e < entries:
        step, usage = image[2 * e], image[2 * e + 1]
        if step == 0x00:
            e += 2
            continue
        if step & 0x80:
            if usage in held:
                held.remove(usage)
        elif usage not in held:
            held.append(usage)
        e += 1
    return held


class MouseSafetyTest(ScenarioTest):
    out = "mouse-safety"

    def apply_past_info(self):
        """Clicks Apply; the program's message comes first and is closed; then
        waits until the write is over. Returns the message window."""
        before = len(self.app.log_lines())
        self.click(*APPLY)
        info = self.wine.shown(INFO_TITLE)
        self.shot("apply-message", (0, 0, 1280, 1024))
        self.screen.key("Return")
        self.wine.gone(INFO_TITLE)
        self.app.wait_write_done(before)
        return info

    def slot(self, state, button):
        return int(state["buttons"][BUTTON_SLOT[button]], 16)

    # A macro cut where the mouse's capacity ends: Ctrl is held around 127
    # taps of B, 256 events for 254 entries.
    def test_a_macro_longer_than_the_mouse_holds_leaves_no_key_pressed(self):
        rows = "down L_Ctrl\n" + "down B\nup B\n" * 127 + "up L_Ctrl\n"
        fixture = self.fixture({1: f"""q7t-profile 1
button upper side: macro "Long"

macro "Long"
id 00000061
{rows}end
"""})
        self.start_with_table(fixture)
        self.bind_and_apply(fixture)

        state = self.app.mouse_state()
        code = self.slot(state, 3)
        entries = code >> 24
        self.assertEqual(code & 0x00FFFFFF, 0x00010009, "slot 1 holds the macro")
        self.assertEqual(entries, 255)
        image = state["macros"][0].lower()
        self.assertEqual(pressed_after(image, entries), [], "nothing stays pressed")
        self.assertEqual(image[(entries - 3) * 4:entries * 4], "0105" "8105" "81e0")
        self.assertEqual(image[entries * 4:], "0" * (1024 - entries * 4))
        out = self.app.mouse("press", 3, "--log-only")
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertIn("macro slot 1, 254 events", out.stdout)

    # Values the mouse cannot take in a profile that passes the file checks.
    def test_a_profile_with_values_the_mouse_cannot_take_sends_the_defaults_instead(self):
        profiles = self.app.folder / "Profile"
        profiles.mkdir()
        q7tctl("profile", "new", "Damaged", self.app.profile(1))
        damaged = bytearray(self.app.profile(1).read_bytes())
        struct.pack_into("<III", damaged, SETTINGS["dpi"], 0, 65535, 0xFFFFFFFF)
        struct.pack_into("<I", damaged, SETTINGS["rate"], 99)
        struct.pack_into("<I", damaged, SETTINGS["lift"], 0xFFFFFFFF)
        struct.pack_into("<I", damaged, SETTINGS["effect"], 99)
        self.app.profile(1).write_bytes(bytes(damaged))

        self.app.start_mouse()
        self.app.start_program()
        self.wine.shown("Info")  # told once that values were reset
        self.shot("reset-message", (0, 0, 1280, 1024))
        self.screen.key("Return")
        self.wine.gone("Info")
        self.w = self.app.main_window()
        self.assertEqual((profiles / "Profile1.cfg.bad").read_bytes(), bytes(damaged))
        self.assertIn("\nlift-height 128\n", profile_text(self.app.profile(1)))
        self.apply()  # no second message

        state = self.app.mouse_state()
        self.assertTrue(state["dpi"].lower().startswith("020408"), state["dpi"])
        self.assertEqual(state["interval"], 1)
        self.assertEqual(state["lift"], 128)
        self.assertEqual(state["effect"], [4, 0, 0])
        self.assertEqual(self.slot(state, 0), LEFT_CLICK)
        self.assertEqual((profiles / "Profile1.cfg.bad").read_bytes(), bytes(damaged), "kept as it was")

    # The macro a button is bound to is deleted from the registry.
    def test_a_button_bound_to_a_macro_that_is_gone_is_named_before_the_write(self):
        fixture = self.fixture({1: """q7t-profile 1
button upper side: macro "Vanishing"
button lower side: macro "Staying"

macro "Vanishing"
id 00000071
down A
up A
end

macro "Staying"
id 00000072
down A
up A
end
"""})
        self.start_with_table(fixture)
        self.bind_and_apply(fixture)
        self.assertEqual(self.slot(self.app.mouse_state(), 3) & 0xFFFFFF, 0x010009)

        self.wine.reg_delete(MACRO_KEY + r"\00000071")
        self.apply_past_info()
        state = self.app.mouse_state()
        self.assertEqual(self.slot(state, 3), 0, "nothing is bound in the mouse")
        self.assertEqual(self.slot(state, 4) & 0xFFFFFF, 0x010009, "the macro still there takes slot 1")
        self.assertEqual(self.slot(state, 0), LEFT_CLICK, "the rest is written")
        # The label says the macro is missing; the saved binding keeps its
        # name, so the profile still names it if the macro comes back.
        wait_for(lambda: any("Macro missing" in c.get("name", "") for c in self.wine.accessible(MAIN_TITLE)),
                 what="the label saying its macro is missing")
        self.assertEqual(display_text(self.app.profile(1), 3), "Vanishing")
        self.assertEqual(display_text(self.app.profile(1), 4), "Staying")

    def restart_mouse(self):
        """The virtual mouse's process ends and starts again: the program's
        device handle reaches nothing, and no plug notification says so."""
        self.assertEqual(self.app.mouse("quit").returncode, 0)
        wait_for(lambda: self.app.mouse("state").returncode != 0, what="the virtual mouse to end")
        self.app.start_mouse()

    # The driver's process restarted under the running program.
    def test_apply_reaches_a_mouse_whose_driver_came_back(self):
        self.start_plugged()
        self.restart_mouse()
        fresh = self.app.mouse_state()
        self.assertFalse(fresh["registered"])
        self.assertEqual(self.slot(fresh, 0), 0, "a new mouse holds nothing")
        self.apply()
        state = self.app.mouse_state()
        self.assertTrue(state["registered"] and state["enabled"])
        self.assertEqual(self.slot(state, 0), LEFT_CLICK)
        self.assertEqual(state["lift"], 128)

    def test_apply_without_the_driver_says_the_mouse_is_not_connected(self):
        self.start_plugged()
        self.assertEqual(self.app.mouse("quit").returncode, 0)
        wait_for(lambda: self.app.mouse("state").returncode != 0, what="the virtual mouse to end")
        self.click(*APPLY)
        self.wine.shown(INFO_TITLE)
        self.shot("not-connected", (0, 0, 1280, 1024))
        self.screen.key("Return")
        self.wine.gone(INFO_TITLE)
        # The mouse comes back: the next Apply reaches it.
        self.app.start_mouse()
        self.apply()
        self.assertEqual(self.slot(self.app.mouse_state(), 0), LEFT_CLICK)


if __name__ == "__main__":
    unittest.main(verbosity=2)
