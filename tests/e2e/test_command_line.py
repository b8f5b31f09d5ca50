"""q7tctl.exe from the installed folder under Wine against the virtual mouse,
as a script or a launcher runs it: profile switch N and apply ask the running
program, which writes the mouse (its state shows it); with the program closed
they end with status 3, with the mouse unplugged the program refuses (status
1). Backup, a wiped store (the profile table, the macros, the profile files),
restore: the registry and the profile files are as they were, byte for byte."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import MACRO_KEY, MAIN_TITLE, REG_KEY, ScenarioTest, macro_record, q7tctl, wait_for, windows_path, write_profile_text  # noqa: E402,E501

WM_COMMAND = 0x0111
EXIT_COMMAND = 24577  # the notification menu's Exit

PROFILE_3 = """q7t-profile 1
name "Three"
dpi 250 1250 3000
lift-height 140
"""


def dpi_table(profile):
    """The DPI table the mouse gets for a profile file, as q7tctl profile show prints it."""
    line = next(l for l in q7tctl("profile", "show", profile).splitlines() if l.startswith("dpi levels:"))
    return line.split("(table ")[1].rstrip(")").lower()


class CommandLineTest(ScenarioTest):
    out = "command-line"

    def tool(self, *args):
        """q7tctl.exe of the installed folder, run as a script runs it."""
        return self.wine.run(self.app.folder / "q7tctl.exe", *args, env=self.app.device_env, timeout=120)

    def close_program(self):
        self.wine.post(MAIN_TITLE, WM_COMMAND, EXIT_COMMAND)
        self.wine.gone(MAIN_TITLE)
        self.program.wait(30)

    def test_profile_switch_reaches_the_mouse_and_tells_when_it_cannot(self):
        self.app.profile(3).parent.mkdir(parents=True, exist_ok=True)
        write_profile_text(self.app.profile(3), PROFILE_3)
        self.start_plugged()
        wait_for(lambda: self.app.profile(1).exists(), what="Profile1.cfg")
        wanted = dpi_table(self.app.profile(3))
        self.assertNotEqual(wanted, dpi_table(self.app.profile(1)))
        self.assertFalse(self.app.mouse_state()["dpi"].lower().startswith(wanted))

        before = len(self.app.log_lines())
        done = self.tool("profile", "switch", "3")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "")
        self.assertTrue(self.app.mouse_state()["dpi"].lower().startswith(wanted), self.app.mouse_state()["dpi"])
        self.assertIn("setting", self.app.commands(before))
        self.shot("after-profile-switch-3")
        # Apply writes the page as it is.
        before = len(self.app.log_lines())
        done = self.tool("apply")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("setting", self.app.commands(before))
        self.assertTrue(self.app.mouse_state()["dpi"].lower().startswith(wanted))

        # Unplugged: refused, and nothing sent.
        self.assertEqual(self.app.mouse("unplug").returncode, 0)
        before = len(self.app.log_lines())
        refused = self.tool("profile", "switch", "1")
        self.assertEqual(refused.returncode, 1, refused.stderr)
        self.assertIn("the mouse is not connected", refused.stderr)
        self.assertNotIn("setting", self.app.commands(before))
        self.assertEqual(self.app.mouse("plug").returncode, 0)

        # Closed: status 3, said on stderr.
        self.close_program()
        for args in (("profile", "switch", "3"), ("apply",)):
            gone = self.tool(*args)
            self.assertEqual(gone.returncode, 3, gone.stderr)
            self.assertIn("the program is not running", gone.stderr)

    def test_backup_wipe_and_restore_give_the_same_registry_and_files(self):
        self.app.profile(3).parent.mkdir(parents=True, exist_ok=True)
        write_profile_text(self.app.profile(3), PROFILE_3)
        self.start_plugged()
        wait_for(lambda: self.app.profile(1).exists(), what="Profile1.cfg")
        self.tool("profile", "switch", "3")
        self.close_program()
        macro = macro_record(self.dir / "kept.bin", 'id 00000051\nname "kept"\ndown A\npause 50\nup A\n')
        self.wine.reg_add_binary(MACRO_KEY + r"\00000051", None, macro)
        profiles = self.app.folder / "Profile"

        def store():
            dump = self.wine.run("reg", "query", REG_KEY, "/s").stdout
            return dump, {p.name: p.read_bytes() for p in sorted(profiles.iterdir())}

        before = store()
        self.assertIn("ConfigInfo", before[0])
        self.assertEqual(sorted(before[1]), ["Profile1.cfg", "Profile3.cfg"])
        backup = self.dir / "all.txt"
        done = self.tool("backup", windows_path(backup))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn('macro "kept"', backup.read_text())

        # Wiped: the table, every macro and every profile file (the program's
        # other values under its key are not the store's).
        self.wine.run("reg", "delete", REG_KEY, "/v", "ConfigInfo", "/f")
        self.wine.reg_delete(MACRO_KEY)
        for p in profiles.iterdir():
            p.unlink()
        self.assertNotEqual(store(), before)
        done = self.tool("restore", windows_path(backup))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(store(), before)
        self.assertTrue((self.dir / "all (before restore).txt").is_file())


if __name__ == "__main__":
    unittest.main()
