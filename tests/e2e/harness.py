"""Runs the Windows programs under Wine on a virtual screen, against the
virtual mouse, and looks at them as a user would: windows by title, clicks at
pixel positions, screenshots, the virtual mouse's log and state, the registry
and the profile files.

Every scenario file is a `ScenarioTest`: it runs on a private screen of its
own and in a Wine prefix of its own (a copy of one made once), so that two
files can run side by side. Used by the scenarios and by scripts/demo; no
scenario file imports another.

Profiles and macros that a scenario starts from are written as the user's
texts (README: Profiles and macros as text), which the native q7tctl turns
into the profile files, macro records and profile table the program reads;
q7tctl also reads the profile files back for the checks.
"""

import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build" / "windows"
DIST = BUILD / "dist"
PROBE = BUILD / "tests" / "e2e" / "Q7TProbe.exe"
TIMER_TAP = BUILD / "tests" / "e2e" / "Q7TTimerTap.dll"
WITNESS = BUILD / "tests" / "e2e" / "Q7TWitness.exe"
ART = BUILD / "resources" / "art"
Q7TCTL_VARIABLE = "Q7T_Q7TCTL"  # the native q7tctl, named by tests/e2e/CMakeLists.txt
WINE_RUN = ROOT / "scripts" / "wine-run"
OUT = ROOT / "build" / "e2e"
PREFIXES = ROOT / "build" / "e2e-prefixes"

MAIN_TITLE = "Velda Q7T Mouse Driver Program"
INFO_TITLE = "VeldaQ7TInfoDlg"
PROGRESS_TITLE = "VeldaQ7TProcessDlg"
TRAY_TITLE = "Wine System Tray"
MENU_CLASS = "#32768"
REG_KEY = r"HKLM\Software\VELDA\Q7TMouse"
MACRO_KEY = REG_KEY + r"\Macro"

# The main window (window pixels).
PAGE_TOP = 96  # the pages lie at (0, 96)
APPLY = (760, 524)
RESET = (683, 524)
PROFILE = {1: (140, 452), 2: (260, 452)}
NAME_BOX = (176, 508)
RESTING = (600, 14)  # a bare part of the window, where the pointer hovers nothing

# The profile file: the settings record and one trailing byte.
PROFILE_SIZE = 22589
# ConfigInfo, the profile table: five entries of 1600 bytes.
ENTRY_SIZE = 1600

# Timers of the program's window thread.
FOREGROUND_TIMER = 18  # the profile that follows the program in front, every 1.3 s, while a profile binds a program
MARKER_TIMER = 0x7A7  # no timer of the program: a marker the scenarios post
WM_TIMER = 0x0113


def wait_for(condition, timeout=15.0, interval=0.1, what="condition"):
    """Polls until condition() is truthy and returns its value."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(interval)


def settled(look, what="the picture to settle"):
    """Polls look() (raw pixels) until two looks in a row agree and show more
    than one colour: a window just shown may not have painted yet, and a
    reference taken then would never be seen again."""
    last = [look()]

    def steady():
        now = look()
        agreed = now == last[0] and len(set(now)) > 3
        last[0] = now
        return agreed

    wait_for(steady, what=what)
    return last[0]


def centre(rect):
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


def windows_path(path):
    """The path as the programs under Wine see it (the Z: drive is /)."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def command_words(line):
    """A Windows command line (a Run value, an uninstall string) split as
    programs read it: quotes group words and are dropped."""
    words, word, quoted, started = [], "", False, False
    for c in line:
        if c == '"':
            quoted, started = not quoted, True
        elif c in " \t" and not quoted:
            if started:
                words.append(word)
            word, started = "", False
        else:
            word, started = word + c, True
    if started:
        words.append(word)
    return words


def version_value(path, key):
    """A text of a program's version resource (ProductVersion, CompanyName...),
    or None: the key in UTF-16, then its value aligned to four bytes."""
    data = Path(path).read_bytes()
    at = data.find(key.encode("utf-16-le") + b"\0\0")
    if at < 0:
        return None
    at += 2 * len(key) + 2
    at += -at % 4
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def differing_pixels(shot, rect, reference, ref_origin):
    """How many pixels of rect (x, y, w, h) of the screenshot differ from the
    reference image at ref_origin."""
    x, y, w, h = rect
    rx, ry = ref_origin
    out = subprocess.run(
        ["compare", "-metric", "AE",
         f"{shot}[{w}x{h}+{x}+{y}]", f"{reference}[{w}x{h}+{rx}+{ry}]", "null:"],
        capture_output=True, text=True, timeout=60)
    return int(float(out.stderr.split()[0]))


