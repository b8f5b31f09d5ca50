"""Every shipped language under Wine against the virtual mouse: the language
file installed as language.xml, the program started once, and the places a
user meets visited in turn (the four pages, the function menu and each of its
groups, the key-combination dialog, the macro manager, the reset question,
About from the footer, the profile tab's right-click menu, the notification
icon's menu). More macros are stored than the menu lists, so that the menu
has its macro group and leads to the manager.
A tap placed in the program notes every text it draws and whether it needed
more room than its place gives; no text may be cut. The screenshots of each
place stay under build/e2e/languages/<test>/ (scripts/contact-sheet
--language TAG lays them out side by side)."""

import re
import sys
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (BUILD, INFO_TITLE, MAIN_TITLE, MENU_CLASS, PROBE, PROFILE, RESET,  # noqa: E402
                     ScenarioTest, import_macros, place_tap, settled, wait_for, windows_path)

LANGUAGES = ["en", "de", "fr", "es", "pt-BR", "it", "pl", "ru", "tr", "zh-Hans", "zh-Hant", "ja", "ko"]
TEXT_TAP = BUILD / "tests" / "e2e" / "Q7TTextTap.dll"

TABS = {"buttons": (62, 71), "performance": (111, 71), "lighting": (161, 71), "macros": (209, 71)}
ABOUT_LINK = (263, 530)
COMBO_TITLE = "VeldaQ7TComboDlg"
MENU_TITLE = "SkinPopMenu"
SUBMENU_TITLE = "SkinPopSubmenu"
LABEL_4 = (197, 169)  # the upper side button's label on the button page (page pixels): menu A
MACROS = 21  # one more than the menu lists
MENU_GROUPS = 7  # menu A: the combination entry, then the macros and the six function groups
MANAGER_TITLE = "VeldaQ7TMacro"
WM_CLOSE = 0x10


def language_texts(path):
    """{key: text} of a language file."""
    return {element.tag: element.text or "" for element in ElementTree.parse(path).getroot().find("config")}


class TextTap:
    """The texts the program draws from now on (and on every repaint), as
    the tap placed in it notes them: (cut, module, flags, room, text) each
    once, the room being "needed/given" pixels."""

    def __init__(self, wine, folder):
        self.process, self.log = place_tap(wine, TEXT_TAP, "texts", MAIN_TITLE, folder)

    def entries(self):
        if not self.log.exists():
            return []
        found = []
        for line in self.log.read_text(encoding="utf-8", errors="replace").splitlines():
            kind, module, flags, room, text = line.split("\t", 4)
            text = re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "r": "\r"}.get(m[1], m[1]), text)
            found.append((kind == "cut", module, int(flags), room, text))
        return found

    def drawn(self, text):
        return any(t == text for _cut, _module, _flags, _room, t in self.entries())


