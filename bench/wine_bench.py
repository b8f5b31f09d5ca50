"""Start-up, memory and Apply of Q7TMouse.exe under Wine, each against its
reference, run alternately on one private virtual screen:

- start-up: from launch to the X map event of the 822 x 544 window, against
  a bare window of that size (BareWindow.exe), and against the same window
  that first loads the libraries the program cannot start without, under the
  program's manifest (BareWindowLibraries.exe);
- peak memory (VmHWM of the Wine process) once the window has been mapped
  and has settled (SETTLE seconds, the same for every side);
- Apply: from the click (the X server's button release, read with xinput) to
  the progress dialog's unmap event, against the
  sum of the pauses in the plan of the same profile (q7tctl plan);
- the cost of waiting, as a person leaves the program: IDLE seconds each
  with the window shown and the pointer away from it, resting over the
  button page, resting on a control with a tooltip (Apply), then minimised
  by the system (WM_SYSCOMMAND SC_MINIMIZE, as the taskbar and Win+D do),
  minimised by the window's own button and hidden to the notification area
  by its close button; against the bare window the same way where it can
  be: wake-ups (voluntary context switches summed over the process's
  threads) and CPU time of the process, and of the prefix's wineserver,
  which every Wine call that needs the server wakes.

The sides run in turn, round by round (program, bare window, floor, then
again), and each row is judged on the median of the round-by-round ratios,
so that the machine's drift cancels. A round that misses an X event is run
again, and the run says so. Times come from X events (xev on the root
window), never from polling.
Usage: wine_bench.py [RUNS] [--idle-only] [--dpi N]
"""

import os
import re
import signal
import statistics
import struct
import subprocess
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import harness  # noqa: E402

ROOT = harness.ROOT
PREFIX = str(ROOT / "build" / "wineprefix")  # another for a scale other than 100 % (--dpi)
BARE = harness.BUILD / "bench" / "BareWindow.exe"
FLOOR = harness.BUILD / "bench" / "BareWindowLibraries.exe"
Q7TCTL = ROOT / "build" / "native" / "src" / "tools" / "q7tctl"
MAIN_SIZE = (822, 544)
SETTLE = 1.5  # seconds after the map before the peak memory is read
IDLE = 30  # seconds of each idle measure
ROUND_ATTEMPTS = 3  # a round that misses its events this often ends the run
WM_SYSCOMMAND, SC_MINIMIZE, SC_RESTORE = 0x0112, 0xF020, 0xF120
# Where the pointer rests in the idle measures (window pixels): a bare part
# of the button page (the mouse's picture) and the performance page's tab, whose
# tooltip names it (Apply's would only repeat its caption, so it has none).
OVER_PAGE, OVER_TOOLTIP = (600, 300), (111, 71)
MINIMISE_BUTTON, CLOSE_BUTTON = (774, 16), (806, 16)


class ToolEvents:
    """Events an X tool prints, read in a thread, each with the time its line
    was read. Subclasses turn lines into event tuples (or None)."""

    def __init__(self, screen, command):
        self.process = subprocess.Popen(command, env={**os.environ, **screen.env()}, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.cond = threading.Condition()
        self.events = []  # (time, *event)
        threading.Thread(target=self._read, daemon=True).start()

    def parse(self, line):
        raise NotImplementedError

    def _read(self):
        for line in self.process.stdout:
            now = time.monotonic()
            with self.cond:
                event = self.parse(line)
                if event is not None:
                    self.events.append((now, *event))
                    self.cond.notify_all()

    def mark(self):
        with self.cond:
            return len(self.events)

    def wait(self, since, match=lambda event: True, timeout=60):
        """The first event after `since` for which match(event) holds."""
        end = time.monotonic() + timeout
        with self.cond:
            while True:
                for event in self.events[since:]:
                    if match(event):
                        return event
                since = len(self.events)
                left = end - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"no such event from {self.process.args[0]}")
                self.cond.wait(left)

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class MapWatcher(ToolEvents):
    """X structure events of the root's children, as xev prints them."""

    def __init__(self, screen):
        self.kind = None
        self.geometry = {}
        super().__init__(screen, ["xev", "-root", "-event", "substructure"])

    def parse(self, line):
        head = re.match(r"(\w+Notify) event", line)
        if head:
            self.kind = head.group(1)
            return None
        if self.kind is None:
            return None
        found = re.search(r"window (0x[0-9a-f]+)", line.split("event ")[-1]) if self.kind != "CreateNotify" else \
            re.search(r"window (0x[0-9a-f]+)", line)
        if not found:
            return None
        window = found.group(1)
        size = re.search(r"\((-?\d+),(-?\d+)\), width (\d+), height (\d+)", line)
        if size:
            self.geometry[window] = tuple(int(v) for v in size.groups())
        kind, self.kind = self.kind, None
        return kind, window

    def wait(self, since, match, timeout=60):
        """(time, window, geometry) of the first event after `since` for which
        match(kind, window, geometry) holds."""
        at, _, window = super().wait(since, lambda e: match(e[1], e[2], self.geometry.get(e[2])), timeout)
        return at, window, self.geometry.get(window)


