"""The notification icon under Wine against the virtual mouse, read as a
person reads it: its tooltip under the pointer and its balloons, which Wine's
tray shows as tooltip windows of its own (their window text is what they
say). Unplugged, the tooltip says so and Show tells it in a balloon; plugged
back, both are as before. The first time the close button hides the window a
balloon says how to exit, once per user (remembered under HKCU). The texts are
those of the shipped language file. Screenshots are kept under build/e2e/tray/."""

import json
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (DIST, INFO_TITLE, MACRO_KEY, MAIN_TITLE, MARKER_TIMER, PROBE, PROGRESS_TITLE, REG_KEY, TRAY_TITLE,  # noqa: E402
                     ScenarioTest, TimerTicks, wait_for)

USER_KEY = r"HKCU\Software\VELDA\Q7TMouse"
CLOSE = (806, 16)
WM_COMMAND = 0x0111
EXIT_COMMAND = 24577  # the notification menu's Exit
BALLOON_DELAY_MS = 2000  # Wine's tray makes a balloon this long after it is asked for
WHOLE_SCREEN = (0, 0, 1280, 1024)
MENU_ITEM = 22  # the height of an item of the notification menu
ABOUT_LINK = (263, 530)
ABOUT_COPY = (106, 126)  # "Copy support information" in About
ABOUT_BACK_UP = (61, 148)
ABOUT_RESTORE = (173, 148)
INFO_OK = (273, 143)  # the OK of a message (dialog pixels)
QUESTION_OK = (211, 143)  # the OK of a question with OK and Cancel
FOLLOWER = """q7t-profile 1
auto-switch on
program "notepad.exe"
dpi 250 2500
"""
WM_CLOSE = 0x0010
BURST_PROFILE = """q7t-profile 1
name "Keeper"
button upper side: macro "Burst"
dpi 500 1500 3000

macro "Burst"
id 0000002a
down A
pause 11
up A
end
"""


def stored_active(wine):
    """The profile (1..5) marked active in the stored table, or None."""
    table = wine.reg_binary(REG_KEY, "ConfigInfo")
    if not table:
        return None
    active = [n + 1 for n in range(5) if int.from_bytes(table[n * 1600:n * 1600 + 4], "little") == 0xBEBE
              and int.from_bytes(table[n * 1600 + 4:n * 1600 + 8], "little") == 1]
    return active[0] if len(active) == 1 else None


def texts():
    """The texts of the language file the program reads, by key."""
    config = ET.parse(DIST / "language.xml").getroot().find("config")
    return {element.tag: element.text or "" for element in config}