def pixel(shot, x, y):
    """(red, green, blue) of one pixel of a PNG."""
    out = subprocess.run(["convert", f"{shot}[1x1+{x}+{y}]", "-depth", "8", "txt:-"],
                         capture_output=True, text=True, timeout=60, check=True)
    hexa = out.stdout.splitlines()[-1].split("#")[1][:6]
    return tuple(int(hexa[i:i + 2], 16) for i in (0, 2, 4))


def q7tctl(*args, statuses=(0,)):
    """What the native q7tctl printed for these arguments. It ending with
    another status, or not being there, stops the scenario with what it said."""
    tool = os.environ.get(Q7TCTL_VARIABLE)
    if not tool or not Path(tool).is_file():
        raise RuntimeError(f"{Q7TCTL_VARIABLE} names no q7tctl ({tool!r}): the scenarios make their profiles "
                           "and macros with the native build's q7tctl; run them through ctest --preset windows "
                           "after building the native preset")
    done = subprocess.run([tool, *map(str, args)], capture_output=True, text=True, timeout=60)
    if done.returncode not in statuses:
        raise RuntimeError(f"q7tctl {' '.join(map(str, args))} ended with exit {done.returncode}: {done.stderr}")
    return done.stdout


def quoted(text):
    """A text in double quotes, as profile and macro texts write it."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def macro_record(path, text):
    """Writes the macro record of a macro's text (its id, name, repeat and
    rows) at path, and returns its bytes."""
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "macro.txt"
        source.write_text(text)
        q7tctl("macro", "from-text", source, path)
    return Path(path).read_bytes()


def encoded_macro(path):
    """(entries, device bytes in hex) of a macro record file, as the mouse receives it."""
    words = q7tctl("macro", "encode", path).split()
    assert words[0] == "entries", words[:2]
    return int(words[1]), "".join(words[2:]).lower()


def profile_text(profile):
    """A profile file as text (q7tctl profile export: no macro store, so a
    bound macro reads as missing)."""
    return q7tctl("profile", "export", profile)


def write_profile_text(profile, text):
    """Writes a profile file from its text."""
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "profile.txt"
        source.write_text(text)
        q7tctl("profile", "import", source, profile)


def shown_value(profile, start):
    """The quoted text that ends the line of q7tctl profile show that starts
    so. A file that is not a profile is shown too, its values as they lie."""
    lines = q7tctl("profile", "show", profile, statuses=(0, 1)).splitlines()
    line = next((line for line in lines if line.startswith(start)), None)
    if line is None or '"' not in line or not line.endswith('"'):
        raise RuntimeError(f"q7tctl profile show {profile} has no quoted line {start!r}: {lines}")
    return line[line.index('"') + 1:-1]  # the only quotes of the line


def profile_name(profile):
    """The name a profile file stores."""
    return shown_value(profile, "name: ")


def display_text(profile, button):
    """A binding's display text as the profile file stores it."""
    return shown_value(profile, f"button {button} (")


class ProfileFixture:
    """Profiles as the user set them up, made by q7tctl from their texts
    (each a whole text, version line first) in one folder: ProfileN.cfg for
    each text, the records of the macros they bind (XXXXXXXX.bin) and the
    profile table (config.bin) with their entries. Without a table given,
    profile 1 is made first, of its text or of the defaults, so that the
    table it starts marks profile 1 current."""

    def __init__(self, folder, texts, table=None):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        if table is not None:
            (self.folder / "config.bin").write_bytes(table)
        else:
            texts = {1: "q7t-profile 1\n", **texts}
        for n, text in sorted(texts.items()):
            source = self.folder / f"profile{n}.txt"
            source.write_text(text)
            q7tctl("profile", "import", source, self.profile(n), "--macros", self.folder)

    def profile(self, n):
        return self.folder / f"Profile{n}.cfg"

    def table(self):
        return (self.folder / "config.bin").read_bytes()

    def macros(self):
        """{identifier: record} of the macros the profiles bind."""
        return {int(path.stem, 16): path.read_bytes() for path in sorted(self.folder.glob("????????.bin"))}


