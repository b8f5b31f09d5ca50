"""The whole program under Wine against the virtual mouse, driven as a user
would: clicks at the window's pixel positions, keys, the tray messages.
Screenshots are kept under build/e2e/ for people to look at."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (ART, INFO_TITLE, MAIN_TITLE, NAME_BOX, PROFILE, PROFILE_SIZE, REG_KEY, RESET,  # noqa: E402
                     TRAY_TITLE, ScenarioTest, TimerTicks, differing_pixels, profile_name, wait_for)


TAB1_INSIDE = (47, 57, 30, 28)  # page tab 1 inside its one-pixel focus frame


class ProgramTest(ScenarioTest):
    # 1
    def test_start_with_the_mouse_plugged_shows_the_main_window(self):
        w = self.start_plugged()
        self.assertEqual((w["width"], w["height"]), (822, 544))
        self.assertLessEqual(abs(w["x"] - (1280 - 822) // 2), 2)
        self.assertLessEqual(abs(w["y"] - (1024 - 544) // 2), 40)
        # The window is visible before it has painted all of its skin and pages;
        # the shot is taken once tab 1 and the button page are drawn (or at the end of the wait).
        def painted():
            shot = self.shot("main-window", w)
            drawn = (differing_pixels(shot, TAB1_INSIDE, ART / "main-pressed.bmp", TAB1_INSIDE[:2]) == 0 and
                     differing_pixels(shot, (0, 96, 820, 342), ART / "button-page-normal.bmp", (0, 0)) < 820 * 342 // 10)
            return shot if drawn else None
        try:
            shot = wait_for(painted, timeout=15, what="the main window painted")
        except TimeoutError:
            shot = self.shot("main-window", w)
        # Tab 1 marked: inside its focus frame the pressed look, the frame
        # itself drawn over the look (the focus starts there); the other tabs
        # the normal look.
        self.assertEqual(differing_pixels(shot, TAB1_INSIDE, ART / "main-pressed.bmp", TAB1_INSIDE[:2]), 0)
        self.assertGreater(differing_pixels(shot, (46, 56, 32, 30), ART / "main-pressed.bmp", (46, 56)), 50)
        self.assertEqual(differing_pixels(shot, (93, 56, 37, 30), ART / "main-normal.bmp", (93, 56)), 0)
        # The button page is the page shown.
        self.assertLess(differing_pixels(shot, (0, 96, 820, 342), ART / "button-page-normal.bmp", (0, 0)), 820 * 342 // 10)
        # The notification icon is there.
        x, y = self.tray_icon()
        tray = self.screen.screenshot(self.dir / "tray.png")
        self.assertGreater(differing_pixels(tray, (x - 6, y - 6, 12, 12), tray, (x + 60, y - 6)), 20)
        self.assertEqual(self.app.commands()[:2], ["option", "register"])
        self.assertIn("enable", self.app.commands())

    # 2
    def test_start_unplugged_shows_the_message_and_ends_on_ok(self):
        self.app.start_mouse(plugged=False)
        program = self.app.start_program()
        info = self.wine.shown(INFO_TITLE)
        self.assertEqual((info["width"], info["height"]), (330, 160))
        self.shot("not-connected", info)
        self.assertIsNone(self.wine.window(MAIN_TITLE))
        self.click_in(info, 273, 143)  # OK
        self.assertEqual(program.wait(20), 0)

    # 3
    def test_second_start_brings_the_first_window_forward(self):
        self.start_plugged()
        self.click(806, 16)  # close: hides to the tray
        self.app.main_window(visible=False)
        second = self.app.start_program()
        second.wait(30)
        self.app.main_window(visible=True)
        self.assertEqual(sum(1 for x in self.wine.windows() if x["title"] == MAIN_TITLE), 1)

    # 4
    def test_apply_writes_the_default_settings(self):
        self.start_plugged()
        lines = self.apply()
        sent = [l for l in lines if l[2] in ("setting", "data", "option")]
        self.assertEqual(sent[0][2:], ["setting", "1201004000000000"])  # button table, 64 bytes
        self.assertEqual([l[2] for l in sent[1:3]], ["data", "data"])
        # The mouse expects 20 ms before each chunk of a transfer.
        self.assertGreaterEqual(int(sent[2][0]) - int(sent[1][0]), 19)
        state = self.app.mouse_state()
        # The button table as it was sent, the two 32-byte chunks: 16 little-endian slots.
        table = "".join(bytes.fromhex(slot)[::-1].hex() for slot in state["buttons"])
        self.assertEqual(table.upper(), sent[1][3].upper() + sent[2][3].upper())
        self.assertEqual(sent[1][3].upper()[:24], "0100F0000100F1000100F200")
        self.assertTrue(state["dpi"].lower().startswith("02040880"))
        self.assertEqual(state["effect"], [4, 0, 0])
        self.assertEqual(state["interval"], 1)
        self.assertEqual(state["lift"], 128)
        self.assertEqual(self.app.profile(1).stat().st_size, PROFILE_SIZE)
        config = self.wine.reg_binary(REG_KEY, "ConfigInfo")
        self.assertIsNotNone(config)
        self.assertEqual(len(config), 8000)
        self.assertEqual(self.wine.mouse_speed(), 10)
        self.shot("after-apply")

    # 5
    def test_unplug_hides_and_plug_reconnects(self):
        self.start_plugged()
        self.assertEqual(self.app.mouse("unplug").returncode, 0)
        self.app.main_window(visible=False)
        before = len(self.app.log_lines())
        self.assertEqual(self.app.mouse("plug").returncode, 0)
        wait_for(lambda: {"register", "enable"} <= set(self.app.commands(before)),
                 timeout=20, what="register and enable after plugging in")
        x, y = self.tray_icon()
        self.screen.xdotool("mousemove", "--sync", x, y)
        self.screen.xdotool("click", "--repeat", 2, "--delay", 80, 1)  # Show
        self.app.main_window(visible=True)

    # 6
    def test_profile_two_keeps_its_own_name(self):
        self.start_plugged()
        profile1 = wait_for(lambda: self.app.profile(1).exists() and self.app.profile(1).read_bytes(),
                            what="profile 1 made at the first start")
        self.click(*PROFILE[2])
        self.click(*NAME_BOX)
        self.screen.key("ctrl+a")
        self.screen.type_text("Gaming")
        self.apply()
        data = self.app.profile(2).read_bytes()
        self.assertEqual(len(data), PROFILE_SIZE)
        self.assertEqual(profile_name(self.app.profile(2)), "Gaming")
        self.assertEqual(self.app.profile(1).read_bytes(), profile1)
        self.shot("profile-2")

    def test_a_profile_name_takes_spaces(self):
        # Space is a character in the name box, not a key the window discards.
        self.start_plugged()
        self.click(*NAME_BOX)
        self.screen.key("ctrl+a")
        self.screen.type_text("My Game 2")
        self.apply()
        self.assertEqual(profile_name(self.app.profile(1)), "My Game 2")

    # 7
    def test_reset_confirmed_writes_and_cancelled_sends_nothing(self):
        self.start_plugged()
        ticks = TimerTicks(self.wine, MAIN_TITLE, self.dir)
        before = len(self.app.log_lines())
        self.click(*RESET)
        info = self.wine.shown(INFO_TITLE)
        self.shot("reset-question", info)
        self.click_in(info, 278, 143)  # Cancel
        self.wine.gone(INFO_TITLE)
        # A confirmed reset writes at once, before the window takes a marker posted after the answer.
        ticks.wait_taken()
        self.assertEqual(len(self.app.log_lines()), before)

        self.click(*RESET)
        info = self.wine.shown(INFO_TITLE)
        self.click_in(info, 211, 143)  # OK
        self.app.wait_write_done(before)
        self.assertIn("setting", self.app.commands(before))

    # 8
    def test_exit_from_the_tray_menu(self):
        self.start_plugged()
        menu = self.tray_menu()
        self.shot("tray-menu", (0, 0, 1280, 1024))
        self.screen.click(menu["x"] + menu["width"] // 2, menu["y"] + menu["height"] - 14)  # the last item: Exit
        self.assertEqual(self.program.wait(20), 0)
        self.assertIn("unregister", self.app.commands())
        tray = self.wine.window(TRAY_TITLE)
        self.assertTrue(tray is None or not tray["visible"], "the notification icon is gone")

    # 9
    def test_start_exe_from_a_folder_with_spaces(self):
        self.assertIn(" ", str(self.app.folder))
        self.start_plugged(exe="Start.exe")

    # 10
    def test_without_hooktap_a_warning_and_the_program_runs_on(self):
        (self.app.folder / "HookTap.dll").unlink()
        self.app.start_mouse()
        self.program = self.app.start_program()
        warning = self.wine.shown("Warning")
        self.shot("hooktap-warning", warning)
        self.screen.key("Return")
        self.app.main_window()


if __name__ == "__main__":
    unittest.main(verbosity=2)