class ReleaseWatcher(ToolEvents):
    """Mouse button releases as the X server reported them (xinput's raw
    events of the root window)."""

    def __init__(self, screen):
        super().__init__(screen, ["xinput", "test-xi2", "--root"])

    def parse(self, line):
        return ("release",) if "(RawButtonRelease)" in line else None


def wine_pid(exe_name):
    """The Wine process running exe_name in our prefix."""
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if exe_name not in (entry / "cmdline").read_bytes().decode("utf-8", "replace"):
                continue
            if f"WINEPREFIX={PREFIX}".encode() not in (entry / "environ").read_bytes().split(b"\0"):
                continue
            status = (entry / "status").read_text()
        except OSError:
            continue
        # Wine names its process after the program; the wine-run script that
        # started it is named otherwise.
        name = status.split("\n", 1)[0].split("\t", 1)[-1]
        if name == exe_name[:15] or name.startswith("wine64-preload"):
            return int(entry.name)
    return None


def wineserver_pid():
    """The wineserver of our prefix."""
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if not (entry / "comm").read_text().startswith("wineserver"):  # wineserver64 on 64-bit Wine
                continue
            if f"WINEPREFIX={PREFIX}".encode() in (entry / "environ").read_bytes().split(b"\0"):
                return int(entry.name)
        except OSError:
            continue
    return None


def idle_counters(pid):
    """(voluntary context switches, CPU seconds) summed over the process's threads."""
    switches, cpu_ns = 0, 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            for line in (task / "status").read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    switches += int(line.split()[1])
            cpu_ns += int((task / "schedstat").read_text().split()[0])
        except OSError:
            continue  # a thread that ended meanwhile
    return switches, cpu_ns / 1e9


def idle_cost(pids, seconds):
    """{pid: (wake-ups a second, CPU milliseconds)} over `seconds` of waiting."""
    before = {pid: idle_counters(pid) for pid in pids}
    time.sleep(seconds)
    after = {pid: idle_counters(pid) for pid in pids}
    return {pid: ((after[pid][0] - before[pid][0]) / seconds, (after[pid][1] - before[pid][1]) * 1e3) for pid in pids}


