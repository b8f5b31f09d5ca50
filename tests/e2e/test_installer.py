"""The Windows setup under Wine, each test in a fresh prefix of its own: a
silent install puts the product files, the rights, the Run value, the
shortcut and the Add/Remove entry in place; the Run value's command starts
the program against the virtual mouse; what the user saved survives an
upgrade and a plain uninstall, and goes with a purge; the language chosen
at the install is the program's and is kept over an upgrade. Screenshots
stay under build/e2e/installer/ for people to look at."""

import re
import shutil
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (BUILD, DIST, MACRO_KEY, MAIN_TITLE, NAME_BOX, REG_KEY, ROOT, ScenarioTest, Wine,  # noqa: E402
                     command_words, macro_record, profile_name, scenario_prefix, version_value, wait_for,
                     windows_path)

VERSION = re.search(r"project\(Q7TMouse VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text()).group(1)
SETUP = BUILD / f"Q7TMouse-Setup-{VERSION}.exe"
SETUP_TOOL = BUILD / "src" / "setup" / "SetupTool.exe"
# What the setup says names the product as the program does (its language
# file); the folder, the shortcut and the Apps and Features entry say "Q7T Mouse".
PRODUCT_NAME = re.search(r"<str_program_title>([^<]+)</str_program_title>",
                         (ROOT / "data" / "language.xml").read_text(encoding="utf-8")).group(1)
SETUP_TITLE = f"{PRODUCT_NAME} {VERSION} Setup"

RUN_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Run"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Q7TMouse"
VENDOR_KEY = r"HKLM\Software\VELDA"
SETTINGS_SUBKEY = r"Software\VELDA\Q7TMouse"
DEFAULT_FOLDER = r"C:\Program Files\Q7T Mouse"

# What ships: the programs, the companions, the texts and the skins; not the
# virtual mouse nor any test tool.
PRODUCT_FILES = ["Q7TMouse.exe", "Start.exe", "DevBridge.dll", "HookTap.dll", "SkinPop.dll", "GrabView.exe",
                 "q7tctl.exe", "language.xml"]
SKINS = sorted(p.relative_to(DIST).as_posix() for p in (DIST / "skins").rglob("*") if p.is_file())
# Every language the setup offers: English as en.xml and each translation.
TAGS = ["en"] + sorted(p.stem for p in (ROOT / "data" / "languages").glob("*.xml"))
LANGUAGES = [f"languages/{tag}.xml" for tag in TAGS]
SHIPPED = PRODUCT_FILES + SKINS + LANGUAGES

# The Users group may modify: Profile\ with what is made in it, the settings key with its subkeys.
PROFILE_ACE = "(A;OICI;0x1301bf;;;BU)"
KEY_ACE = "(A;CI;0x3001f;;;BU)"
# A setup that finds another one running ends with NSIS's "aborted by the script".
ABORTED = 2
# A setup given a language it does not have installs nothing and says so by its exit code.
UNKNOWN_LANGUAGE = 4
MACRO_ID = r"\00000051"


def language_texts(tag):
    """{key: text} of a shipped language file."""
    config = ET.parse(DIST / "languages" / f"{tag}.xml").getroot().find("config")
    return {e.tag: e.text or "" for e in config}


class InstallerTest(ScenarioTest):
    out = "installer"

    def setUp(self):
        # A prefix of the test's own: nothing of an earlier install (files,
        # keys, shortcut) may be mistaken for this one's.
        self.wine = Wine(self.screen, scenario_prefix(f"installer-{self._testMethodName}"))
        # A whole prefix per test is large; what people look at stays under
        # build/e2e/. Registered first, it goes last, once the session has ended.
        self.addCleanup(shutil.rmtree, self.wine.prefix, ignore_errors=True)
        super().setUp()
        self.drive_c = self.wine.prefix / "drive_c"
        self.shortcut = self.drive_c / "ProgramData/Microsoft/Windows/Start Menu/Programs/Q7T Mouse.lnk"

    # Running the setup and what it leaves.
    def setup_run(self, *args):
        """Runs the setup from a command prompt: /D= takes the rest of the
        line unquoted, which a program started with separate arguments would
        not see (Wine quotes an argument with spaces)."""
        return self.wine.run("cmd", "/c", " ".join([windows_path(SETUP), *args]), timeout=300)

    def unix_path(self, windows):
        assert windows[:3].upper() == "C:\\", windows
        return self.drive_c / windows[3:].replace("\\", "/")

    def unix_path_to_windows(self, path):
        return "C:\\" + str(Path(path).relative_to(self.drive_c)).replace("/", "\\")

    def start_command(self, line):
        """Runs a command line as Windows runs a Run value, with the virtual mouse's environment."""
        words = command_words(line)
        return self.wine.start(*words, env=self.app.device_env, log=self.app.output)

    def uninstall(self, line):
        """Runs an uninstall command line and waits for the uninstaller to end:
        it runs on from a copy of itself in the temporary folder, and takes the
        Add/Remove entry away last."""
        self.start_command(line)
        wait_for(lambda: self.wine.reg_values(UNINSTALL_KEY) is None, timeout=120, what="the uninstaller to end")

    def files_under(self, folder):
        return sorted(p.relative_to(folder).as_posix() for p in folder.rglob("*"))

    def assert_product_installed(self, folder, language="en"):
        """Every shipped file as built, the program's language.xml the chosen language's."""
        for name in SHIPPED:
            with self.subTest(file=name):
                source = DIST / (f"languages/{language}.xml" if name == "language.xml" else name)
                self.assertEqual((folder / name).read_bytes(), source.read_bytes())
        self.assertEqual(self.installed_language(), language)
        self.assertTrue((folder / "Uninstall.exe").is_file())
        self.assertTrue((folder / "Profile").is_dir())
        # Nothing else of ours: no virtual mouse, no test tools.
        folders = {"Profile", "skins", "languages"} | {Path(n).parent.as_posix() for n in SKINS}
        profiles = {n for n in self.files_under(folder) if n.startswith("Profile/")}
        self.assertEqual(set(self.files_under(folder)), set(SHIPPED) | {"Uninstall.exe"} | folders | profiles)

    def installed_language(self):
        return (self.wine.reg_values(UNINSTALL_KEY) or {}).get("Language")

    def assert_entries(self, folder_windows):
        run = (self.wine.reg_values(RUN_KEY) or {}).get("Q7TMouse")
        self.assertEqual(run, f'"{folder_windows}\\Start.exe"')
        self.assertTrue(self.shortcut.is_file())
        # The link's last item is Start.exe; its working folder, in UTF-16, the install folder.
        link = self.shortcut.read_bytes()
        self.assertIn(b"Start.exe\0", link)
        self.assertIn(folder_windows.encode("utf-16-le") + b"\0\0", link)
        entry = self.wine.reg_values(UNINSTALL_KEY)
        expected = {
            "DisplayName": "Q7T Mouse",
            "DisplayVersion": VERSION,
            "Publisher": "Velda",
            "DisplayIcon": f'"{folder_windows}\\Q7TMouse.exe",0',
            "InstallLocation": folder_windows,
            "UninstallString": f'"{folder_windows}\\Uninstall.exe"',
            "QuietUninstallString": f'"{folder_windows}\\Uninstall.exe" /S',
            "NoModify": 1,
            "NoRepair": 1,
        }
        self.assertEqual({k: entry.get(k) for k in expected}, expected)
        shipped_kb = sum((DIST / n).stat().st_size for n in SHIPPED) // 1024
        self.assertGreaterEqual(entry["EstimatedSize"], shipped_kb)
        self.assertLess(entry["EstimatedSize"], shipped_kb * 2)
        return run, entry

    def assert_entries_gone(self):
        self.assertNotIn("Q7TMouse", self.wine.reg_values(RUN_KEY) or {})
        self.assertFalse(self.shortcut.exists())
        self.assertIsNone(self.wine.reg_values(UNINSTALL_KEY))

    def start_and_rename_profile(self, run, name):
        """The Run value's command starts the program; a new profile name is applied and saved."""
        self.start_command(run)
        self.w = self.app.main_window()
        self.click(*NAME_BOX)
        self.screen.key("ctrl+a")
        self.screen.type_text(name)
        self.apply()

    # 1
    def test_install_start_save_upgrade_uninstall_and_purge(self):
        self.assertEqual(self.setup_run("/S").returncode, 0)
        folder = self.unix_path(DEFAULT_FOLDER)
        self.assert_product_installed(folder)
        self.assertEqual(self.files_under(folder / "Profile"), [])
        run, entry = self.assert_entries(DEFAULT_FOLDER)

        # Log-on: the Run value's command, with the mouse there.
        self.app.start_mouse()
        self.start_and_rename_profile(run, "Installed")
        self.shot("started-by-the-run-value")
        profiles = {n: (folder / n).read_bytes() for n in self.files_under(folder) if n.startswith("Profile/")}
        self.assertTrue(any(profile_name(folder / n) == "Installed" for n in profiles), list(profiles))
        config = self.wine.reg_binary(REG_KEY, "ConfigInfo")
        self.assertIsNotNone(config)
        macro = macro_record(self.dir / "kept.bin", 'id 00000051\nname "kept"\ndown A\npause 50\nup A\n')
        self.wine.reg_add_binary(MACRO_KEY + MACRO_ID, None, macro)

        def assert_user_data_kept():
            self.assertEqual({n: (folder / n).read_bytes() for n in profiles}, profiles)
            self.assertEqual(self.wine.reg_binary(REG_KEY, "ConfigInfo"), config)
            self.assertEqual(self.wine.reg_binary(MACRO_KEY + MACRO_ID, None), macro)

        # An older copy: a file of another build, another version listed.
        (folder / "GrabView.exe").write_bytes((DIST / "Start.exe").read_bytes())
        (folder / "language.xml").write_text("<older/>")
        self.wine.run("reg", "add", UNINSTALL_KEY, "/v", "DisplayVersion", "/t", "REG_SZ", "/d", "0.9.0", "/f")

        # Upgrade in place over the running program: it is closed first.
        self.assertEqual(self.setup_run("/S").returncode, 0)
        self.assertIsNone(self.wine.window(MAIN_TITLE))
        self.assert_product_installed(folder)
        self.assert_entries(DEFAULT_FOLDER)
        assert_user_data_kept()

        # Uninstall by the Add/Remove entry's quiet command, the program running.
        self.start_command(run)
        self.app.main_window()
        self.uninstall(entry["QuietUninstallString"])
        self.assertIsNone(self.wine.window(MAIN_TITLE))
        self.assertEqual(self.files_under(folder), ["Profile"] + sorted(profiles))
        self.assert_entries_gone()
        assert_user_data_kept()

        # Installed again, the data is still there; a purge takes it too.
        self.assertEqual(self.setup_run("/S").returncode, 0)
        assert_user_data_kept()
        self.uninstall(f'"{DEFAULT_FOLDER}\\Uninstall.exe" /S /PURGE')
        self.assertFalse(folder.exists())
        self.assert_entries_gone()
        self.assertIsNone(self.wine.reg_values(VENDOR_KEY))

    # 2
    def test_folder_with_spaces_and_other_scripts(self):
        target = r"C:\Programme\Maus für Q7T — 鼠标"
        self.assertEqual(self.setup_run("/S", f"/D={target}").returncode, 0)
        folder = self.unix_path(target)
        self.assert_product_installed(folder)
        self.assertFalse(self.unix_path(DEFAULT_FOLDER).exists())
        run, entry = self.assert_entries(target)
        self.app.start_mouse()
        self.start_and_rename_profile(run, "Unicode")
        self.shot("started-from-the-unicode-folder")
        self.uninstall(entry["QuietUninstallString"])
        self.assertTrue(all(n.startswith("Profile") for n in self.files_under(folder)), self.files_under(folder))
        self.assertNotEqual(self.files_under(folder), [])
        self.assert_entries_gone()

    # 3
    def test_uninstall_keeps_a_users_file_and_the_folder(self):
        self.assertEqual(self.setup_run("/S").returncode, 0)
        folder = self.unix_path(DEFAULT_FOLDER)
        notes = folder / "my notes.txt"
        notes.write_text("mine")
        self.uninstall(f'"{DEFAULT_FOLDER}\\Uninstall.exe" /S')
        self.assertEqual(self.files_under(folder), ["my notes.txt"])
        self.assertEqual(notes.read_text(), "mine")
        self.assert_entries_gone()

    # 3b
    def test_the_waiting_form_of_the_silent_uninstall_returns_when_it_is_done(self):
        self.assertEqual(self.setup_run("/S").returncode, 0)
        folder = self.unix_path(DEFAULT_FOLDER)
        # As the README gives it: the uninstaller run from a copy outside the
        # folder with _?=, so that it works where it is and the command waits for it.
        script = self.dir / "uninstall.cmd"
        script.write_text(f'copy /y "{DEFAULT_FOLDER}\\Uninstall.exe" "%TEMP%\\Q7TUninstall.exe" >nul\r\n'
                          f'"%TEMP%\\Q7TUninstall.exe" /S _?={DEFAULT_FOLDER}\r\n')
        done = self.wine.run("cmd", "/c", windows_path(script), timeout=300)
        self.assertEqual(done.returncode, 0, done.stderr)
        # Nothing waited for: everything is gone once the command returned.
        self.assertFalse(folder.exists())
        self.assert_entries_gone()

    # 4
    def test_a_second_setup_while_one_runs_says_so_and_ends(self):
        self.wine.start(SETUP, log=self.app.output)
        first = self.wine.shown(SETUP_TITLE, timeout=60)
        self.shot("welcome-page", first)
        self.assertEqual(self.setup_run("/S").returncode, ABORTED)
        self.assertFalse(self.unix_path(DEFAULT_FOLDER).exists())
        self.assertIsNone(self.wine.reg_values(UNINSTALL_KEY))
        # Not silent, it says so in a box of its own beside the first setup's window.
        self.wine.start(SETUP, log=self.app.output)
        wait_for(lambda: sum(1 for w in self.wine.windows() if w["title"] == SETUP_TITLE) == 2, timeout=60,
                 what="the second setup's message")
        self.shot("already-running", None)

    # 5
    def test_pages_install_and_the_finish_page_starts_the_program(self):
        """The setup as a person runs it: welcome, folder, progress, finish with
        "Start <product> now" ticked; Enter takes the default button of each page."""
        self.app.start_mouse()
        self.wine.start(SETUP, env=self.app.device_env, log=self.app.output)
        setup = self.wine.shown(SETUP_TITLE, timeout=60, foreground=True)

        def page_with(label):
            # Past the first page the window's title gains the page's subcaption (a space).
            def shown():
                titles = [w["title"] for w in self.wine.windows() if w["title"].startswith(SETUP_TITLE)]
                return titles and any(c["title"] == label for c in self.wine.children(titles[0]))
            return wait_for(shown, timeout=60, what=f"the setup page with {label!r}")

        for page, button in [("language", "OK"), ("welcome", "&Next >"), ("folder", "&Install"), ("finish", "&Finish")]:
            page_with(button)
            if page == "finish":
                page_with(f"Start {PRODUCT_NAME} now")
            self.shot(f"page-{page}", setup)
            self.screen.key("Return")
        self.w = self.app.main_window()
        self.assert_product_installed(self.unix_path(DEFAULT_FOLDER))
        self.assert_entries(DEFAULT_FOLDER)

    # 6
    def test_uninstall_pages_with_the_purge_ticked(self):
        self.assertEqual(self.setup_run("/S").returncode, 0)
        folder = self.unix_path(DEFAULT_FOLDER)
        (folder / "Profile" / "Profile1.cfg").write_bytes(b"saved")
        self.wine.reg_add_binary(MACRO_KEY + MACRO_ID, None,
                                 macro_record(self.dir / "gone.bin", 'id 00000051\nname "gone"\ndown A\n'))
        self.wine.start(self.unix_path_to_windows(folder / "Uninstall.exe"), log=self.app.output)

        def page_with(label):
            def shown():
                titles = [w["title"] for w in self.wine.windows() if w["title"].startswith(f"{PRODUCT_NAME} Uninstall")]
                children = self.wine.children(titles[0]) if titles else []
                return titles and any(c["title"] == label for c in children) and children
            return wait_for(shown, timeout=60, what=f"the uninstall page with {label!r}")

        page_with("&Next >")
        self.screen.key("Return")
        children = page_with("&Uninstall")
        tree = next(c for c in children if c["class"] == "SysTreeView32")
        self.screen.click(tree["x"] + 60, tree["y"] + 9)  # the only item: "Also remove my profiles and macros"
        self.shot("purge-ticked", None)
        self.screen.key("Return")
        wait_for(lambda: self.wine.reg_values(UNINSTALL_KEY) is None, timeout=120, what="the uninstaller to end")
        self.assertFalse(folder.exists())
        self.assertIsNone(self.wine.reg_values(VENDOR_KEY))

    # 6b
    def test_the_language_chosen_silently_is_the_programs_and_an_upgrade_keeps_it(self):
        folder = self.unix_path(DEFAULT_FOLDER)
        # A language the setup does not have: nothing is installed.
        self.assertEqual(self.setup_run("/S", "/LANG=xx").returncode, UNKNOWN_LANGUAGE)
        self.assertFalse(folder.exists())
        self.assertIsNone(self.wine.reg_values(UNINSTALL_KEY))

        self.assertEqual(self.setup_run("/S", "/LANG=de").returncode, 0)
        self.assert_product_installed(folder, "de")
        self.assertEqual(sorted((folder / "languages").iterdir()), [folder / n for n in sorted(LANGUAGES)])
        run, _ = self.assert_entries(DEFAULT_FOLDER)

        # The program speaks German: what a screen reader hears of its main window.
        self.app.start_mouse()
        self.start_command(run)
        self.w = self.app.main_window()
        german, english = language_texts("de"), language_texts("en")
        heard = {c["name"] for c in self.wine.accessible(MAIN_TITLE)}
        for key in ["str_apply", "str_reset", "str_about"]:
            with self.subTest(key=key):
                self.assertNotEqual(german[key], english[key])
                self.assertIn(german[key], heard)
                self.assertNotIn(english[key], heard)
        self.rest_pointer()
        self.shot("german-main-window")

        # An upgrade without /LANG= keeps German, with this build's German file.
        (folder / "language.xml").write_text("<older/>")
        self.assertEqual(self.setup_run("/S").returncode, 0)
        self.assert_product_installed(folder, "de")
        # /LANG= changes it; a language the setup lacks changes nothing.
        self.assertEqual(self.setup_run("/S", "/LANG=fr").returncode, 0)
        self.assert_product_installed(folder, "fr")
        self.assertEqual(self.setup_run("/S", "/LANG=xx").returncode, UNKNOWN_LANGUAGE)
        self.assert_product_installed(folder, "fr")

    # 7
    def test_the_setup_carries_the_programs_version(self):
        for key in ["ProductVersion", "FileVersion", "ProductName", "CompanyName"]:
            with self.subTest(key=key):
                self.assertEqual(version_value(SETUP, key), version_value(DIST / "Q7TMouse.exe", key))
                self.assertIsNotNone(version_value(SETUP, key))
        self.assertEqual(version_value(SETUP, "ProductVersion"), VERSION + ".0")

    # 8
    def test_rights_read_back_after_the_install(self):
        # Upstream Wine keeps no ACL of a file or key of its own (it derives
        # one from the Unix mode); on Windows or a Wine that keeps them, the
        # rights set are read back.
        probe = r"C:\acl-probe"
        self.unix_path(probe).mkdir()
        self.wine.run(SETUP_TOOL, "grant-folder", probe)
        if PROFILE_ACE not in self.wine.run(SETUP_TOOL, "rights-folder", probe).stdout:
            self.skipTest("this Wine keeps no ACL set on a folder")
        self.assertEqual(self.setup_run("/S").returncode, 0)
        self.assertIn(PROFILE_ACE, self.wine.run(SETUP_TOOL, "rights-folder", DEFAULT_FOLDER + r"\Profile").stdout)
        self.assertIn(KEY_ACE, self.wine.run(SETUP_TOOL, "rights-key", SETTINGS_SUBKEY).stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
