"""The button page under Wine against the virtual mouse, driven as a user
would: a label clicked, the function menu worked by keyboard or mouse, the
combination-key dialog filled through the real keyboard hook, then Apply, the
mouse's button table and the profile file. Screenshots of the page, the open
menu and the combination dialog are kept under build/e2e/."""

import struct
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402
import test_program as program  # noqa: E402
from harness import INFO_TITLE, MAIN_TITLE, REG_KEY, wait_for  # noqa: E402
from test_actions import WITNESS, windows_path  # noqa: E402
from test_pages import centre  # noqa: E402

OUT = harness.ROOT / "build" / "e2e"
PAGE_TOP = 96  # the pages lie at (0, 96) of the main window
APPLY = (760, 524)
RESTING = (600, 14)
COMBO_TITLE = "VeldaQ7TComboDlg"
MENU_TITLE = "SkinPopMenu"
SUBMENU_TITLE = "SkinPopSubmenu"
ITEM_HEIGHT = 26  # one menu entry

# Label rectangles of the seven controls (page pixels).
LABELS = [(132, 57, 263, 82), (132, 87, 263, 112), (132, 115, 263, 141), (132, 156, 263, 182),
          (132, 185, 263, 211), (132, 230, 263, 256), (132, 260, 263, 286)]
# The combination dialog's boxes and OK button (dialog pixels).
COMBO_BOX = {"ctrl": (42, 54, 92, 68), "shift": (42, 104, 99, 118)}
COMBO_OK = (260, 152, 326, 184)
COMBO_CLOSE = (318, 0, 348, 29)
COMBO_SIZE = (349, 185)
# The numbered circle of label 4 on the mouse picture (page pixels).
CIRCLE_4 = (447, 127, 473, 152)
WITNESS_TITLE = "Q7T key witness"

Q7TCTL = harness.ROOT / "build" / "native" / "src" / "tools" / "q7tctl"
MACRO_KEY = REG_KEY + r"\Macro"
MANAGER_TITLE = "VeldaQ7TMacro"
MANAGER_OK = (196, 240)  # the centre of its OK button (dialog pixels)

BINDING_SIZE = 3144
TEXT_OFFSET = 544

screen = None
wine = None


def setUpModule():
    global screen, wine
    program.setUpModule()
    screen, wine = program.screen, program.wine


def tearDownModule():
    program.tearDownModule()


def display_text(profile, button):
    """A binding's display text as the profile file stores it."""
    data = profile.read_bytes()
    start = 4 + button * BINDING_SIZE + TEXT_OFFSET
    text = data[start:start + 520].decode("utf-16-le")
    return text.split("\0", 1)[0]


def macro_record(identifier, name, events):
    """A stored macro record: the 64-byte header and the event words."""
    header = struct.pack("<5I", 64 + 4 * len(events), 0xE8E80010, identifier, 0, 1)
    header += name.encode("utf-16-le").ljust(40, b"\0") + struct.pack("<I", len(events))
    return header + b"".join(struct.pack("<I", e) for e in events)