def place_tap(wine, dll, verb, title, folder):
    """Has the probe place a tap library (`dll`, copied into `folder`) in the
    program whose window has `title` (probe command `verb`); returns the
    probe's process and the log the tap writes beside its copy, once the
    probe says the tap is in place."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    tap = folder / dll.name
    shutil.copy(dll, tap)
    log = tap.with_suffix(".log")
    log.unlink(missing_ok=True)
    output = folder / f"{dll.stem}-output.log"
    output.unlink(missing_ok=True)
    process = wine.start(PROBE, verb, title, windows_path(tap), log=output)
    wait_for(lambda: "ready" in output.read_text(errors="replace") or process.poll() is not None,
             timeout=30, what=f"the tap {dll.name}")
    if process.poll() is not None:
        raise RuntimeError(f"the tap {dll.name} did not start: {output.read_text(errors='replace')}")
    return process, log


def import_macros(wine, folder, texts):
    """Stores macros in the registry at once: {identifier: macro text}, each
    made into its record (kept in `folder`) and imported as one .reg file."""
    key = "[HKEY_LOCAL_MACHINE" + MACRO_KEY[len("HKLM"):]
    lines = ["REGEDIT4", "", key + "]"]
    for identifier, text in texts.items():
        record = macro_record(Path(folder) / f"macro-{identifier:08x}.bin", text)
        lines += ["", key + f"\\{identifier:08X}]", "@=hex:" + ",".join(f"{b:02x}" for b in record)]
    reg_file = Path(folder) / "macros.reg"
    reg_file.write_text("\r\n".join(lines) + "\r\n", encoding="ascii")
    return wine.run("reg", "import", windows_path(reg_file))


def scenario_prefix(name):
    """A fresh Wine prefix for one scenario file: a copy of a template that
    scripts/wine-run makes once, so that files running side by side share no
    Wine session and each starts from the same registry."""
    template = PREFIXES / "template"
    subprocess.run([str(WINE_RUN), "--prepare"], env={**os.environ, "Q7T_WINEPREFIX": str(template)},
                   check=True, timeout=600, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    prefix = PREFIXES / name
    if prefix.exists():
        shutil.rmtree(prefix)
    shutil.copytree(template, prefix, symlinks=True)
    return prefix


class Screen:
    """A private Xvfb (or the display given)."""

    def __init__(self, display=None):
        self.display = display
        self.process = None

    def start(self):
        if self.display:
            return self
        for _ in range(20):
            number = random.randint(100, 599)
            if Path(f"/tmp/.X{number}-lock").exists() or Path(f"/tmp/.X11-unix/X{number}").exists():
                continue
            self.process = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_for(lambda: Path(f"/tmp/.X11-unix/X{number}").exists() or self.process.poll() is not None,
                         timeout=10, what="Xvfb")
            except TimeoutError:
                pass
            if self.process.poll() is None and Path(f"/tmp/.X11-unix/X{number}").exists():
                self.display = f":{number}"
                return self
            self.process.kill()
            self.process.wait()
        raise RuntimeError("could not start Xvfb")

    def stop(self):
        if self.process:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
            self.process = None

    def env(self):
        return {"DISPLAY": self.display}

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env={**os.environ, **self.env()},
                              capture_output=True, text=True, timeout=20)

    def click(self, x, y, button=1):
        # The pauses are a hand's pace, not waits for a result: the window
        # takes the pointer's arrival (hover looks, the tooltip) before the
        # press, and Wine moves the focus the click gives before the next key
        # or click arrives; no window says when either is done. What a click
        # does is waited for by the scenario.
        self.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.15)
        self.xdotool("click", button)
        time.sleep(0.3)

    def type_text(self, text):
        self.xdotool("type", "--delay", 40, text)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def screenshot(self, path, rect=None):
        """The screen (or the rectangle x, y, width, height of it) as a PNG."""
        path = Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        args = ["import", "-display", self.display, "-window", "root"]
        if rect:
            x, y, w, h = rect
            args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        subprocess.run(args + [str(path)], check=True, timeout=30)
        return path


class Wine:
    """Wine in one prefix (the project's own unless given), on the given screen."""

    def __init__(self, screen, prefix=None, extra_env=None):
        self.screen = screen
        self.prefix = Path(prefix) if prefix else ROOT / "build" / "wineprefix"
        self.extra_env = dict(extra_env or {})

    def env(self, more=None):
        return {**os.environ, **self.screen.env(), "Q7T_WINEPREFIX": str(self.prefix), **self.extra_env,
                **(more or {})}

    def run(self, *args, timeout=60, env=None):
        # Output goes through files, not pipes: a Wine service that the command
        # happens to start (the desktop of a new display) inherits them and
        # lives on, and a pipe would then never reach its end.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run([str(WINE_RUN), *map(str, args)], env=self.env(env), stdout=out, stderr=err,
                                  timeout=timeout)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(done.args, done.returncode,
                                               out.read().decode("utf-8", "replace"),
                                               err.read().decode("utf-8", "replace"))

    def ask(self, *args, answered, env=None, attempts=3):
        """Runs a query of one of our own tools. Those say something on every
        path they take, so a run in which `answered` finds no word of the
        tool ended before the tool ran (its Wine process went first). Such a
        run is noted on stderr with its exit code and run again: a query
        changes nothing. The last run is returned whatever it was."""
        for attempt in range(1, attempts + 1):
            out = self.run(*args, env=env, timeout=30)
            if answered(out) or attempt == attempts:
                return out
            print(f"note: {Path(str(args[0])).name} {' '.join(map(str, args[1:]))} ended with exit "
                  f"{out.returncode} before it said anything (stdout {out.stdout!r}); asked again",
                  file=sys.stderr, flush=True)

    def start(self, *args, env=None, log=None):
        out = open(log, "ab") if log else subprocess.DEVNULL
        return subprocess.Popen([str(WINE_RUN), *map(str, args)], env=self.env(env), stdout=out,
                                stderr=subprocess.STDOUT)

    def kill_all(self):
        """Ends every process of the prefix (a clean slate between scenarios)."""
        env = {**os.environ, "WINEPREFIX": str(self.prefix)}
        subprocess.run(["wineserver", "-k"], env=env, capture_output=True, timeout=30)
        subprocess.run(["wineserver", "-w"], env=env, capture_output=True, timeout=30)

    # The registry of the prefix.
    def reg_delete(self, key):
        self.run("reg", "delete", key, "/f")

    def reg_add_binary(self, key, value, data):
        """Sets a REG_BINARY value (the key's default when value is None)."""
        args = ["reg", "add", key] + (["/ve"] if value is None else ["/v", value])
        out = self.run(*args, "/t", "REG_BINARY", "/d", data.hex(), "/f")
        assert out.returncode == 0, out.stderr

    def reg_add_dword(self, key, value, number):
        out = self.run("reg", "add", key, "/v", value, "/t", "REG_DWORD", "/d", str(number), "/f")
        assert out.returncode == 0, out.stderr

    def clipboard_text(self):
        """The clipboard's text, or None when it holds none."""
        out = self.run(PROBE, "paste", timeout=30)
        return out.stdout if out.returncode == 0 else None

    def reg_values(self, key):
        """The string and DWORD values of a key as {name: text or int}, or None
        when the key is not there. Read from an export, which is UTF-16: the
        console output of `reg query` loses what its code page cannot show."""
        with tempfile.TemporaryDirectory() as folder:
            exported = Path(folder) / "key.reg"
            if self.run("reg", "export", key, windows_path(exported), "/y").returncode != 0:
                return None
            lines = exported.read_text(encoding="utf-16").splitlines()
        def unescape(text):
            return re.sub(r"\\(.)", r"\1", text)

        values = {}
        sections = 0
        for line in lines:
            sections += line.startswith("[")
            if sections > 1:
                break  # a subkey's values follow
            found = re.match(r'^"((?:[^"\\]|\\.)*)"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-f]{8}))$', line)
            if found:
                name, text, dword = found.groups()
                values[unescape(name)] = int(dword, 16) if dword is not None else unescape(text)
        return values

    def reg_binary(self, key, value):
        """A REG_BINARY value as bytes (the key's default when value is
        None), or None when it is not there."""
        out = self.run("reg", "query", key, *(["/ve"] if value is None else ["/v", value]))
        if out.returncode != 0:
            return None
        for line in out.stdout.splitlines():
            parts = line.split()
            if "REG_BINARY" in parts and (value is None or parts[0] == value):
                return bytes.fromhex("".join(parts[parts.index("REG_BINARY") + 1:]))
        return None

    # Looking at windows from outside.
    def window(self, title):
        return self._probe_window("window", title)

    def window_of_class(self, name):
        return self._probe_window("class", name)

    def message_window(self, name):
        """The message-only window of that class (no desktop enumeration finds one), or None."""
        return self._probe_window("message", name)

    def shown(self, title, timeout=30, foreground=False):
        """The window once it is on screen (and in front, with foreground):
        a window exists a moment before it is shown, and a click on where it
        will be is lost."""
        def check():
            w = self.window(title)
            return w if w and w["visible"] and (w["foreground"] or not foreground) else None
        return wait_for(check, timeout=timeout, what=f"the window {title!r} shown")

    def gone(self, title, timeout=30):
        wait_for(lambda: self.window(title) is None, timeout=timeout, what=f"the window {title!r} to close")

    def _probe_window(self, how, what):
        """The probe's window, or None when it answered that there is none.
        A probe that ended without answering is not taken for "no window"."""
        out = self.ask(PROBE, how, what, answered=lambda out: bool(out.stdout.strip()))
        if not out.stdout.strip():
            raise RuntimeError(f"Q7TProbe {how} {what} ended with exit {out.returncode} without an answer: "
                               f"{out.stderr}")
        found = json.loads(out.stdout)
        return found if out.returncode == 0 else None

    def windows(self):
        out = self.run(PROBE, "windows", timeout=30)
        return [json.loads(line) for line in out.stdout.splitlines() if line.strip()]

    def children(self, title):
        """The visible child windows of the window with that title."""
        out = self.run(PROBE, "children", title, timeout=30)
        return [json.loads(line) for line in out.stdout.splitlines() if line.strip()]

    def accessible(self, title):
        """What a screen reader hears of each visible child window of the
        window with that title, asked from another process as one asks:
        class, x, y (in the window), found, name, role, state, value."""
        out = self.run(PROBE, "accessible", title, timeout=60)
        return [json.loads(line) for line in out.stdout.splitlines() if line.strip()]

    def probe_lines(self, *args):
        """The probe's answer of one JSON object a line (its other commands: self, entries, menudata)."""
        out = self.run(PROBE, *args, timeout=60)
        if out.returncode != 0:
            raise RuntimeError(f"Q7TProbe {' '.join(map(str, args))} ended with exit {out.returncode}: {out.stdout}")
        return [json.loads(line) for line in out.stdout.splitlines() if line.strip()]

    def probe_json(self, *args):
        return self.probe_lines(*args)[0]

    def mouse_speed(self):
        return int(self.run(PROBE, "mousespeed").stdout.strip())

    def post(self, title, message, wparam=0, lparam=0):
        return self.run(PROBE, "post", title, message, wparam, lparam).returncode == 0


