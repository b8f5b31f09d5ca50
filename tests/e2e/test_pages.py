"""The performance page and the lighting page under Wine against the virtual
mouse, driven as a user would: tabs, buttons, sliders dragged, numbers typed,
a click on the colour strip, then Apply and the mouse's state. Screenshots of
both pages are kept under build/e2e/ for people to look at."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import ART, INFO_TITLE, PAGE_TOP, PROBE, PROFILE, ScenarioTest, differing_pixels, pixel, wait_for  # noqa: E402

TAB_PERFORMANCE = (111, 71)
DISCARD = (211, 143)  # the second answer of the question about unapplied edits (dialog pixels)
TAB_LIGHTING = (161, 71)

# Performance page (page pixels).
DPI_RECTS = {250: (131, 124, 181, 139), 500: (206, 124, 253, 139), 1000: (277, 124, 323, 139),
             1250: (352, 124, 397, 139), 1500: (131, 154, 181, 169), 2000: (206, 154, 253, 169),
             2500: (277, 154, 323, 169), 3000: (352, 154, 397, 169)}
RATE_125 = (134, 253, 192, 273)
PRECISION = (476, 282, 490, 296)
LIFT_BAR = (485, 130, 689, 145)
SPEED_BAR = (485, 262, 689, 277)
SPEED_TRACK = (492, 683)

# Lighting page (page pixels).
SWATCH = {1: (140, 48, 173, 78), 3: (172, 48, 205, 78), 7: (332, 48, 365, 78)}
PRESET_CHOICE = (95, 16, 118, 38)
CUSTOM_CHOICE = (423, 16, 445, 38)
EFFECT = {2: (442, 225, 461, 244), 5: (144, 285, 165, 304)}
SPEED_UP = (657, 225, 672, 235)
GREEN_BAR = (500, 87, 656, 102)
BLUE_FIELD = (670, 115, 695, 130)
STRIP_POINT = (600, 157)

THUMB = (14, 15)  # skins\Icon\Slider.png


def thumb_left(value, lo, hi, bar_width):
    """Where a slider's thumb stands for a value (bar pixels)."""
    return (bar_width - THUMB[0]) * (value - lo) // (hi - lo)


def value_at_thumb(left, lo, hi, bar_width):
    """The value a slider reports for its thumb at `left` (bar pixels)."""
    return lo + (hi - lo) * left // (bar_width - THUMB[0])


