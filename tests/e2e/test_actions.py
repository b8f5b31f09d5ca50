"""What the mouse's buttons do beyond the mouse, under Wine against the
virtual mouse: programs and files opened by a press, screenshots, keys and
macros typed into the focused window, and the profile that follows the
program in the foreground. Functions are bound through the profile file and
the registry, then applied as a user would."""

import os
import shutil
import struct
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402
from harness import INFO_TITLE, PROGRESS_TITLE, REG_KEY, wait_for  # noqa: E402

OUT = harness.ROOT / "build" / "e2e-actions"
WITNESS = harness.BUILD / "tests" / "e2e" / "Q7TWitness.exe"
USER_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"

# DeviceSettings: the seven bindings of 3144 bytes from offset 4.
BINDING_SIZE = 3144
FIRST_BINDING = 4
TYPE_ADVANCED = 19
TYPE_MACRO = 6
TYPE_COPY = 65
TYPE_SCREENSHOT = 116
# ConfigInfo: five entries of 1600 bytes.
ENTRY_SIZE = 1600
ENTRY_MAGIC = 0x0000BEBE
TEXT_CHARS = 260
# Macro records.
MACRO_MAGIC = 0xE8E80010
EV_KEY_DOWN, EV_KEY_UP, EV_DELAY = 0xC0, 0xE0, 0xA0
TIMER_PERIOD_S = 1.3

screen = None
wine = None


def setUpModule():
    global screen, wine
    screen = harness.Screen(os.environ.get("Q7T_E2E_DISPLAY")).start()
    wine = harness.Wine(screen)


def tearDownModule():
    if wine:
        wine.kill_all()
    if screen:
        screen.stop()


def windows_path(path):
    """The path as the programs under Wine see it (the Z: drive is /)."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def text_field(text):
    data = text.encode("utf-16-le")
    assert len(data) < TEXT_CHARS * 2
    return data + bytes(TEXT_CHARS * 2 - len(data))


def bind(profile, index, function_type, action_code=0, path=""):
    """Sets binding `index` of a profile file's bytes."""
    at = FIRST_BINDING + index * BINDING_SIZE
    struct.pack_into("<I", profile, at, function_type)
    struct.pack_into("<I", profile, at + 16, action_code)
    profile[at + 20:at + 20 + TEXT_CHARS * 2] = text_field(path)


def config_info(active=1, auto_switch=None, macros=None):
    """A ConfigInfo table: profile `active` (1..5) current; auto_switch maps a
    profile number to its program; macros maps (profile, button) to an id."""
    table = bytearray(5 * ENTRY_SIZE)
    for n in range(1, 6):
        at = (n - 1) * ENTRY_SIZE
        struct.pack_into("<III", table, at, ENTRY_MAGIC, 1 if n == active else 0, 0)
    for n, program in (auto_switch or {}).items():
        at = (n - 1) * ENTRY_SIZE
        struct.pack_into("<I", table, at + 8, 1)
        table[at + 1052:at + 1052 + TEXT_CHARS * 2] = text_field(program)
    for (n, button), identifier in (macros or {}).items():
        struct.pack_into("<I", table, (n - 1) * ENTRY_SIZE + 1572 + 4 * button, identifier)
    return bytes(table)


def macro_record(identifier, name, repeat, events):
    name_bytes = name.encode("utf-16-le")[:38]
    record = struct.pack("<IIII", 64 + 4 * len(events), MACRO_MAGIC, identifier, 0)
    record += struct.pack("<I", repeat) + name_bytes + bytes(40 - len(name_bytes))
    record += struct.pack("<I", len(events)) + b"".join(struct.pack("<I", e) for e in events)
    return record


def reg_add_binary(key, value, data):
    args = ["reg", "add", key] + (["/ve"] if value is None else ["/v", value])
    out = wine.run(*args, "/t", "REG_BINARY", "/d", data.hex(), "/f")
    assert out.returncode == 0, out.stderr


def active_profile():
    """The profile (1..5) marked active in the stored ConfigInfo, or None."""
    table = wine.reg_binary(REG_KEY, "ConfigInfo")
    if not table:
        return None
    marked = [n for n in range(1, 6) if struct.unpack_from("<I", table, (n - 1) * ENTRY_SIZE + 4)[0] == 1]
    return marked[0] if len(marked) == 1 else None