class TimerTicks:
    """The timer ticks of a window's thread, as the thread takes them from its
    queue. A scenario that must show that nothing happens waits for the ticks
    of the timer that would have done it, then looks."""

    def __init__(self, wine, title, folder):
        self.wine = wine
        self.process, self.log = place_tap(wine, TIMER_TAP, "timers", title, folder)

    def count(self, timer):
        if not self.log.exists():
            return 0
        return sum(1 for line in self.log.read_text().splitlines() if line.split()[-1:] == [str(timer)])

    def wait_taken(self, title=MAIN_TITLE, timeout=30):
        """Waits until the window's thread has taken every message posted to
        it before now: a marker posted now comes after them in its queue."""
        start = self.count(MARKER_TIMER)
        if not self.wine.post(title, WM_TIMER, MARKER_TIMER, 0):
            raise RuntimeError(f"could not post the marker to {title!r}")
        wait_for(lambda: self.count(MARKER_TIMER) > start, timeout=timeout, what="the marker to be taken")

    def wait(self, timer, ticks, timeout=30):
        """Waits until `ticks` whole ticks of `timer` have run from now: the
        thread takes the tick after the last of them, so that one is over."""
        start = self.count(timer)
        wait_for(lambda: self.count(timer) > start + ticks, timeout=timeout,
                 what=f"{ticks} ticks of timer {timer}")


