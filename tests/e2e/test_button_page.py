"""The button page under Wine against the virtual mouse, driven as a user
would: a label clicked, the function menu worked by keyboard or mouse, the
combination-key dialog filled through the real keyboard hook, then Apply, the
mouse's button table and the profile file. Screenshots of the page, the open
menu and the combination dialog are kept under build/e2e/."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (FOREGROUND_TIMER, INFO_TITLE, MACRO_KEY, MAIN_TITLE, MENU_CLASS,  # noqa: E402
                     PAGE_TOP, REG_KEY, RESTING, WITNESS, ScenarioTest, TimerTicks, centre, display_text,
                     encoded_macro, import_macros, macro_record, settled, wait_for, windows_path)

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

MANAGER_TITLE = "VeldaQ7TMacro"
MANAGER_OK = (196, 240)  # the centre of its OK button (dialog pixels)


class ButtonPageTest(ScenarioTest):
    out = "button_page"
    start_at_setup = True

    def click_label(self, button):
        self.click_page(LABELS[button])

    def open_menu(self, button):
        self.click_label(button)
        return self.wine.shown(MENU_TITLE)

    def wait_menu_closed(self):
        self.wine.gone(MENU_TITLE)

    def buttons(self):
        return [int(code, 16) for code in self.app.mouse_state()["buttons"]]

    # 1
    def test_copy_chosen_by_keyboard_reaches_the_mouse(self):
        # Label 4: the upper side button, index 3, slot 4 of the button table.
        self.open_menu(3)
        # Combination, advanced, basic; into basic (Cut), down to Copy.
        self.screen.key("Down", "Down", "Down", "Right")
        self.shot("menu-basic-open", (0, 0, 1280, 1024))
        self.screen.key("Down", "Return")
        self.wait_menu_closed()
        self.apply()
        self.assertEqual(self.buttons()[4], 0x00060100)
        self.assertEqual(display_text(self.app.profile(1), 3), "Copy")
        self.shot("page-copy")

    # 4
    def test_combination_key_dialog_records_keys_through_the_hook(self):
        # Label 5: the lower side button, index 4, slot 5; the combination entry comes first.
        self.open_menu(4)
        self.screen.key("Down", "Return")
        dialog = self.wine.shown(COMBO_TITLE)
        self.assertEqual((dialog["width"], dialog["height"]), COMBO_SIZE)
        # Centred on the 1280 x 1024 screen (the full-screen height leaves out a caption).
        self.assertEqual(dialog["x"], (1280 - COMBO_SIZE[0]) // 2)
        self.assertLessEqual(abs(dialog["y"] - (1024 - COMBO_SIZE[1]) // 2), 20)

        def click_dialog(rect):
            x, y = centre(rect)
            self.screen.click(dialog["x"] + x, dialog["y"] + y)

        click_dialog(COMBO_BOX["ctrl"])
        click_dialog(COMBO_BOX["shift"])
        # Enter is a key to record, not the end of the dialog.
        self.screen.key("Return")
        self.screen.key("c")
        self.assertIsNotNone(self.wine.window(COMBO_TITLE), "the dialog stays open")
        self.shot("combination-dialog", (dialog["x"], dialog["y"], COMBO_SIZE[0], COMBO_SIZE[1]))
        click_dialog(COMBO_OK)
        self.wine.gone(COMBO_TITLE)
        self.apply()
        self.assertEqual(self.buttons()[5], 0x00060300)
        self.assertEqual(display_text(self.app.profile(1), 4), "Ctrl + Shift + C")
        middle = display_text(self.app.profile(1), 2)

        # The close button stores nothing, even with a key recorded.
        self.open_menu(2)
        self.screen.key("Down", "Return")
        dialog = self.wine.shown(COMBO_TITLE)
        self.screen.key("x")
        click_dialog(COMBO_CLOSE)
        self.wine.gone(COMBO_TITLE)
        self.apply()
        self.assertEqual(self.buttons()[2], 0x00F20001)
        self.assertEqual(display_text(self.app.profile(1), 2), middle)


    # 2
    def test_middle_click_chosen_by_mouse_reaches_the_mouse(self):
        menu = self.open_menu(3)
        # Hover the fourth entry (mouse functions): its submenu opens beside it.
        row = menu["y"] + 1 + 3 * ITEM_HEIGHT + ITEM_HEIGHT // 2
        self.screen.xdotool("mousemove", "--sync", menu["x"] + 60, row)
        sub = self.wine.shown(SUBMENU_TITLE)
        self.assertGreaterEqual(sub["x"], menu["x"] + menu["width"] - 2)
        self.shot("menu-mouse-open", (0, 0, 1280, 1024))
        # Along the row into the submenu, then down to its second entry (middle click).
        self.screen.xdotool("mousemove", "--sync", sub["x"] + 60, row)
        self.screen.click(sub["x"] + 60, sub["y"] + 1 + ITEM_HEIGHT + ITEM_HEIGHT // 2)
        self.wait_menu_closed()
        self.apply()
        self.assertEqual(self.buttons()[4], 0x00F20001)
        self.assertEqual(display_text(self.app.profile(1), 3), "Middle click")

    # 3
    def test_the_last_left_click_keeps_it(self):
        self.apply()
        before = self.buttons()
        self.open_menu(0)
        self.screen.key("Down", "Down", "Down", "Right", "Down", "Return")  # basic functions: Copy
        info = self.wine.shown(INFO_TITLE)
        self.shot("left-click-guard", (info["x"], info["y"], info["width"], info["height"]))
        self.wine.post(INFO_TITLE, 0x10, 0, 0)  # WM_CLOSE
        self.wine.gone(INFO_TITLE)
        self.apply()
        self.assertEqual(self.buttons(), before)
        self.assertEqual(self.buttons()[0], 0x00F00001)
        self.assertEqual(display_text(self.app.profile(1), 0), "Left click")

    # 6
    def test_program_entry_takes_the_path_typed_into_the_file_dialog(self):
        def open_program_dialog():
            self.open_menu(3)
            self.screen.key("Down", "Down", "Right", "Down", "Return")  # advanced: the program entry
            return self.wine.shown("Open")

        # Cancelled: nothing changes.
        open_program_dialog()
        self.screen.key("Escape")
        self.wine.gone("Open")
        self.apply()
        self.assertEqual(self.buttons()[4], 0x00F40001)

        dialog = open_program_dialog()
        self.shot("file-dialog", (dialog["x"], dialog["y"], dialog["width"], dialog["height"]))
        self.screen.key("ctrl+a")
        self.screen.type_text("C:\\windows\\notepad.exe")
        self.screen.key("Return")
        self.wine.gone("Open")
        self.apply()
        self.assertEqual(self.buttons()[4], 0x00D30006)
        self.assertEqual(display_text(self.app.profile(1), 3).lower(), "c:\\windows\\notepad.exe")
        self.shot("page-program")


    # 5
    def test_macro_from_the_menu_reaches_a_macro_slot_of_the_mouse(self):
        path = self.dir / "00000101.bin"
        record = macro_record(path, 'id 00000101\nname "Hello"\ndown A\npause 50\nup A\n')
        self.wine.reg_add_binary(MACRO_KEY + r"\00000101", None, record)
        entries, device_bytes = encoded_macro(path)

        self.open_menu(3)
        # Combination, then the macro group: its first entry is the macro.
        self.screen.key("Down", "Down", "Right")
        self.shot("menu-macros-open", (0, 0, 1280, 1024))
        self.screen.key("Return")
        self.wait_menu_closed()
        self.apply()
        state = self.app.mouse_state()
        self.assertEqual(state["macros"][0].lower(), device_bytes)
        self.assertEqual(int(state["buttons"][4], 16), 0x00000009 | 1 << 16 | entries << 24)
        self.assertEqual(display_text(self.app.profile(1), 3), "Hello")

    # 5, with more macros than the menu lists: the 23rd through "More" and
    # the macro manager, which shows the stored one selected when opened again.
    def test_a_macro_beyond_the_menu_through_the_macro_manager(self):
        keys = {n: chr(ord("A") + n - 1) for n in range(1, 26)}  # A .. Y
        out = import_macros(self.wine, self.dir, {
            0x200 + n: f'id {0x200 + n:08x}\nname "Macro {n:02}"\ndown {key}\npause 50\nup {key}\n'
            for n, key in keys.items()})
        self.assertEqual(out.returncode, 0, out.stderr)

        def encoded(n):
            return encoded_macro(self.dir / f"macro-{0x200 + n:08x}.bin")

        def open_manager():
            self.open_menu(3)
            # Combination, then the macro group: twenty macros, then "More".
            self.screen.key("Down", "Down", "Right", *["Down"] * 20)
            self.shot("menu-more", (0, 0, 1280, 1024))
            self.screen.key("Return")
            # Keys go to the list once the dialog is shown in front.
            return self.wine.shown(MANAGER_TITLE, foreground=True)

        def choose_in_manager(*keys):
            manager = open_manager()
            self.screen.key(*keys)
            self.shot(f"manager-{len(keys)}", manager)
            self.click_in(manager, *MANAGER_OK)
            self.wine.gone(MANAGER_TITLE)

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
    # window is in front; behind another program it stays out.
    def test_hover_lights_the_numbered_circle_only_with_the_main_window_in_front(self):
        # A profile bound to a program keeps the foreground timer running: the
        # clock that shows the circle staying out.
        self.wine.kill_all()
        fixture = self.fixture({5: 'q7t-profile 1\nauto-switch on\nprogram "nothing.exe"\n'})
        self.wine.reg_add_binary(REG_KEY, "ConfigInfo", fixture.table())
        self.start_plugged()
        left, top, right, bottom = CIRCLE_4
        circle = (self.w["x"] + left, self.w["y"] + PAGE_TOP + top, right - left, bottom - top)
        label = centre(LABELS[3])
        label = (self.w["x"] + label[0], self.w["y"] + PAGE_TOP + label[1])

        def look():
            return self.screen.screenshot(self.dir / "circle.rgb", circle).read_bytes()

        self.screen.xdotool("mousemove", self.w["x"] + RESTING[0], self.w["y"] + RESTING[1])
        unlit = settled(look, what="the page's picture under circle 4")
        self.screen.xdotool("mousemove", *label)
        wait_for(lambda: look() != unlit, what="the circle to light")
        self.shot("circle-lit")
        self.screen.xdotool("mousemove", self.w["x"] + RESTING[0], self.w["y"] + RESTING[1])
        wait_for(lambda: look() == unlit, what="the circle to go out")

        # Another program in front (its window lies clear of label and circle).
        ticks = TimerTicks(self.wine, MAIN_TITLE, self.dir)
        record = self.dir / "witness.txt"
        self.wine.start(WITNESS, "keys", windows_path(record), log=self.app.output)
        self.wine.shown(WITNESS_TITLE, foreground=True)
        self.screen.xdotool("mousemove", "--sync", *label)
        # Once the window has taken its deactivation and the move, three
        # ticks of the foreground timer pass and the circle stays out.
        ticks.wait_taken()
        ticks.wait(FOREGROUND_TIMER, 3)
        self.assertEqual(look(), unlit, "the circle lit with another program in front")
        # The main window in front again lights it. Under Wine without a
        # desktop the notification area is a window of its own, which may take
        # the front when the witness goes: a click on the window's bare part
        # brings it forward, as a user would.
        self.wine.post(WITNESS_TITLE, 0x10)  # WM_CLOSE
        self.wine.gone(WITNESS_TITLE)
        self.click(*RESTING)
        self.wine.shown(MAIN_TITLE, foreground=True)
        self.screen.xdotool("mousemove", "--sync", *label)
        wait_for(lambda: look() != unlit, what="the circle to light with the main window in front")

    # A missing SkinPop.dll: no menu opens, the user is told so once, the
    # program stays and applies.
    def test_without_the_menu_library_the_program_runs_on(self):
        self.wine.kill_all()
        (self.app.folder / "SkinPop.dll").unlink()
        self.app.start_mouse()
        self.app.start_program()
        self.w = self.app.main_window()
        self.click_label(3)
        self.wine.shown(INFO_TITLE)
        self.shot("menu-unavailable", (0, 0, 1280, 1024))
        self.screen.key("Return")
        self.wine.gone(INFO_TITLE)
        ticks = TimerTicks(self.wine, MAIN_TITLE, self.dir)
        self.click_label(3)
        self.click(*RESTING)  # the main window's background closes a menu, if the library were there
        # The clicks are taken before a marker posted after them.
        ticks.wait_taken()
        self.assertIsNone(self.wine.window(INFO_TITLE), "told once")
        self.assertIsNone(self.wine.window(MENU_TITLE))
        self.apply()
        self.assertEqual(self.buttons()[4], 0x00F40001)
        self.assertIsNotNone(self.app.main_window())
        self.shot("without-skinpop")

    # 7
    def test_exit_from_the_notification_menu_waits_for_the_combination_dialog(self):
        self.open_menu(4)
        self.screen.key("Down", "Return")
        self.wine.shown(COMBO_TITLE)
        ticks = TimerTicks(self.wine, MAIN_TITLE, self.dir)
        menu = self.tray_menu()
        self.screen.click(menu["x"] + menu["width"] // 2, menu["y"] + menu["height"] - 14)  # Exit, the last item
        wait_for(lambda: self.wine.window_of_class(MENU_CLASS) is None, timeout=20, what="the tray menu to close")
        # The menu's command is taken before a marker posted after it.
        ticks.wait_taken()
        self.assertIsNotNone(self.wine.window(COMBO_TITLE))
        self.assertIsNotNone(self.wine.window(MAIN_TITLE))
        # Under Wine the window the notification menu brought forward may now
        # cover the dialog; the dialog is ended as its close button would.
        self.wine.post(COMBO_TITLE, 0x10, 0, 0)  # WM_CLOSE
        self.wine.gone(COMBO_TITLE)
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
            self.screen.key(*keys, "Return")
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