def peak_kb(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class Bench:
    def __init__(self, inst, watcher, releases):
        self.inst = inst
        self.watcher = watcher
        self.releases = releases

    def launch(self, exe, *args):
        """Launch to map of the 822 x 544 window: seconds, peak kB, pid, geometry."""
        since = self.watcher.mark()
        start = time.monotonic()
        process = self.inst.wine.start(self.inst.folder / exe, *args, env=self.inst.device_env,
                                       log=self.inst.folder.parent / "wine-output.log")
        at, _, geometry = self.watcher.wait(
            since, lambda kind, w, g: kind == "MapNotify" and g is not None and g[2:] == MAIN_SIZE)
        pid = harness.wait_for(lambda: wine_pid(exe), timeout=30, interval=0.05, what=exe)
        # The peak is read once the window has painted and settled (fonts,
        # off-screen surfaces and timers come after the map): both sides alike.
        time.sleep(SETTLE)
        return at - start, peak_kb(pid), pid, process, geometry

    def rest_pointer(self, geometry, at=None):
        """The pointer at `at` in the window, or away from it in a bare corner of the screen."""
        x, y = (5, 1015) if at is None else (geometry[0] + at[0], geometry[1] + at[1])
        self.inst.wine.screen.xdotool("mousemove", "--sync", x, y)

    def idle(self, exe, title, own_buttons):
        """{state: (process cost, wineserver cost)} for each way a person
        leaves the window, as idle_cost gives it. `own_buttons`: the window
        has the program's minimise and close buttons."""
        self.inst.wine.screen.xdotool("mousemove", "--sync", 5, 1015)
        _, _, pid, process, geometry = self.launch(exe)
        server = wineserver_pid()
        wine = self.inst.wine
        costs = {}

        def measure(state):
            time.sleep(SETTLE)
            cost = idle_cost([pid, server], IDLE)
            costs[state] = (cost[pid], cost[server])

        def iconic(want):
            harness.wait_for(lambda: bool((wine.window(title) or {}).get("iconic")) == want,
                             what=f"{title} {'minimised' if want else 'restored'}")

        try:
            measure("shown, pointer away")
            self.rest_pointer(geometry, OVER_PAGE)
            measure("shown, pointer on the button page")
            self.rest_pointer(geometry, OVER_TOOLTIP)
            measure("shown, pointer on a tooltip's control")
            self.rest_pointer(geometry)
            wine.post(title, WM_SYSCOMMAND, SC_MINIMIZE, 0)
            iconic(True)
            measure("minimised by the system")
            if own_buttons:
                wine.post(title, WM_SYSCOMMAND, SC_RESTORE, 0)
                iconic(False)
                self.click(geometry, MINIMISE_BUTTON)
                iconic(True)
                self.rest_pointer(geometry)
                measure("minimised by its button")
                wine.post(title, WM_SYSCOMMAND, SC_RESTORE, 0)
                iconic(False)
                self.click(geometry, CLOSE_BUTTON)
                harness.wait_for(lambda: not (wine.window(title) or {}).get("visible"), what=f"{title} hidden")
                self.rest_pointer(geometry)
                measure("hidden to the notification area")
        finally:
            os.kill(pid, signal.SIGKILL)
            process.wait(60)
            harness.wait_for(lambda: wine_pid(exe) is None, timeout=30, interval=0.05, what=f"{exe} to end")
        return costs

    def click(self, geometry, at):
        self.inst.wine.screen.xdotool("mousemove", "--sync", geometry[0] + at[0], geometry[1] + at[1], "click", 1)

    def end(self, exe, pid, process):
        os.kill(pid, signal.SIGKILL)
        process.wait(60)
        harness.wait_for(lambda: wine_pid(exe) is None, timeout=30, interval=0.05, what=f"{exe} to end")

    def kill_leftovers(self, exes):
        """After a missed event: whatever of the round still runs."""
        for exe in exes:
            pid = wine_pid(exe)
            if pid:
                os.kill(pid, signal.SIGKILL)
                harness.wait_for(lambda: wine_pid(exe) is None, timeout=30, interval=0.05, what=f"{exe} to end")

    def round(self, sides, progress_size, measure_apply):
        """One launch of each side in turn: {side: (seconds, peak kB)} and
        the Apply measured (or None)."""
        measured, applied = {}, None
        for side, exe in sides.items():
            seconds, peak, pid, process, geometry = self.launch(exe)
            try:
                if side == "program":
                    # The first Apply meets a program still settling after its
                    # start; the second one is the measure.
                    self.apply(geometry, progress_size)
                    if measure_apply:
                        applied = self.apply(geometry, progress_size)
            finally:
                self.end(exe, pid, process)
            measured[side] = (seconds, peak)
        return measured, applied

    def apply(self, geometry, progress_size):
        x, y = geometry[0] + 760, geometry[1] + 524
        # The button is pressed first; the click counts from its release as
        # the X server saw it, not from the start of the tool that makes it.
        # One command: the pointer is often there already, and a synchronous
        # move would then wait for a motion that never comes.
        self.inst.wine.screen.xdotool("mousemove", x, y, "mousedown", 1)
        since = self.watcher.mark()
        released = self.releases.mark()
        self.inst.wine.screen.xdotool("mouseup", 1)
        start, _ = self.releases.wait(released)
        _, dialog, _ = self.watcher.wait(
            since, lambda kind, w, g: kind == "MapNotify" and g is not None and g[2:] == progress_size)
        at, _, _ = self.watcher.wait(since, lambda kind, w, g: kind in ("UnmapNotify", "DestroyNotify") and w == dialog)
        return at - start


def idle_row(what, ours, reference, unit, name, goal):
    against = f"{reference:9.1f} {unit}" if reference is not None else f"{'-':>9s} {unit}"
    verdict = "" if goal is None else f"(goal <= {goal:g} {unit}) " + ("met" if ours <= goal else "NOT MET")
    print(f"{what:60s} {ours:9.1f} {unit} vs {against} {name:22s}          {verdict}")


def row(what, pairs, unit, scale, name, goal):
    """`pairs`: (ours, reference) of each round. The medians of both sides
    are shown; the verdict is on the median of the round-by-round ratios."""
    a = statistics.median(p[0] for p in pairs) * scale
    b = statistics.median(p[1] for p in pairs) * scale
    ratio = statistics.median(p[0] / p[1] for p in pairs)
    verdict = "" if goal is None else f"(goal <= {goal:.2f} x) " + ("met" if ratio <= goal else "NOT MET")
    print(f"{what:60s} {a:9.1f} {unit} vs {b:9.1f} {unit} {name:22s} {ratio:5.2f} x  {verdict}")


def idle_rows(bench):
    ours = bench.idle("Q7TMouse.exe", harness.MAIN_TITLE, own_buttons=True)
    bare = bench.idle("BareWindow.exe", "Bare window", own_buttons=False)
    for state, ((wakeups, cpu), (server_wakeups, server_cpu)) in ours.items():
        reference = bare.get(state)
        shown = state.startswith("shown")
        idle_row(f"idle wake-ups, {state} ({IDLE} s)", wakeups, reference and reference[0][0], "/s", "bare window",
                 6 if shown else 2)
        idle_row(f"idle CPU, {state}", cpu, reference and reference[0][1], "ms", "bare window",
                 None if shown else 10)
        idle_row("  wineserver wake-ups meanwhile", server_wakeups, reference and reference[1][0], "/s",
                 "bare window", None)


def scaled_prefix(dpi):
    """A prefix of its own whose Windows runs at `dpi` (96 is 100 %, 192 is 200 %)."""
    prefix = harness.scenario_prefix(f"bench-dpi{dpi}")
    for key in (r"HKCU\Control Panel\Desktop", r"HKCC\Software\Fonts"):
        subprocess.run([str(harness.WINE_RUN), "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        str(dpi), "/f"], env={**os.environ, "Q7T_WINEPREFIX": str(prefix)}, check=True,
                       capture_output=True, timeout=120)
    return prefix


def main():
    global PREFIX
    arguments = sys.argv[1:]
    idle_only = "--idle-only" in arguments
    dpi = int(arguments[arguments.index("--dpi") + 1]) if "--dpi" in arguments else 96
    numbers = [a for i, a in enumerate(arguments) if a.isdigit() and (i == 0 or arguments[i - 1] != "--dpi")]
    runs = int(numbers[0]) if numbers else 15
    screen = harness.Screen().start()
    if dpi != 96:
        PREFIX = str(scaled_prefix(dpi))
    print(f"at {dpi} DPI ({dpi * 100 // 96} %)", flush=True)
    wine = harness.Wine(screen, PREFIX)
    inst = harness.Installation(wine, ROOT / "build" / "bench-run" / "Q7T Mouse").lay_out()
    for reference in (BARE, FLOOR):
        (inst.folder / reference.name).write_bytes(reference.read_bytes())
    watcher = MapWatcher(screen)
    releases = ReleaseWatcher(screen)
    bench = Bench(inst, watcher, releases)
    try:
        inst.start_mouse()
        if idle_only:
            idle_rows(bench)
            return
        progress_size = png_size(next((inst.folder / "skins").rglob("Progress_Normal.png")))
        profile = ROOT / "build" / "bench-run" / "default.cfg"
        subprocess.run([str(Q7TCTL), "profile", "new", "Bench", str(profile), "--language",
                        str(inst.folder / "language.xml")], check=True, capture_output=True)
        plan = subprocess.run([str(Q7TCTL), "plan", str(profile)], check=True, capture_output=True, text=True).stdout
        pauses = sum(int(line.split()[1]) for line in plan.splitlines() if line.startswith("sleep ")) / 1000

        sides = {"program": "Q7TMouse.exe", "bare": "BareWindow.exe", "floor": "BareWindowLibraries.exe"}
        rounds, applies = [], []
        for run in range(runs + 1):  # the first round warms Wine's caches up
            for attempt in range(1, ROUND_ATTEMPTS + 1):
                try:
                    measured, applied = bench.round(sides, progress_size, measure_apply=run > 0)
                    break
                except TimeoutError as missed:
                    print(f"round {run}: {missed} (attempt {attempt} of {ROUND_ATTEMPTS}); the round runs again",
                          flush=True)
                    bench.kill_leftovers(sides.values())
            else:
                raise RuntimeError(f"round {run} missed its events {ROUND_ATTEMPTS} times")
            if run > 0:
                rounds.append(measured)
                applies.append(applied)

        def pairs(side, reference, index):
            return [(r[side][index], r[reference][index]) for r in rounds]

        row("start-up to the window mapped", pairs("program", "bare", 0), "ms", 1e3, "bare window", 1.5)
        row("start-up, against the libraries' floor", pairs("program", "floor", 0), "ms", 1e3,
            "bare window + libraries", 1.35)
        row("peak memory after start-up (VmHWM)", pairs("program", "bare", 1), "MB", 1 / 1024, "bare window", 2.0)
        row("peak memory, against the libraries' floor", pairs("program", "floor", 1), "MB", 1 / 1024,
            "bare window + libraries", None)
        row("Apply, click to progress dialog closed", [(a, pauses) for a in applies], "ms", 1e3,
            "the plan's pauses", 1.03)
        idle_rows(bench)
    finally:
        watcher.stop()
        releases.stop()
        for process in getattr(inst, "processes", []):
            if process.poll() is None:
                process.terminate()
        wine.kill_all()
        screen.stop()


if __name__ == "__main__":
    main()
