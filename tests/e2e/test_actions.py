"""What the mouse's buttons do beyond the mouse, under Wine against the
virtual mouse: programs and files opened by a press, screenshots, keys and
macros typed into the focused window, and the profile that follows the
program in the foreground. Functions are bound in profile texts that q7tctl
turns into the profile file, the macro records and the profile table, then
applied as a user would."""

import shutil
import struct
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (ENTRY_SIZE, FOREGROUND_TIMER, INFO_TITLE, MAIN_TITLE, PROGRESS_TITLE, REG_KEY,  # noqa: E402
                     RESET, WITNESS, ScenarioTest, TimerTicks, quoted, wait_for, windows_path)

USER_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"

WITNESS_TITLE = "Q7T key witness"

# Profile 3 follows the text editor (the name as Windows gives it, or as typed).
EDITOR_PROFILE = """q7t-profile 1
auto-switch on
program "{}"
"""


def active_profile(wine):
    """The profile (1..5) marked active in the stored ConfigInfo, or None."""
    table = wine.reg_binary(REG_KEY, "ConfigInfo")
    if not table:
        return None
    marked = [n for n in range(1, 6) if struct.unpack_from("<I", table, (n - 1) * ENTRY_SIZE + 4)[0] == 1]
    return marked[0] if len(marked) == 1 else None