class ActionsTest(unittest.TestCase):
    def setUp(self):
        wine.kill_all()
        wine.reg_delete(REG_KEY)
        self.dir = OUT / self._testMethodName
        self.app = harness.Installation(wine, self.dir / "Q7T Mouse").lay_out()
        self.tools = self.dir / "My Tools"
        self.tools.mkdir(parents=True)

    def tearDown(self):
        screen.screenshot(self.dir / "last-screen.png")
        wine.kill_all()

    def start(self, config=None):
        if config:
            reg_add_binary(REG_KEY, "ConfigInfo", config)
        self.app.start_mouse()
        self.app.start_program()
        window = self.app.main_window()
        wait_for(lambda: self.app.profile(1).exists(), what="Profile1.cfg")
        return window

    def bind_and_apply(self, window, bindings):
        """Binds functions in profile 1's file, has the program load it again
        (the profile 1 selector) and applies it."""
        profile = bytearray(self.app.profile(1).read_bytes())
        for binding in bindings:
            bind(profile, *binding)
        self.app.profile(1).write_bytes(bytes(profile))
        screen.click(window["x"] + 140, window["y"] + 452)  # profile 1
        before = len(self.app.log_lines())
        screen.click(window["x"] + 760, window["y"] + 524)  # Apply
        self.app.wait_write_done(before)

    def press(self, control):
        out = self.app.mouse("press", control)
        self.assertEqual(out.returncode, 0, out.stderr)
        return out.stdout

    def press_lines(self):
        return [" ".join(l[1:]) for l in self.app.log_lines() if len(l) > 1 and l[1] == "press"]

    def witness(self):
        """The key witness window in front; returns its record file."""
        record = self.dir / "keys.txt"
        wine.start(WITNESS, "keys", windows_path(record), log=self.dir / "wine-output.log")
        wait_for(lambda: record.exists() and "ready" in record.read_text(), what="the key witness")
        wait_for(lambda: (wine.window("Q7T key witness") or {}).get("visible"), what="the witness window")
        screen.click(300, 250)  # inside the witness: it has the focus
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
        w = self.start()
        program = self.tools / "leave mark.exe"
        shutil.copy(WITNESS, program)
        marks = self.tools / "marks.txt"
        self.bind_and_apply(w, [
            (2, TYPE_ADVANCED, 0x00D20006, ""),                       # middle: open, empty path
            (3, TYPE_ADVANCED, 0x00D30006, windows_path(program)),   # open a program: as it is
            (4, TYPE_ADVANCED, 0x00E40006, windows_path(program)),   # open a file: quoted, it has spaces
        ])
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
        previous = wine.run("reg", "query", USER_FOLDERS, "/v", "My Pictures").stdout.split("REG_EXPAND_SZ")
        self.addCleanup(wine.run, "reg", "add", USER_FOLDERS, "/v", "My Pictures", "/t", "REG_EXPAND_SZ", "/d",
                        previous[1].strip() if len(previous) == 2 else r"%USERPROFILE%\Pictures", "/f")
        wine.run("reg", "add", USER_FOLDERS, "/v", "My Pictures", "/t", "REG_EXPAND_SZ", "/d",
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
        w = self.start()
        self.bind_and_apply(w, [(1, TYPE_SCREENSHOT)])
        self.assertIn("event 4000C900", self.press(1))
        shots = wait_for(lambda: list(pictures.glob("Q7T Screenshots/*.png")), timeout=30, what="the screenshot")
        self.assertEqual(len(shots), 1)
        geometry = screen.xdotool("getdisplaygeometry").stdout.split()
        self.assertEqual(self.png_size(shots[0]), tuple(int(v) for v in geometry))
        # Named by the date and time it was taken.
        self.assertRegex(shots[0].name, r"^\d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.png$")

    # 2
    def test_grabview_takes_the_window_in_front_and_a_dragged_region(self):
        pictures = self.redirect_pictures()
        grabview = self.app.folder / "GrabView.exe"
        self.witness()
        front = wine.window("Q7T key witness")
        self.assertEqual(wine.run(grabview, "-t", "window", "-p").returncode, 0)
        shots = list(pictures.glob("Q7T Screenshots/*.png"))
        self.assertEqual(len(shots), 1)
        self.assertEqual(self.png_size(shots[0]), (front["width"], front["height"]))

        # A region: dragged from (100, 100) to (300, 250) on the overlay.
        process = wine.start(grabview, "-t", "region", "-p", log=self.dir / "wine-output.log")
        wait_for(lambda: (wine.window("GrabView region") or {}).get("visible"), what="the region overlay")
        screen.xdotool("mousemove", "--sync", 100, 100)
        screen.xdotool("mousedown", 1)
        screen.xdotool("mousemove", "--sync", 200, 180)
        screen.xdotool("mousemove", "--sync", 300, 250)
        screen.xdotool("mouseup", 1)
        self.assertEqual(process.wait(30), 0)
        shots = set(pictures.glob("Q7T Screenshots/*.png")) - set(shots)
        self.assertEqual([self.png_size(p) for p in shots], [(200, 150)])

        # Escape cancels: status 1, no picture.
        before = set(pictures.glob("Q7T Screenshots/*.png"))
        process = wine.start(grabview, "-t", "region", "-p", log=self.dir / "wine-output.log")
        wait_for(lambda: (wine.window("GrabView region") or {}).get("visible"), what="the region overlay")
        self.assertTrue(wine.post("GrabView region", 0x0100, 0x1B))  # WM_KEYDOWN Escape
        self.assertEqual(process.wait(30), 1)
        self.assertEqual(set(pictures.glob("Q7T Screenshots/*.png")), before)

    # 2
    def test_grabview_shows_its_usage_for_bad_arguments(self):
        grabview = self.app.folder / "GrabView.exe"
        for args in (["-t", "screen", "-p"], ["-p"], ["-t"], ["-t", "desktop", "-x"], ["-t", "desktop", "-t", "window"]):
            process = wine.start(grabview, *args, log=self.dir / "wine-output.log")
            # The box's window exists a moment before it is shown: wait for it to be seen.
            wait_for(lambda: (wine.window("GrabView") or {}).get("visible"), what=f"the usage box for {args}")
            self.assertTrue(wine.post("GrabView", 0x0010))  # WM_CLOSE
            self.assertEqual(process.wait(30), 2, args)

    # 3
    def test_the_profile_follows_the_program_in_front(self):
        self.start(config_info(active=1, auto_switch={3: "NOTEPAD.exe"}))
        self.assertEqual(wait_for(active_profile, what="the stored table"), 1)
        before = len(self.app.log_lines())
        started = time.monotonic()
        wine.start("notepad", log=self.dir / "wine-output.log")
        progress_seen = []

        def switched():
            progress_seen.append(wine.window(PROGRESS_TITLE) is not None)
            return active_profile() == 3
        wait_for(switched, timeout=15, what="the switch to profile 3")
        # Within two timer periods of the editor's window coming up, allowing
        # for Wine starting it.
        self.assertLess(time.monotonic() - started, 10)
        self.app.wait_write_done(before)
        self.assertFalse(any(progress_seen), "a progress window was shown")
        commands = [l[2] for l in self.app.log_lines()[before:] if l[1] != "press"]
        self.assertEqual(commands[0], "setting")
        self.assertIn("data", commands)
        # The whole sequence: button table, DPI table, colour, effect, interval, lift.
        self.assertGreaterEqual(commands.count("setting"), 6)

        # While the bound editor stays in front nothing more is written.
        settled = len(self.app.log_lines())
        time.sleep(3 * TIMER_PERIOD_S)  # three ticks of the switching timer
        self.assertEqual(len(self.app.log_lines()), settled)

        # Another window in front keeps profile 3.
        self.witness()
        time.sleep(3 * TIMER_PERIOD_S)
        self.assertEqual(len(self.app.log_lines()), settled)
        self.assertEqual(active_profile(), 3)

    # 3
    def test_no_switch_while_a_dialog_of_the_program_is_open(self):
        w = self.start(config_info(active=1, auto_switch={3: "notepad.exe"}))
        screen.click(w["x"] + 690, w["y"] + 524)  # Reset: asks first
        wait_for(lambda: wine.window(INFO_TITLE), what="the Reset question")
        before = len(self.app.log_lines())
        wine.start("notepad", log=self.dir / "wine-output.log")
        wait_for(lambda: any(x["title"].endswith("Notepad") and x["visible"] for x in wine.windows()),
                 what="the editor")
        time.sleep(3 * TIMER_PERIOD_S)  # three ticks of the switching timer
        self.assertEqual(len(self.app.log_lines()), before)
        self.assertEqual(active_profile(), 1)
        # Cancelled, the next tick switches.
        self.assertTrue(wine.post(INFO_TITLE, 0x0100, 0x1B))  # WM_KEYDOWN Escape
        wait_for(lambda: active_profile() == 3, timeout=15, what="the switch after the dialog closed")

    # 4
    def test_keys_and_macros_reach_the_focused_window(self):
        macro = macro_record(0x51, "hello", 2, [
            (EV_KEY_DOWN << 24) | 0x41, (EV_DELAY << 24) | 300, (EV_KEY_UP << 24) | 0x41,
        ])
        reg_add_binary(REG_KEY + r"\Macro\00000051", None, macro)
        w = self.start(config_info(active=1, macros={(1, 4): 0x51}))
        self.bind_and_apply(w, [(3, TYPE_COPY), (4, TYPE_MACRO)])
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