class PagesTest(ScenarioTest):
    start_at_setup = True

    def drag_page(self, x, y, dx):
        """Presses at page (x, y), moves dx pixels in small steps and releases."""
        sx, sy = self.w["x"] + x, self.w["y"] + y + PAGE_TOP
        self.screen.xdotool("mousemove", "--sync", sx, sy)
        self.screen.xdotool("mousedown", 1)
        step = 1 if dx > 0 else -1
        for moved in range(step * 10, dx + step, step * 10):
            self.screen.xdotool("mousemove", "--sync", sx + moved, sy)
        self.screen.xdotool("mousemove", "--sync", sx + dx, sy)
        self.screen.xdotool("mouseup", 1)

    # Looking at a page.
    def look(self, shot, page, rect):
        """'pressed' or 'normal': which look of the page the control at `rect` shows."""
        left, top, right, bottom = rect
        area = (left, top + PAGE_TOP, right - left, bottom - top)
        for look in ("pressed", "normal"):
            if differing_pixels(shot, area, ART / f"{page}-{look}.bmp", (left, top)) == 0:
                return look
        return "other"

    def wait_looks(self, name, page, expected):
        """Waits until every control of `expected` (rect -> look) shows its look."""
        self.rest_pointer()

        def check():
            shot = self.shot(name)
            return all(self.look(shot, page, rect) == look for rect, look in expected.items())
        wait_for(check, timeout=20, interval=0.5, what=f"the looks of {name}")

    def dpi_looks(self, checked):
        return {rect: "pressed" if dpi in checked else "normal" for dpi, rect in DPI_RECTS.items()}

    # 1
    def test_performance_page_settings_reach_the_mouse_and_windows(self):
        self.click(*TAB_PERFORMANCE)
        self.wait_looks("performance-defaults", "performance-page", self.dpi_looks({500, 1000, 2000}))
        self.click_page(DPI_RECTS[1000])
        self.click_page(DPI_RECTS[250])
        self.click_page(RATE_125)

        # The lift-height thumb, dragged 40 pixels to the left from 128.
        width = LIFT_BAR[2] - LIFT_BAR[0]
        left = thumb_left(128, 116, 143, width)
        self.drag_page(LIFT_BAR[0] + left + THUMB[0] // 2, (LIFT_BAR[1] + LIFT_BAR[3]) // 2, -40)
        lift = value_at_thumb(left - 40, 116, 143, width)

        # The pointer speed: a click on its bar jumps the thumb there.
        x = 640
        speed = 1 + 19 * (x - SPEED_TRACK[0]) // (SPEED_TRACK[1] - SPEED_TRACK[0])
        self.click_page((x, (SPEED_BAR[1] + SPEED_BAR[3]) // 2))
        self.click_page(PRECISION)

        expected = self.dpi_looks({250, 500, 2000})
        expected[RATE_125] = "pressed"
        expected[PRECISION] = "pressed"
        self.wait_looks("performance-changed", "performance-page", expected)

        self.apply()
        state = self.app.mouse_state()
        self.assertTrue(state["dpi"].lower().startswith("01020880"), state["dpi"])
        self.assertEqual(state["interval"], 8)
        self.assertEqual(state["lift"], lift)
        self.assertNotEqual(lift, 128)
        self.assertEqual(self.wine.mouse_speed(), speed)
        self.assertEqual(self.wine.run(PROBE, "mouse").stdout.split()[2], "1")
        self.shot("performance-applied")

    def test_a_fourth_dpi_level_refused_is_told_under_the_levels(self):
        hint = (132, 178, 408, 196)  # page pixels: the line under the DPI buttons
        left, top, right, bottom = hint
        area = (left, top + PAGE_TOP, right - left, bottom - top)

        def painted(shot):
            return differing_pixels(shot, area, ART / "performance-page-normal.bmp", (left, top)) > 0
        self.click(*TAB_PERFORMANCE)
        self.wait_looks("dpi-three", "performance-page", self.dpi_looks({500, 1000, 2000}))
        self.assertFalse(painted(self.shot("dpi-three")), "no hint before a level is refused")
        self.click_page(DPI_RECTS[3000])
        self.rest_pointer()
        wait_for(lambda: painted(self.shot("dpi-fourth-refused")), timeout=20, interval=0.5, what="the hint")
        self.wait_looks("dpi-fourth-refused", "performance-page", self.dpi_looks({500, 1000, 2000}))
        # A level taken puts the hint away.
        self.click_page(DPI_RECTS[1000])
        self.wait_looks("dpi-one-less", "performance-page", self.dpi_looks({500, 2000}))
        wait_for(lambda: not painted(self.shot("dpi-one-less")), timeout=20, interval=0.5, what="the hint gone")

    # 2
    def test_lighting_page_colours_and_effects_reach_the_mouse(self):
        self.click(*TAB_LIGHTING)
        self.wait_looks("lighting-defaults", "lighting-page",
                        {CUSTOM_CHOICE: "pressed", PRESET_CHOICE: "normal", EFFECT[5]: "pressed"})

        self.click_page(SWATCH[1])
        self.click_page(EFFECT[2])
        self.click_page(SPEED_UP)
        self.click_page(SPEED_UP)
        self.wait_looks("lighting-swatch", "lighting-page",
                        {SWATCH[1]: "pressed", PRESET_CHOICE: "pressed", CUSTOM_CHOICE: "normal",
                         EFFECT[2]: "pressed", EFFECT[5]: "normal"})
        sent = self.apply()
        state = self.app.mouse_state()
        self.assertEqual(state["color"], [0xFA, 0x12, 0x00])
        self.assertEqual(state["effect"], [2, 5, 1])
        colour = [l[3] for l in sent if l[2] == "setting" and l[3].lower().startswith("0c01")]
        self.assertEqual([c.lower()[:10] for c in colour], ["0c0112fa00"])  # green, red, blue

        # The green thumb dragged 60 pixels from 0; 77 typed into the blue field.
        width = GREEN_BAR[2] - GREEN_BAR[0]
        self.drag_page(GREEN_BAR[0] + THUMB[0] // 2, (GREEN_BAR[1] + GREEN_BAR[3]) // 2, 60)
        green = value_at_thumb(60, 0, 255, width)
        self.click_page(BLUE_FIELD)
        self.screen.key("End", "BackSpace", "BackSpace", "BackSpace")
        self.screen.type_text("77")
        self.wait_looks("lighting-custom", "lighting-page",
                        {CUSTOM_CHOICE: "pressed", PRESET_CHOICE: "normal", SWATCH[1]: "normal"})
        self.apply()
        self.assertEqual(self.app.mouse_state()["color"], [255, green, 77])

        # A click on the colour strip takes the colour under the pointer.
        self.rest_pointer()
        before = self.shot("lighting-before-strip")
        under = pixel(before, STRIP_POINT[0], STRIP_POINT[1] + PAGE_TOP)
        self.click_page(STRIP_POINT)
        self.apply()
        self.assertEqual(tuple(self.app.mouse_state()["color"]), under)
        self.rest_pointer()
        self.shot("lighting-applied")

    # 3
    def test_profile_switch_shows_the_stored_values_of_each_profile(self):
        # Profile 2 gets its own values: DPI 1000, 2000, 3000 and swatch 7.
        self.click(*PROFILE[2])
        self.click(*TAB_PERFORMANCE)
        self.click_page(DPI_RECTS[500])
        self.click_page(DPI_RECTS[3000])
        self.click(*TAB_LIGHTING)
        self.click_page(SWATCH[7])
        self.apply()
        self.assertTrue(self.app.mouse_state()["dpi"].lower().startswith("040826"))

        # Profile 1 is changed but not applied.
        self.click(*PROFILE[1])
        self.wait_looks("profile1-lighting", "lighting-page", {CUSTOM_CHOICE: "pressed", SWATCH[7]: "normal"})
        self.click_page(SWATCH[3])
        self.click(*TAB_PERFORMANCE)
        self.click_page(DPI_RECTS[1000])
        self.wait_looks("profile1-changed", "performance-page", self.dpi_looks({500, 2000}))

        # Profile 2 shows its own values, the change of profile 1 discarded
        # when the program asks...
        self.click(*PROFILE[2])
        question = self.wine.shown(INFO_TITLE, foreground=True)
        self.screen.click(question["x"] + DISCARD[0], question["y"] + DISCARD[1])
        self.wine.gone(INFO_TITLE)
        self.wait_looks("profile2-performance", "performance-page", self.dpi_looks({1000, 2000, 3000}))
        self.click(*TAB_LIGHTING)
        self.wait_looks("profile2-lighting", "lighting-page",
                        {SWATCH[7]: "pressed", SWATCH[3]: "normal", PRESET_CHOICE: "pressed", CUSTOM_CHOICE: "normal"})

        # ...and profile 1 its stored ones, without the change never applied.
        self.click(*PROFILE[1])
        self.wait_looks("profile1-lighting-again", "lighting-page",
                        {CUSTOM_CHOICE: "pressed", SWATCH[3]: "normal", SWATCH[7]: "normal"})
        self.click(*TAB_PERFORMANCE)
        self.wait_looks("profile1-performance-again", "performance-page", self.dpi_looks({500, 1000, 2000}))
        self.apply()
        state = self.app.mouse_state()
        self.assertTrue(state["dpi"].lower().startswith("02040880"), state["dpi"])
        self.assertEqual(state["color"], [255, 0, 0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