class ActionsTest(ScenarioTest):
    out = "actions"

    def setUp(self):
        super().setUp()
        self.tools = self.dir / "My Tools"
        self.tools.mkdir(parents=True)

    def press(self, control):
        out = self.app.mouse("press", control)
        self.assertEqual(out.returncode, 0, out.stderr)
        return out.stdout

    def press_lines(self):
        return [" ".join(l[1:]) for l in self.app.log_lines() if len(l) > 1 and l[1] == "press"]

    def witness(self):
        """The key witness window in front; returns its record file."""
        record = self.dir / "keys.txt"
        self.wine.start(WITNESS, "keys", windows_path(record), log=self.app.output)
        wait_for(lambda: record.exists() and "ready" in record.read_text(), what="the key witness")
        self.wine.shown(WITNESS_TITLE)
        self.screen.click(300, 250)  # inside the witness: it has the focus
        self.wine.shown(WITNESS_TITLE, foreground=True)
        return record

    @staticmethod
    def received(record):
        """(milliseconds, message) of what the witness received, clicks left out."""
        rows = []
        for line in record.read_text().splitlines():
            ms, _, message = line.partition(" ")
            if message != "ready" and "button" not in message:
                rows.append((int(ms), message))
        return rows

    # 1
    def test_a_press_opens_the_bound_program_and_file(self):
        self.start_with_table()
        program = self.tools / "leave mark.exe"
        shutil.copy(WITNESS, program)
        marks = self.tools / "marks.txt"
        # Middle: open, with an empty path (which only a code can say); a
        # program opened as it is; a file opened quoted, it has spaces.
        self.bind_and_apply(self.fixture({1: f"""q7t-profile 1
button middle: type 19
  code 0x00d20006
button upper side: open program {quoted(windows_path(program))}
button lower side: open file {quoted(windows_path(program))}
"""}))
        self.assertIn("event 4000D200", self.press(2))
        self.assertIn("event 4000D300", self.press(3))
        # Events are handled in order: once the program has run, the empty
        # path's event has been handled too, and did nothing.
        wait_for(lambda: marks.exists() and len(marks.read_text().splitlines()) == 1, what="the program to run")
        self.assertIn("event 4000E400", self.press(4))
        wait_for(lambda: len(marks.read_text().splitlines()) == 2, what="the file to open")
        lines = marks.read_text().splitlines()
        self.assertEqual(len(lines), 2)
        for line in lines:
            self.assertIn("leave mark.exe", line)
        self.assertEqual(self.press_lines()[-3:], ["press 2: program action, event 4000D200",
                                                   "press 3: program action, event 4000D300",
                                                   "press 4: program action, event 4000E400"])

    def redirect_pictures(self):
        """Points the session's Pictures folder into the scenario's folder
        (restored afterwards) and returns it. Wine links a missing or empty
        Pictures folder to the home folder when it is asked for, so this one
        exists and is not empty."""
        pictures = self.dir / "Pictures"
        pictures.mkdir()
        (pictures / "keep.txt").write_text("not a picture\n")
        previous = self.wine.run("reg", "query", USER_FOLDERS, "/v", "My Pictures").stdout.split("REG_EXPAND_SZ")
        self.addCleanup(self.wine.run, "reg", "add", USER_FOLDERS, "/v", "My Pictures", "/t", "REG_EXPAND_SZ", "/d",
                        previous[1].strip() if len(previous) == 2 else r"%USERPROFILE%\Pictures", "/f")
        self.wine.run("reg", "add", USER_FOLDERS, "/v", "My Pictures", "/t", "REG_EXPAND_SZ", "/d",
                 windows_path(pictures), "/f")
        return pictures

    @staticmethod
    def png_size(path):
        png = path.read_bytes()
        assert png[:8] == b"\x89PNG\r\n\x1a\n", path
        return struct.unpack(">II", png[16:24])

    # 2
    def test_a_screenshot_press_leaves_a_png_of_the_screen(self):
        pictures = self.redirect_pictures()
        self.start_with_table()
        self.bind_and_apply(self.fixture({1: "q7t-profile 1\nbutton right: Whole screen\n"}))
        self.assertIn("event 4000C900", self.press(1))
        shots = wait_for(lambda: list(pictures.glob("Q7T Screenshots/*.png")), timeout=30, what="the screenshot")
        self.assertEqual(len(shots), 1)
        geometry = self.screen.xdotool("getdisplaygeometry").stdout.split()
        self.assertEqual(self.png_size(shots[0]), tuple(int(v) for v in geometry))
        # Named by the date and time it was taken.
        self.assertRegex(shots[0].name, r"^\d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.png$")

    # 2
    def test_grabview_takes_the_window_in_front_and_a_dragged_region(self):
        pictures = self.redirect_pictures()
        grabview = self.app.folder / "GrabView.exe"
        self.witness()
        front = self.wine.window(WITNESS_TITLE)
        self.assertEqual(self.wine.run(grabview, "-t", "window", "-p").returncode, 0)
        shots = list(pictures.glob("Q7T Screenshots/*.png"))
        self.assertEqual(len(shots), 1)
        self.assertEqual(self.png_size(shots[0]), (front["width"], front["height"]))

        # A region: dragged from (100, 100) to (300, 250) on the overlay.
        process = self.wine.start(grabview, "-t", "region", "-p", log=self.app.output)
        self.wine.shown("GrabView region")
        self.screen.xdotool("mousemove", "--sync", 100, 100)
        self.screen.xdotool("mousedown", 1)
        self.screen.xdotool("mousemove", "--sync", 200, 180)
        self.screen.xdotool("mousemove", "--sync", 300, 250)
        self.screen.xdotool("mouseup", 1)
        self.assertEqual(process.wait(30), 0)
        shots = set(pictures.glob("Q7T Screenshots/*.png")) - set(shots)
        self.assertEqual([self.png_size(p) for p in shots], [(200, 150)])

        # Escape cancels: status 1, no picture.
        before = set(pictures.glob("Q7T Screenshots/*.png"))
        process = self.wine.start(grabview, "-t", "region", "-p", log=self.app.output)
        self.wine.shown("GrabView region")
        self.assertTrue(self.wine.post("GrabView region", 0x0100, 0x1B))  # WM_KEYDOWN Escape
        self.assertEqual(process.wait(30), 1)
        self.assertEqual(set(pictures.glob("Q7T Screenshots/*.png")), before)

    # 2
    def test_grabview_shows_its_usage_for_bad_arguments(self):
        grabview = self.app.folder / "GrabView.exe"
        for args in (["-t", "screen", "-p"], ["-p"], ["-t"], ["-t", "desktop", "-x"], ["-t", "desktop", "-t", "window"]):
            process = self.wine.start(grabview, *args, log=self.app.output)
            self.wine.shown("GrabView")  # the usage box
            self.assertTrue(self.wine.post("GrabView", 0x0010))  # WM_CLOSE
            self.assertEqual(process.wait(30), 2, args)

    # 3
    def test_the_profile_follows_the_program_in_front(self):
        self.start_with_table(self.fixture({3: EDITOR_PROFILE.format("NOTEPAD.exe")}))
        self.assertEqual(wait_for(lambda: active_profile(self.wine), what="the stored table"), 1)
        ticks = TimerTicks(self.wine, MAIN_TITLE, self.dir)
        before = len(self.app.log_lines())
        started = time.monotonic()
        self.wine.start("notepad", log=self.app.output)
        progress_seen = []

        def switched():
            progress_seen.append(self.wine.window(PROGRESS_TITLE) is not None)
            return active_profile(self.wine) == 3
        wait_for(switched, timeout=15, what="the switch to profile 3")
        # Within two timer periods of the editor's window coming up, allowing
        # for Wine starting it.
        self.assertLess(time.monotonic() - started, 10)
        self.app.wait_write_done(before)
        self.assertFalse(any(progress_seen), "a progress window was shown")
        commands = self.app.commands(before)
        self.assertEqual(commands[0], "setting")
        self.assertIn("data", commands)
        # The whole sequence: button table, DPI table, colour, effect, interval, lift.
        self.assertGreaterEqual(commands.count("setting"), 6)

        # While the bound editor stays in front nothing more is written.
        settled = len(self.app.log_lines())
        ticks.wait(FOREGROUND_TIMER, 3)
        self.assertEqual(len(self.app.log_lines()), settled)

        # Another window in front keeps profile 3.
        self.witness()
        ticks.wait(FOREGROUND_TIMER, 3)
        self.assertEqual(len(self.app.log_lines()), settled)
        self.assertEqual(active_profile(self.wine), 3)

    # 3
    def test_no_switch_while_a_dialog_of_the_program_is_open(self):
        self.start_with_table(self.fixture({3: EDITOR_PROFILE.format("notepad.exe")}))
        ticks = TimerTicks(self.wine, MAIN_TITLE, self.dir)
        self.click(*RESET)  # asks first
        self.wine.shown(INFO_TITLE)
        before = len(self.app.log_lines())
        self.wine.start("notepad", log=self.app.output)
        wait_for(lambda: any(x["title"].endswith("Notepad") and x["visible"] and x["foreground"]
                             for x in self.wine.windows()), what="the editor in front")
        ticks.wait(FOREGROUND_TIMER, 3)
        self.assertEqual(len(self.app.log_lines()), before)
        self.assertEqual(active_profile(self.wine), 1)
        # Cancelled, the next tick switches.
        self.assertTrue(self.wine.post(INFO_TITLE, 0x0100, 0x1B))  # WM_KEYDOWN Escape
        wait_for(lambda: active_profile(self.wine) == 3, timeout=15, what="the switch after the dialog closed")

    # 4
    def test_keys_and_macros_reach_the_focused_window(self):
        fixture = self.fixture({1: """q7t-profile 1
button upper side: Copy
button lower side: macro "hello"

macro "hello"
id 00000051
repeat 2
down A
pause 300
up A
end
"""})
        self.start_with_table(fixture)
        self.bind_and_apply(fixture)
        record = self.witness()

        self.assertIn("keyboard ctrl+c", self.press(3))
        wait_for(lambda: ("up 11" in [m for _, m in self.received(record)]), what="Ctrl+C to arrive")
        self.assertEqual([m for _, m in self.received(record)],
                         ["down 11", "down 43", "char 03", "up 43", "up 11"])

        mark = len(self.received(record))
        self.assertIn("macro slot 1, 3 events, repeat 2", self.press(4))
        wait_for(lambda: len([m for _, m in self.received(record)[mark:] if m == "up 41"]) == 2,
                 what="the macro to play twice")
        played = self.received(record)[mark:]
        self.assertEqual([m for _, m in played], ["down 41", "char 61", "up 41"] * 2)
        # The pause between press and release is kept (300 ms, folded into the press).
        downs = [ms for ms, m in played if m == "down 41"]
        ups = [ms for ms, m in played if m == "up 41"]
        for down, up in zip(downs, ups):
            self.assertGreaterEqual(up - down, 280)
        self.assertIn("press 3: keyboard ctrl+c", self.press_lines())
        self.assertIn("press 4: macro slot 1, 3 events, repeat 2", self.press_lines())


if __name__ == "__main__":
    unittest.main(verbosity=2)