class TrayTest(ScenarioTest):
    out = "tray"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        t = texts()
        cls.product = t["str_program_title"]
        cls.unplugged_tip = t["str_tray_unplugged_tip"].replace("%s", cls.product, 1)
        cls.unplugged = t["str_tray_unplugged"]
        cls.running = t["str_tray_running"]
        cls.closed = t["str_tray_closed"].replace("%s", t["str_exit"], 1)

    def setUp(self):
        super().setUp()
        self.wine.reg_delete(USER_KEY)

    def shown_texts(self):
        """What the visible tooltip windows (the icon's tooltip, balloons) say."""
        out = self.wine.run(PROBE, "tips", timeout=30)
        return [json.loads(line)["text"] for line in out.stdout.splitlines() if line.strip()]

    def wait_shown(self, text, what):
        wait_for(lambda: text in self.shown_texts(), timeout=30, what=what)

    def wait_tooltip(self, text, what):
        """Rests the pointer on the icon until its tooltip says `text`. A
        tooltip that went by itself comes back only for a pointer that left
        the icon and came back, so each look that misses it does that again."""
        x, y = self.tray_icon()

        def shown():
            if text in self.shown_texts():
                return True
            self.screen.xdotool("mousemove", "--sync", x + 4, y + 40)
            self.screen.xdotool("mousemove", "--sync", x, y)
            return False
        wait_for(shown, timeout=45, interval=1.0, what=what)

    def double_click_icon(self):
        x, y = self.tray_icon()
        self.screen.xdotool("mousemove", "--sync", x, y)
        self.screen.xdotool("click", "--repeat", 2, "--delay", 80, 1)

    def test_unplugged_the_icon_says_so_and_plugged_back_shows_the_window(self):
        self.start_plugged()
        self.wait_tooltip(self.product, "the tooltip naming the product")

        self.assertEqual(self.app.mouse("unplug").returncode, 0)
        self.app.main_window(visible=False)
        self.wait_tooltip(self.unplugged_tip, "the tooltip saying the mouse is not connected")
        self.shot("unplugged-tooltip", WHOLE_SCREEN)

        self.double_click_icon()
        self.wait_shown(self.unplugged, "the balloon saying the mouse is not connected")
        self.shot("unplugged-balloon", WHOLE_SCREEN)
        self.assertFalse(self.wine.window(MAIN_TITLE)["visible"])

        self.assertEqual(self.app.mouse("plug").returncode, 0)
        self.wait_tooltip(self.product, "the tooltip naming the product again")
        self.double_click_icon()
        self.app.main_window(visible=True)

    def test_the_first_close_says_how_to_exit_once_per_user(self):
        self.start_plugged()
        self.click(*CLOSE)
        self.app.main_window(visible=False)
        self.wait_shown(self.closed, "the balloon of the first close")
        self.shot("first-close-balloon", WHOLE_SCREEN)
        self.assertEqual(self.wine.reg_values(USER_KEY).get("CloseNoticeShown"), 1)
        # Per user only: the machine's key, when there is one, holds no such value.
        self.assertIsNone((self.wine.reg_values(r"HKLM\Software\VELDA\Q7TMouse") or {}).get("CloseNoticeShown"))

        # The program again, for the same user. Wine's tray makes a balloon
        # with a timer (BALLOON_CREATE_TIMER, 1) on the icon's window two
        # seconds after it is asked for: the tray's thread is tapped, its
        # first tick of that timer (the start-up balloon) names the icon's
        # window, and after the close the thread is followed until it is past
        # those two seconds, then looked at.
        self.assertTrue(self.wine.post(MAIN_TITLE, WM_COMMAND, EXIT_COMMAND, 0))
        self.wine.gone(MAIN_TITLE)
        tray = TimerTicks(self.wine, TRAY_TITLE, self.dir / "tray-tap")
        self.program = self.app.start_program()
        self.w = self.app.main_window()
        ticks = TimerTicks(self.wine, MAIN_TITLE, self.dir / "tap")
        icon = wait_for(lambda: next((hwnd for _, hwnd, timer in self.ticks_of(tray) if timer == 1), None),
                        timeout=30, what="the start-up balloon made")
        self.click(*CLOSE)
        self.app.main_window(visible=False)
        ticks.wait_taken()
        closed_at = self.tray_time(tray)
        wait_for(lambda: self.tray_time(tray) > closed_at + BALLOON_DELAY_MS + 1000, timeout=30, interval=0.5,
                 what="the tray's thread past the time a balloon is made")
        made = [at for at, hwnd, timer in self.ticks_of(tray) if hwnd == icon and timer == 1 and at > closed_at]
        self.assertEqual(made, [], "a balloon made after the second close")
        self.assertNotIn(self.closed, self.shown_texts())
        self.shot("second-close", WHOLE_SCREEN)

    def start_with_profile_3(self, text):
        """The program started with profile 3 of that text in its folder and table."""
        fixture = self.fixture({3: text})
        self.app.profile(3).parent.mkdir(parents=True, exist_ok=True)
        self.app.profile(3).write_bytes(fixture.profile(3).read_bytes())
        self.start_with_table(fixture)

    def dpi_levels(self):
        """The DPI levels the mouse holds, as its state reports them."""
        return self.app.mouse_state()["dpi"].lower()

    def test_a_profile_chosen_from_the_tray_menu_reaches_the_mouse(self):
        self.start_with_profile_3("q7t-profile 1\ndpi 250 2500\n")
        menu = self.tray_menu()
        self.shot("tray-menu", WHOLE_SCREEN)
        before = len(self.app.log_lines())
        # The third item: profile 3, below the menu's frame.
        self.screen.click(menu["x"] + menu["width"] // 2, menu["y"] + 3 + 2 * MENU_ITEM + MENU_ITEM // 2)
        self.wine.shown(PROGRESS_TITLE)  # the progress Apply shows
        self.app.wait_write_done(before)
        wait_for(lambda: stored_active(self.wine) == 3, what="profile 3 stored as current")
        self.assertTrue(self.dpi_levels().startswith("0125"), self.dpi_levels())  # 250 and 2500 DPI
        self.shot("profile-3-on-the-mouse")

    def test_the_fallback_profile_comes_back_when_the_listed_program_leaves(self):
        self.wine.reg_add_dword(REG_KEY, "FallbackProfile", 1)
        self.start_with_profile_3(FOLLOWER)
        self.shot("fallback-option")
        before = len(self.app.log_lines())
        self.wine.start("notepad", log=self.app.output)
        wait_for(lambda: stored_active(self.wine) == 3, timeout=20, what="the switch to profile 3")
        self.app.wait_write_done(before)
        self.assertTrue(self.dpi_levels().startswith("0125"), self.dpi_levels())  # profile 3: 250 and 2500 DPI
        notepad = wait_for(lambda: next((w["title"] for w in self.wine.windows()
                                         if w["title"].endswith("Notepad") and w["visible"]), None),
                           what="the editor's window")
        before = len(self.app.log_lines())
        self.assertTrue(self.wine.post(notepad, WM_CLOSE))
        wait_for(lambda: stored_active(self.wine) == 1, timeout=20, what="the switch back to profile 1")
        self.app.wait_write_done(before)
        self.assertTrue(self.dpi_levels().startswith("020408"), self.dpi_levels())  # profile 1: 500, 1000, 2000
        self.assertEqual(self.wine.reg_values(REG_KEY).get("FallbackProfile"), 1)

    def test_about_copies_the_support_information(self):
        self.start_plugged()
        self.click(*ABOUT_LINK)
        about = self.wine.shown("About")
        self.shot("about", about)
        self.click_in(about, *ABOUT_COPY)
        text = wait_for(lambda: self.wine.clipboard_text(), what="the support text on the clipboard")
        lines = [line for line in text.splitlines() if line]  # the console may double the line ends
        self.assertEqual(lines[0], "Q7TMouse 1.0.0")
        self.assertTrue(lines[1].startswith("Windows "))
        self.assertIn("mouse: connected", lines)
        self.assertIn("profile shown: 1, on the mouse: 1", lines)
        self.assertTrue(any(line.startswith("profile 1: name ") and "active" in line for line in lines), lines)
        self.shot("about-copied", self.wine.window("About"))

    def about_link(self, link):
        self.click(*ABOUT_LINK)
        self.click_in(self.wine.shown("About"), *link)
        self.wine.gone("About")

    def answer_message(self, name, at):
        message = self.wine.shown(INFO_TITLE, foreground=True)
        self.shot(name, message)
        self.click_in(message, *at)
        self.wine.gone(INFO_TITLE)

    def test_about_backs_up_everything_and_restores_it(self):
        # Profile 1 as the user set it up and applied it, its macro stored.
        made = self.fixture({1: BURST_PROFILE})
        (self.app.folder / "Profile").mkdir(exist_ok=True)
        self.app.profile(1).write_bytes(made.profile(1).read_bytes())
        self.wine.reg_add_binary(MACRO_KEY + r"\0000002a", None, made.macros()[0x2A])
        self.wine.reg_add_binary(REG_KEY, "ConfigInfo", made.table())
        self.start_plugged()
        self.apply()
        levels = self.dpi_levels()
        table = self.wine.reg_binary(REG_KEY, "ConfigInfo")
        burst = self.wine.reg_binary(MACRO_KEY + r"\0000002a", None)

        backup = self.dir / "everything.txt"
        self.about_link(ABOUT_BACK_UP)
        self.file_dialog("Save As", backup)
        self.answer_message("backed-up", INFO_OK)
        text = backup.read_text()
        self.assertTrue(text.startswith("q7t-backup 1\n"), text[:40])
        self.assertIn('name "Keeper"', text)
        self.assertIn('macro "Burst"', text)

        # Another program then leaves the store changed: the table as another
        # set of profiles has it, the macro gone.
        other = self.fixture({1: FOLLOWER})
        self.wine.reg_add_binary(REG_KEY, "ConfigInfo", other.table())
        self.wine.reg_delete(MACRO_KEY + r"\0000002a")

        before = len(self.app.log_lines())
        self.about_link(ABOUT_RESTORE)
        self.file_dialog("Open", backup)
        self.answer_message("restore-question", QUESTION_OK)
        self.app.wait_write_done(before)
        self.answer_message("restored", INFO_OK)
        self.assertEqual(self.wine.reg_binary(REG_KEY, "ConfigInfo"), table)
        self.assertEqual(self.wine.reg_binary(MACRO_KEY + r"\0000002a", None), burst)
        self.assertEqual(self.dpi_levels(), levels)
        kept = (self.dir / "everything (before restore).txt").read_text()
        self.assertIn('program "notepad.exe"', kept)  # the state before, as the other program left it
        self.shot("after-restore")

    @staticmethod
    def ticks_of(tap):
        """(milliseconds, window, timer) of each timer tick the tapped thread took."""
        if not tap.log.exists():
            return []
        words = [line.split() for line in tap.log.read_text().splitlines()]
        return [(int(w[0]), w[1], int(w[2])) for w in words if len(w) == 3]

    def tray_time(self, tray):
        """The tray thread's clock when it took a marker posted now."""
        tray.wait_taken(TRAY_TITLE)
        return max(at for at, _, timer in self.ticks_of(tray) if timer == MARKER_TIMER)

if __name__ == "__main__":
    unittest.main(verbosity=2)
