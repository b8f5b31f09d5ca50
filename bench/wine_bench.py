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
- the cost of waiting: IDLE seconds with the window shown, then as long
  minimised (WM_SYSCOMMAND SC_MINIMIZE, for the program the notification
  area is then its only sign), against the bare window the same way: wake-ups
  (voluntary context switches summed over the process's threads) and CPU
  time of the process, and of the prefix's wineserver, which every Wine call
  that needs the server wakes.

Times come from X events (xev on the root window), never from polling.
Usage: wine_bench.py [RUNS] [--idle-only]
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
PREFIX = str(ROOT / "build" / "wineprefix")
BARE = harness.BUILD / "bench" / "BareWindow.exe"
FLOOR = harness.BUILD / "bench" / "BareWindowLibraries.exe"
Q7TCTL = ROOT / "build" / "native" / "src" / "tools" / "q7tctl"
MAIN_SIZE = (822, 544)
SETTLE = 1.5  # seconds after the map before the peak memory is read
IDLE = 30  # seconds of each idle measure
WM_SYSCOMMAND, SC_MINIMIZE = 0x0112, 0xF020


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

    def idle(self, exe, title):
        """{state: (process cost, wineserver cost)} for the window shown, then
        minimised, each as idle_cost gives it."""
        # Idle means nobody points at the window either: the pointer rests in
        # a bare corner of the screen.
        self.inst.wine.screen.xdotool("mousemove", "--sync", 5, 1015)
        _, _, pid, process, _ = self.launch(exe)
        server = wineserver_pid()
        costs = {}
        try:
            shown = idle_cost([pid, server], IDLE)
            costs["shown"] = (shown[pid], shown[server])
            self.inst.wine.post(title, WM_SYSCOMMAND, SC_MINIMIZE, 0)
            harness.wait_for(lambda: (self.inst.wine.window(title) or {}).get("iconic"), what=f"{title} minimised")
            time.sleep(SETTLE)
            minimised = idle_cost([pid, server], IDLE)
            costs["minimised"] = (minimised[pid], minimised[server])
        finally:
            os.kill(pid, signal.SIGKILL)
            process.wait(60)
            harness.wait_for(lambda: wine_pid(exe) is None, timeout=30, interval=0.05, what=f"{exe} to end")
        return costs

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
    verdict = "" if goal is None else f"(goal <= {goal:g} {unit}) " + ("met" if ours <= goal else "NOT MET")
    print(f"{what:44s} {ours:9.1f} {unit} vs {reference:9.1f} {unit} {name:22s}          {verdict}")


def row(what, ours, reference, unit, scale, name, goal):
    a, b = statistics.median(ours) * scale, statistics.median(reference) * scale
    ratio = a / b
    verdict = "" if goal is None else f"(goal <= {goal:.2f} x) " + ("met" if ratio <= goal else "NOT MET")
    print(f"{what:44s} {a:9.1f} {unit} vs {b:9.1f} {unit} {name:22s} {ratio:5.2f} x  {verdict}")


def idle_rows(bench):
    ours = bench.idle("Q7TMouse.exe", harness.MAIN_TITLE)
    bare = bench.idle("BareWindow.exe", "Bare window")
    goals = {"shown": 6, "minimised": 2}
    for state in ("shown", "minimised"):
        (wakeups, cpu), (server_wakeups, server_cpu) = ours[state]
        (bare_wakeups, bare_cpu), (bare_server_wakeups, bare_server_cpu) = bare[state]
        idle_row(f"idle wake-ups, window {state} ({IDLE} s)", wakeups, bare_wakeups, "/s", "bare window", goals[state])
        idle_row(f"idle CPU, window {state} ({IDLE} s)", cpu, bare_cpu, "ms", "bare window",
                 10 if state == "minimised" else None)
        idle_row("  wineserver wake-ups meanwhile", server_wakeups, bare_server_wakeups, "/s", "bare window", None)
        idle_row("  wineserver CPU meanwhile", server_cpu, bare_server_cpu, "ms", "bare window", None)


def main():
    arguments = [a for a in sys.argv[1:] if a != "--idle-only"]
    idle_only = len(arguments) != len(sys.argv) - 1
    runs = int(arguments[0]) if arguments else 15
    screen = harness.Screen().start()
    wine = harness.Wine(screen)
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

        sides = {"program": ("Q7TMouse.exe",), "bare": ("BareWindow.exe",),
                 "floor": ("BareWindowLibraries.exe",)}
        times = {k: [] for k in sides}
        peaks = {k: [] for k in sides}
        applies = []
        for run in range(runs + 1):  # the first round warms Wine's caches up
            for side, command in sides.items():
                seconds, peak, pid, process, geometry = bench.launch(*command)
                if side == "program":
                    # The first Apply meets a program still settling after its
                    # start; the second one is the measure.
                    bench.apply(geometry, progress_size)
                    if run > 0:
                        applies.append(bench.apply(geometry, progress_size))
                os.kill(pid, signal.SIGKILL)
                process.wait(60)
                harness.wait_for(lambda: wine_pid(command[0]) is None, timeout=30, interval=0.05,
                                 what=f"{command[0]} to end")
                if run > 0:
                    times[side].append(seconds)
                    peaks[side].append(peak)
        row("start-up to the window mapped", times["program"], times["bare"], "ms", 1e3, "bare window", 1.5)
        row("start-up, against the libraries' floor", times["program"], times["floor"], "ms", 1e3,
            "bare window + libraries", 1.35)
        row("peak memory after start-up (VmHWM)", peaks["program"], peaks["bare"], "MB", 1 / 1024, "bare window", 2.0)
        row("peak memory, against the libraries' floor", peaks["program"], peaks["floor"], "MB", 1 / 1024,
            "bare window + libraries", None)
        row("Apply, click to progress dialog closed", applies, [pauses] * len(applies), "ms", 1e3,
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