class ButtonPageTest(unittest.TestCase):
    def setUp(self):
        wine.kill_all()
        wine.reg_delete(REG_KEY)
        self.dir = OUT / "button_page" / self._testMethodName
        self.app = harness.Installation(wine, self.dir / "Q7T Mouse").lay_out()
        self.app.start_mouse()
        self.app.start_program()
        self.w = self.app.main_window()

    def tearDown(self):
        screen.screenshot(self.dir / "last-screen.png")
        wine.kill_all()

    # The notification icon and its menu, found as in the program's scenarios.
    tray_icon = program.ProgramTest.tray_icon
    tray_menu = program.ProgramTest.tray_menu

    def click(self, x, y):
        screen.click(self.w["x"] + x, self.w["y"] + y)

    def click_label(self, button):
        x, y = centre(LABELS[button])
        self.click(x, y + PAGE_TOP)

    def open_menu(self, button):
        self.click_label(button)
        return wait_for(lambda: wine.window(MENU_TITLE), timeout=20, what="the function menu")

    def wait_menu_closed(self):
        wait_for(lambda: wine.window(MENU_TITLE) is None, timeout=20, what="the menu to close")

    def apply(self):
        before = len(self.app.log_lines())
        self.click(*APPLY)
        self.app.wait_write_done(before)

    def shot(self, name, rect=None):
        if rect is None:
            rect = (self.w["x"], self.w["y"], self.w["width"], self.w["height"])
        return screen.screenshot(self.dir / f"{name}.png", rect)

    def buttons(self):
        return [int(code, 16) for code in self.app.mouse_state()["buttons"]]

    # 1
    def test_copy_chosen_by_keyboard_reaches_the_mouse(self):
        # Label 4: the upper side button, index 3, slot 4 of the button table.
        self.open_menu(3)
        # Combination, advanced, basic; into basic (Cut), down to Copy.
        screen.key("Down", "Down", "Down", "Right")
        screen.screenshot(self.dir / "menu-basic-open.png")
        screen.key("Down", "Return")
        self.wait_menu_closed()
        self.apply()
        self.assertEqual(self.buttons()[4], 0x00060100)
        self.assertEqual(display_text(self.app.profile(1), 3), "Copy")
        self.shot("page-copy")

    # 4
    def test_combination_key_dialog_records_keys_through_the_hook(self):
        # Label 5: the lower side button, index 4, slot 5; the combination entry comes first.
        self.open_menu(4)
        screen.key("Down", "Return")
        dialog = wait_for(lambda: wine.window(COMBO_TITLE), timeout=20, what="the combination dialog")
        self.assertEqual((dialog["width"], dialog["height"]), COMBO_SIZE)
        # Centred on the 1280 x 1024 screen (the full-screen height leaves out a caption).
        self.assertEqual(dialog["x"], (1280 - COMBO_SIZE[0]) // 2)
        self.assertLessEqual(abs(dialog["y"] - (1024 - COMBO_SIZE[1]) // 2), 20)

        def click_dialog(rect):
            x, y = centre(rect)
            screen.click(dialog["x"] + x, dialog["y"] + y)

        click_dialog(COMBO_BOX["ctrl"])
        click_dialog(COMBO_BOX["shift"])
        # Enter is a key to record, not the end of the dialog.
        screen.key("Return")
        screen.key("c")
        wait_for(lambda: wine.window(COMBO_TITLE), timeout=5, what="the dialog to stay open")
        self.shot("combination-dialog", (dialog["x"], dialog["y"], COMBO_SIZE[0], COMBO_SIZE[1]))
        click_dialog(COMBO_OK)
        wait_for(lambda: wine.window(COMBO_TITLE) is None, timeout=20, what="the dialog to close")
        self.apply()
        self.assertEqual(self.buttons()[5], 0x00060300)
        self.assertEqual(display_text(self.app.profile(1), 4), "Ctrl + Shift + C")
        middle = display_text(self.app.profile(1), 2)

        # The close button stores nothing, even with a key recorded.
        self.open_menu(2)
        screen.key("Down", "Return")
        dialog = wait_for(lambda: wine.window(COMBO_TITLE), timeout=20, what="the combination dialog")
        screen.key("x")
        click_dialog(COMBO_CLOSE)
        wait_for(lambda: wine.window(COMBO_TITLE) is None, timeout=20, what="the dialog to close")
        self.apply()
        self.assertEqual(self.buttons()[2], 0x00F20001)
        self.assertEqual(display_text(self.app.profile(1), 2), middle)


    # 2
    def test_middle_click_chosen_by_mouse_reaches_the_mouse(self):
        menu = self.open_menu(3)
        # Hover the fourth entry (mouse functions): its submenu opens beside it.
        row = menu["y"] + 1 + 3 * ITEM_HEIGHT + ITEM_HEIGHT // 2
        screen.xdotool("mousemove", "--sync", menu["x"] + 60, row)
        sub = wait_for(lambda: wine.window(SUBMENU_TITLE), timeout=20, what="the submenu")
        self.assertGreaterEqual(sub["x"], menu["x"] + menu["width"] - 2)
        screen.screenshot(self.dir / "menu-mouse-open.png")
        # Along the row into the submenu, then down to its second entry (middle click).
        screen.xdotool("mousemove", "--sync", sub["x"] + 60, row)
        screen.click(sub["x"] + 60, sub["y"] + 1 + ITEM_HEIGHT + ITEM_HEIGHT // 2)
        self.wait_menu_closed()
        self.apply()
        self.assertEqual(self.buttons()[4], 0x00F20001)
        self.assertEqual(display_text(self.app.profile(1), 3), "Middle click")

    # 3
    def test_the_last_left_click_keeps_it(self):
        self.apply()
        before = self.buttons()
        self.open_menu(0)
        screen.key("Down", "Down", "Down", "Right", "Down", "Return")  # basic functions: Copy
        info = wait_for(lambda: wine.window(INFO_TITLE), timeout=20, what="the information dialog")
        self.shot("left-click-guard", (info["x"], info["y"], info["width"], info["height"]))
        wine.post(INFO_TITLE, 0x10, 0, 0)  # WM_CLOSE
        wait_for(lambda: wine.window(INFO_TITLE) is None, timeout=20, what="the information dialog to close")
        self.apply()
        self.assertEqual(self.buttons(), before)
        self.assertEqual(self.buttons()[0], 0x00F00001)
        self.assertEqual(display_text(self.app.profile(1), 0), "Left click")

    # 6
    def test_program_entry_takes_the_path_typed_into_the_file_dialog(self):
        def open_program_dialog():
            self.open_menu(3)
            screen.key("Down", "Down", "Right", "Down", "Return")  # advanced: the program entry
            return wait_for(lambda: wine.window("Open"), timeout=30, what="the file dialog")

        # Cancelled: nothing changes.
        open_program_dialog()
        screen.key("Escape")
        wait_for(lambda: wine.window("Open") is None, timeout=20, what="the file dialog to close")
        self.apply()
        self.assertEqual(self.buttons()[4], 0x00F40001)

        dialog = open_program_dialog()
        self.shot("file-dialog", (dialog["x"], dialog["y"], dialog["width"], dialog["height"]))
        screen.key("ctrl+a")
        screen.type_text("C:\\windows\\notepad.exe")
        screen.key("Return")
        wait_for(lambda: wine.window("Open") is None, timeout=20, what="the file dialog to close")
        self.apply()
        self.assertEqual(self.buttons()[4], 0x00D30006)
        self.assertEqual(display_text(self.app.profile(1), 3).lower(), "c:\\windows\\notepad.exe")
        self.shot("page-program")


    # 5
    def test_macro_from_the_menu_reaches_a_macro_slot_of_the_mouse(self):
        events = [0xC0000041, 0xA0000032, 0xE0000041]  # A down, 50 ms, A up
        record = macro_record(0x101, "Hello", events)
        out = wine.run("reg", "add", MACRO_KEY + r"\00000101", "/ve", "/t", "REG_BINARY", "/d", record.hex(), "/f")
        self.assertEqual(out.returncode, 0, out.stderr)
        path = self.dir / "00000101.bin"
        path.write_bytes(record)
        encoded = subprocess.run([str(Q7TCTL), "macro", "encode", str(path)], capture_output=True, text=True,
                                 check=True, timeout=60).stdout.split()
        self.assertEqual(encoded[0], "entries")
        entries, device_bytes = int(encoded[1]), "".join(encoded[2:]).lower()

        self.open_menu(3)
        # Combination, then the macro group: its first entry is the macro.
        screen.key("Down", "Down", "Right")
        screen.screenshot(self.dir / "menu-macros-open.png")
        screen.key("Return")
        self.wait_menu_closed()
        self.apply()
        state = self.app.mouse_state()
        self.assertEqual(state["macros"][0].lower(), device_bytes)
        self.assertEqual(int(state["buttons"][4], 16), 0x00000009 | 1 << 16 | entries << 24)
        self.assertEqual(display_text(self.app.profile(1), 3), "Hello")

    # 5, with more macros than the menu lists: the 23rd through "More" and
    # the macro manager, which shows the stored one selected when opened again.
    def test_a_macro_beyond_the_menu_through_the_macro_manager(self):
        lines = ["REGEDIT4", "", "[HKEY_LOCAL_MACHINE" + MACRO_KEY[len("HKLM"):] + "]"]
        records = {}
        for n in range(1, 26):
            key = 0x40 + n  # A .. Y
            records[n] = macro_record(0x200 + n, f"Macro {n:02}", [0xC0000000 | key, 0xA0000032, 0xE0000000 | key])
            lines += ["", "[HKEY_LOCAL_MACHINE" + MACRO_KEY[len("HKLM"):] + f"\\{0x200 + n:08X}]",
                      "@=hex:" + ",".join(f"{b:02x}" for b in records[n])]
        reg_file = self.dir / "macros.reg"
        reg_file.write_text("\r\n".join(lines) + "\r\n", encoding="ascii")
        out = wine.run("reg", "import", windows_path(reg_file))
        self.assertEqual(out.returncode, 0, out.stderr)

        def encoded(n):
            path = self.dir / f"macro-{n}.bin"
            path.write_bytes(records[n])
            words = subprocess.run([str(Q7TCTL), "macro", "encode", str(path)], capture_output=True, text=True,
                                   check=True, timeout=60).stdout.split()
            return int(words[1]), "".join(words[2:]).lower()

        def open_manager():
            self.open_menu(3)
            # Combination, then the macro group: twenty macros, then "More".
            screen.key("Down", "Down", "Right", *["Down"] * 20)
            screen.screenshot(self.dir / "menu-more.png")
            screen.key("Return")
            # Keys go to the list once the dialog is shown in front.
            return wait_for(lambda: (lambda w: w if w and w["visible"] and w["foreground"] else None)(
                wine.window(MANAGER_TITLE)), timeout=20, what="the macro manager in front")

        def choose_in_manager(*keys):
            manager = open_manager()
            screen.key(*keys)
            screen.screenshot(self.dir / f"manager-{len(keys)}.png",
                              (manager["x"], manager["y"], manager["width"], manager["height"]))
            screen.click(manager["x"] + MANAGER_OK[0], manager["y"] + MANAGER_OK[1])
            wait_for(lambda: wine.window(MANAGER_TITLE) is None, timeout=20, what="the macro manager to close")

        # Nothing is selected yet: the first Down selects the first row; then
        # the last of 25 rows, and up to the 23rd.
        choose_in_manager("Down", "End", "Up", "Up")
        self.apply()
        entries, device_bytes = encoded(23)
        self.assertEqual(display_text(self.app.profile(1), 3), "Macro 23")
        self.assertEqual(self.app.mouse_state()["macros"][0].lower(), device_bytes)
        self.assertEqual(self.buttons()[4], 0x00000009 | 1 << 16 | entries << 24)

        # Opened again, the 23rd row is selected: one row down is the 24th.
        choose_in_manager("Down")
        self.apply()
        entries, device_bytes = encoded(24)
        self.assertEqual(display_text(self.app.profile(1), 3), "Macro 24")
        self.assertEqual(self.app.mouse_state()["macros"][0].lower(), device_bytes)
        self.assertEqual(self.buttons()[4], 0x00000009 | 1 << 16 | entries << 24)

    # Pointing at a label lights its numbered circle, only while the main
    # window is in front.
    def test_hover_lights_the_numbered_circle_only_with_the_main_window_in_front(self):
        left, top, right, bottom = CIRCLE_4
        circle = (self.w["x"] + left, self.w["y"] + PAGE_TOP + top, right - left, bottom - top)
        label = centre(LABELS[3])
        label = (self.w["x"] + label[0], self.w["y"] + PAGE_TOP + label[1])

        def look():
            return screen.screenshot(self.dir / "circle.rgb", circle).read_bytes()

        screen.xdotool("mousemove", self.w["x"] + RESTING[0], self.w["y"] + RESTING[1])
        unlit = look()
        screen.xdotool("mousemove", *label)
        wait_for(lambda: look() != unlit, what="the circle to light")
        self.shot("circle-lit")
        screen.xdotool("mousemove", self.w["x"] + RESTING[0], self.w["y"] + RESTING[1])
        wait_for(lambda: look() == unlit, what="the circle to go out")

        # Another program in front (its window lies clear of label and circle).
        record = self.dir / "witness.txt"
        wine.start(WITNESS, "keys", windows_path(record), log=self.dir / "wine-output.log")
        wait_for(lambda: (wine.window(WITNESS_TITLE) or {}).get("foreground"), what="the witness in front")
        screen.xdotool("mousemove", *label)
        # Five ticks of the hover timer: the circle stays out all along.
        end = time.monotonic() + 1.0
        while time.monotonic() < end:
            self.assertTrue(look() == unlit, "the circle lit with another program in front")
        # The main window in front again lights it.
        wine.post(WITNESS_TITLE, 0x10)  # WM_CLOSE
        wait_for(lambda: look() != unlit, what="the circle to light with the main window in front")

    # A missing SkinPop.dll: the page goes, the program stays and applies.
    def test_without_the_menu_library_the_program_runs_on(self):
        wine.kill_all()
        (self.app.folder / "SkinPop.dll").unlink()
        self.app.start_mouse()
        self.app.start_program()
        self.w = self.app.main_window()
        self.click_label(3)
        self.click(*RESTING)  # the main window's background closes a menu, if the library were there
        self.assertIsNone(wine.window(MENU_TITLE))
        self.apply()
        self.assertEqual(self.buttons()[4], 0x00F40001)
        self.assertIsNotNone(self.app.main_window())
        self.shot("without-skinpop")


    # 7
    def test_exit_from_the_notification_menu_waits_for_the_combination_dialog(self):
        self.open_menu(4)
        screen.key("Down", "Return")
        wait_for(lambda: wine.window(COMBO_TITLE), timeout=20, what="the combination dialog")
        menu = self.tray_menu()
        screen.click(menu["x"] + menu["width"] // 2, menu["y"] + menu["height"] * 3 // 4)  # Exit
        wait_for(lambda: wine.window_of_class("#32768") is None, timeout=20, what="the tray menu to close")
        self.assertIsNotNone(wine.window(COMBO_TITLE))
        self.assertIsNotNone(wine.window(MAIN_TITLE))
        # Under Wine the window the notification menu brought forward may now
        # cover the dialog; the dialog is ended as its close button would.
        wine.post(COMBO_TITLE, 0x10, 0, 0)  # WM_CLOSE
        wait_for(lambda: wine.window(COMBO_TITLE) is None, timeout=20, what="the dialog to close")
        self.apply()
        self.assertEqual(self.buttons()[5], 0x00F30001)


    # Every label given a function by keyboard, for the page's picture.
    def test_all_seven_labels_set(self):
        self.apply()
        defaults = [display_text(self.app.profile(1), b) for b in range(7)]
        choices = [  # label, keys; menus B and C start with their scroll entry
            (1, ["Down"] * 3 + ["Right", "Down", "Down"]),  # basic: Paste
            (2, ["Down"] * 6 + ["Right"]),                  # multimedia: Play/Pause
            (3, ["Down"] * 5 + ["Right"]),                  # screenshot: full screen
            (4, ["Down"] * 7 + ["Right"]),                  # system: first entry
            (5, ["Down"] * 5 + ["Right", "Down"]),          # mouse: middle click
            (6, ["Down"] * 4 + ["Right", "Down"]),          # basic: Copy
            (0, ["Down"] * 4 + ["Right"]),                  # mouse: left click again
        ]
        for button, keys in choices:
            self.open_menu(button)
            screen.key(*keys, "Return")
            self.wait_menu_closed()
        self.apply()
        texts = [display_text(self.app.profile(1), b) for b in range(7)]
        for button in range(1, 7):
            self.assertNotEqual(texts[button], defaults[button], button)
            self.assertTrue(texts[button], button)
        self.assertEqual(texts[0], defaults[0])
        self.assertEqual(texts[6], "Copy")
        self.assertEqual(self.buttons()[15], 0x00060100)
        self.assertEqual(self.buttons()[14], 0x00F20001)
        self.click(*RESTING)
        self.shot("page-all-set")


if __name__ == "__main__":
    unittest.main(verbosity=2)