class LanguagesTest(ScenarioTest):
    out = "languages"

    def top_window(self, title):
        """The shown top-level window with that title (found in the list, so
        that a title in any script reaches no command line), or None."""
        return next((w for w in self.wine.windows() if w["title"] == title and w["visible"]), None)

    def settle(self, name, rect=None):
        """A screenshot once the picture stops changing."""
        look = lambda: self.screen.screenshot(self.dir / "settling.rgb", rect).read_bytes()  # noqa: E731
        self.rest_pointer()
        settled(look, what=f"{name} to settle")
        return self.screen.screenshot(self.dir / f"{name}.png", rect)

    def window_rect(self, window):
        return window["x"], window["y"], window["width"], window["height"]

    def store_macros(self):
        texts = {0x200 + n: f'id {0x200 + n:08x}\nname "Macro {n:02}"\ndown A\npause 50\nup A\n'
                 for n in range(1, MACROS + 1)}
        self.assertEqual(import_macros(self.wine, self.dir, texts).returncode, 0)

    def open_function_menu(self):
        self.click(LABEL_4[0], LABEL_4[1] + self.page_top)
        return self.wine.shown(MENU_TITLE)

    def visit(self, tag):
        shipped = self.app.folder / "languages" / f"{tag}.xml"
        texts = language_texts(shipped)
        (self.app.folder / "language.xml").write_bytes(shipped.read_bytes())
        self.store_macros()
        self.start_plugged()
        tap = TextTap(self.wine, self.dir)
        # What was painted before the tap was in place is painted again.
        self.assertEqual(self.wine.run(PROBE, "redraw", MAIN_TITLE).returncode, 0)
        wait_for(lambda: tap.drawn(texts["str_apply"]), what="the main window painted again")

        for n, (page, tab) in enumerate(TABS.items(), 1):
            self.click(*tab)
            self.settle(f"0{n}-{page}", self.window_rect(self.w))

        # The function menu and each group's submenu, opened from the keyboard.
        self.click(*TABS["buttons"])
        menu = self.open_function_menu()
        self.screen.key("Down")
        for group in range(1, MENU_GROUPS + 1):
            self.screen.key("Down", "Right")
            sub = self.wine.shown(SUBMENU_TITLE)
            left, top = menu["x"], min(menu["y"], sub["y"])
            right = sub["x"] + sub["width"]
            bottom = max(menu["y"] + menu["height"], sub["y"] + sub["height"])
            self.screen.screenshot(self.dir / f"05-menu-{group}.png", (left, top, right - left, bottom - top))
            self.screen.key("Left")
            self.wine.gone(SUBMENU_TITLE)
        # Back to the combination entry, which opens its dialog.
        self.screen.key(*["Up"] * MENU_GROUPS, "Return")
        dialog = self.wine.shown(COMBO_TITLE)
        wait_for(lambda: tap.drawn(texts["str_combo_title"]), what="the combination dialog's title")
        self.settle("06-combination", self.window_rect(dialog))
        self.wine.post(COMBO_TITLE, WM_CLOSE)
        self.wine.gone(COMBO_TITLE)

        # The macro group's last entry, after the twenty macros it lists.
        self.open_function_menu()
        self.screen.key("Down", "Down", "Right", *["Down"] * 20, "Return")
        manager = self.wine.shown(MANAGER_TITLE, foreground=True)
        wait_for(lambda: tap.drawn(texts["str_macro_list"]), what="the macro manager's title")
        self.settle("07-macro-manager", self.window_rect(manager))
        self.wine.post(MANAGER_TITLE, WM_CLOSE)
        self.wine.gone(MANAGER_TITLE)

        self.click(*RESET)
        question = self.wine.shown(INFO_TITLE)
        wait_for(lambda: tap.drawn(texts["str_resetinfo"]), what="the reset question")
        self.settle("08-reset-question", self.window_rect(question))
        self.wine.post(INFO_TITLE, WM_CLOSE)
        self.wine.gone(INFO_TITLE)

        self.click(*ABOUT_LINK)
        about = wait_for(lambda: self.top_window(texts["str_about"]), what="the About dialog")
        self.settle("09-about", self.window_rect(about))
        self.screen.key("Escape")
        wait_for(lambda: self.top_window(texts["str_about"]) is None, what="the About dialog to close")

        self.screen.click(self.w["x"] + PROFILE[1][0], self.w["y"] + PROFILE[1][1], button=3)
        menu = wait_for(lambda: (lambda m: m if m and m["visible"] else None)(self.wine.window_of_class(MENU_CLASS)),
                        what="the profile's right-click menu")
        self.settle("10-profile-menu", self.window_rect(menu))
        self.screen.key("Escape")
        wait_for(lambda: not (self.wine.window_of_class(MENU_CLASS) or {}).get("visible"), what="the menu closed")

        menu = self.tray_menu()
        self.settle("11-tray-menu", self.window_rect(menu))
        self.screen.key("Escape")

        entries = tap.entries()
        for key in ("str_apply", "str_reset", "str_tips", "str_combo_title", "str_resetinfo", "str_ok", "str_cancel",
                    "str_combokey", "str_win8", "str_exit", "str_more"):
            self.assertTrue(any(t == texts[key] for _cut, _module, _flags, _room, t in entries),
                            f"{key} ({texts[key]!r}) was not seen drawn: the tap saw {len(entries)} texts")
        # The folders About names are the user's, shortened in their middle on purpose.
        folder = windows_path(self.app.folder).lower()
        cut = [(module, room, text) for is_cut, module, _flags, room, text in entries
               if is_cut and folder not in text.lower()]
        self.assertEqual(cut, [], f"texts cut in {tag}")


def add_language_tests():
    for tag in LANGUAGES:
        def test(self, tag=tag):
            self.visit(tag)
        setattr(LanguagesTest, "test_" + tag.replace("-", "_"), test)


add_language_tests()

if __name__ == "__main__":
    unittest.main(verbosity=2)