class Installation:
    """A fresh copy of the shipped folder (its path has spaces), with the
    virtual mouse and the program run from it."""

    def __init__(self, wine, folder):
        self.wine = wine
        self.folder = Path(folder)
        self.log = self.folder.parent / "VirtualMouse.log"
        self.output = self.folder.parent / "wine-output.log"

    def lay_out(self):
        if self.folder.parent.exists():
            shutil.rmtree(self.folder.parent)
        shutil.copytree(DIST, self.folder)
        self.output.touch()
        return self

    @property
    def device_env(self):
        return {"Q7T_DEVICE": "virtual", "Q7T_VIRTUAL_MOUSE_LOG": str(self.log)}

    def start_mouse(self, plugged=True):
        args = [self.folder / "VirtualMouse.exe"] + ([] if plugged else ["--unplugged"])
        self.wine.start(*args, env=self.device_env, log=self.output)
        wait_for(lambda: self.mouse("state").returncode == 0, timeout=30, what="the virtual mouse")

    def mouse(self, *command):
        return self.wine.run(self.folder / "VirtualMouse.exe", *command, env=self.device_env, timeout=30)

    def mouse_state(self):
        """What the mouse holds. Its command line says every failure on
        stderr, so a failed query with nothing there never reached it."""
        out = self.wine.ask(self.folder / "VirtualMouse.exe", "state", env=self.device_env,
                            answered=lambda out: out.returncode == 0 or bool(out.stderr.strip()))
        if out.returncode != 0:
            raise RuntimeError(f"VirtualMouse state failed (exit {out.returncode}): {out.stderr}{out.stdout}")
        return json.loads(out.stdout)

    def log_lines(self):
        if not self.log.exists():
            return []
        return [line.split() for line in self.log.read_text().splitlines() if line.strip()]

    def commands(self, since=0):
        """The command names the program sent, from log line `since` on (presses left out)."""
        return [l[2] for l in self.log_lines()[since:] if len(l) > 2 and l[1] != "press"]

    def start_program(self, exe="Q7TMouse.exe", env=None):
        return self.wine.start(self.folder / exe, env={**self.device_env, **(env or {})}, log=self.output)

    def profile(self, n):
        return self.folder / "Profile" / f"Profile{n}.cfg"

    def main_window(self, visible=True, timeout=60):
        """The main window once it is (or is no longer) visible."""
        def check():
            w = self.wine.window(MAIN_TITLE)
            return w if w and w["visible"] == visible else None
        return wait_for(check, timeout=timeout, what=f"main window visible={visible}")

    def wait_write_done(self, before):
        """Waits until a settings write that began after `before` log lines is
        over: its last request, the lift height (setting 04), is in the log,
        and the progress dialog, which closes after the saves, is gone."""
        def last_request_sent():
            return any(len(l) > 3 and l[2] == "setting" and l[3].startswith("04") for l in self.log_lines()[before:])
        wait_for(last_request_sent, timeout=30, what="the write's last request")
        self.wine.gone(PROGRESS_TITLE)


class ScenarioTest(unittest.TestCase):
    """A scenario file's tests. The file has its own screen and Wine prefix;
    every test gets a clean Wine session, no settings in the registry and a
    fresh installed folder under build/e2e/<out>/<test name>, where the
    screenshots stay. With `start_at_setup` every test begins with the mouse
    plugged in and the main window shown (self.w)."""

    out = ""
    start_at_setup = False
    page_top = PAGE_TOP  # where the file's pages lie in the main window

    @classmethod
    def setUpClass(cls):
        cls.screen = Screen(os.environ.get("Q7T_E2E_DISPLAY")).start()
        cls.addClassCleanup(cls.screen.stop)
        cls.wine = Wine(cls.screen, scenario_prefix(Path(sys.modules[cls.__module__].__file__).stem))
        cls.addClassCleanup(cls.wine.kill_all)

    def setUp(self):
        self.wine.reg_delete(REG_KEY)
        self.dir = OUT / self.out / self._testMethodName
        # A cleanup, not tearDown: it also runs when setUp itself fails, so a
        # program or virtual mouse started here never lives on into the next
        # test (whose own virtual mouse would then find the pipe taken).
        self.addCleanup(self.end_session)
        self.app = Installation(self.wine, self.dir / "Q7T Mouse").lay_out()
        self.w = None
        if self.start_at_setup:
            self.start_plugged()

    def end_session(self):
        self.screen.screenshot(self.dir / "last-screen.png")  # what the screen showed at the end, pass or fail
        self.wine.kill_all()

    def start_plugged(self, exe="Q7TMouse.exe"):
        """The mouse plugged in and the program started; the main window once shown."""
        self.app.start_mouse()
        self.program = self.app.start_program(exe)
        self.w = self.app.main_window()
        return self.w

    def fixture(self, texts, table=None):
        """A ProfileFixture of these texts {profile number: text} in the test's folder."""
        return ProfileFixture(self.dir / "fixture", texts, table)

    def start_with_table(self, fixture=None):
        """start_plugged, with the fixture's macros and profile table
        (ConfigInfo) in the registry first when given; returns once profile
        1's file is there."""
        if fixture is not None:
            for identifier, record in fixture.macros().items():
                self.wine.reg_add_binary(MACRO_KEY + f"\\{identifier:08X}", None, record)
            self.wine.reg_add_binary(REG_KEY, "ConfigInfo", fixture.table())
        self.start_plugged()
        wait_for(lambda: self.app.profile(1).exists(), what="Profile1.cfg")

    def bind_and_apply(self, fixture):
        """Puts the fixture's profile 1 in place of the file the program made
        at its start, has the program load it again (the profile 1 selector)
        and applies it; returns the log lines it added."""
        self.app.profile(1).write_bytes(fixture.profile(1).read_bytes())
        self.click(*PROFILE[1])
        return self.apply()

    # Driving the main window.
    def click(self, x, y):
        self.screen.click(self.w["x"] + x, self.w["y"] + y)

    def click_in(self, window, x, y):
        self.screen.click(window["x"] + x, window["y"] + y)

    def click_page(self, rect_or_point, page_top=None):
        """A click on the shown page, at a point or the centre of a rectangle (page pixels)."""
        x, y = centre(rect_or_point) if len(rect_or_point) == 4 else rect_or_point
        self.click(x, y + (self.page_top if page_top is None else page_top))

    def file_dialog(self, title, path):
        """Names `path` in the file dialog `title` once it is in front, and confirms."""
        self.wine.shown(title, foreground=True)
        self.screen.key("End", "shift+Home")  # the name the dialog offers gives way
        self.screen.type_text(windows_path(path))
        self.screen.key("Return")
        self.wine.gone(title)

    def rest_pointer(self):
        self.screen.xdotool("mousemove", "--sync", self.w["x"] + RESTING[0], self.w["y"] + RESTING[1])

    def apply(self):
        """Clicks Apply and waits until the write is over; returns the log lines it added."""
        before = len(self.app.log_lines())
        self.click(*APPLY)
        self.app.wait_write_done(before)
        return self.app.log_lines()[before:]

    def shot(self, name, window=None):
        """A screenshot of a window (a probe answer or a rectangle x, y,
        width, height), the main window by default, or the whole screen."""
        window = window or self.w
        if isinstance(window, dict):
            window = (window["x"], window["y"], window["width"], window["height"])
        return self.screen.screenshot(self.dir / f"{name}.png", window)

    # The notification icon.
    def tray_icon(self):
        """The centre of our notification icon once it is drawn. Wine shows
        the icons in a tray window of its own when the desktop has none; the
        window is shown, moved and sized as icons come and go, so the place is
        read from the icon itself once it is there."""
        def icon():
            tray = self.wine.window(TRAY_TITLE)
            if not tray or not tray["visible"]:
                return None
            icons = self.wine.children(TRAY_TITLE)
            return icons[0] if len(icons) == 1 else None
        found = wait_for(icon, timeout=30, what="the notification icon")
        return found["x"] + found["width"] // 2, found["y"] + found["height"] // 2

    def tray_menu(self):
        """Right-clicks the notification icon and returns its menu once shown.

        The press brings the tray window to the front, and the program opens
        its menu on the release. Released at once, the tray's activation can
        reach the program after the menu has opened, and the menu closes as
        soon as it is shown. So the button is released only once the tray
        window is in front, as a hand's click would be."""
        x, y = self.tray_icon()
        self.screen.xdotool("mousemove", "--sync", x, y)
        self.screen.xdotool("mousedown", 3)
        try:
            wait_for(lambda: (self.wine.window(TRAY_TITLE) or {}).get("foreground"), what="the tray in front")
        finally:
            self.screen.xdotool("mouseup", 3)
        return wait_for(lambda: self.wine.window_of_class(MENU_CLASS), timeout=15, what="the tray menu")
