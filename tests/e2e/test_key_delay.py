"""Keys of other programs while the program writes to the mouse, under Wine
against the virtual mouse: a typist in another window presses a key every
50 ms while Apply runs (the write sleeps through the mouse's pauses), and
every key must arrive at once; afterwards a macro recorded through the key
hook still gets its keys."""

import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (APPLY, ART, MACRO_KEY, WITNESS, ScenarioTest, differing_pixels, wait_for,  # noqa: E402
                     windows_path)

WITNESS_TITLE = "Q7T key witness"
TYPED = [0x41 + i for i in range(26)]  # the typist's keys, A to Z
MOST_DELAY_MS = 50  # a key may arrive this long after it was sent, not later

# The macro page (main window pixels; the page lies at (0, 93)).
MACRO_PAGE_TOP = 93
TAB_MACROS = (209, 71)
NEW_MACRO = (80, 314 + MACRO_PAGE_TOP)
EVENT_LIST = (392, 166 + MACRO_PAGE_TOP)
RECORD = (628, 55 + MACRO_PAGE_TOP)
DRAWN_MOUSE = (580, 130, 110, 70)  # x, y, w, h in the page: its own picture, unchanged by any state
DOWN, UP, DELAY = 0xC0, 0xE0, 0xA0


def stored_macros(wine):
    """[(name, [(type, value)])] of every macro record in the registry."""
    out = wine.run("reg", "query", MACRO_KEY)
    macros = []
    for line in out.stdout.splitlines():
        line = line.strip()
        if line.upper().startswith("HKEY_LOCAL_MACHINE\\") and "\\MACRO\\" in line.upper():
            record = wine.reg_binary(line, None)
            if record:
                count = struct.unpack_from("<I", record, 60)[0]
                events = [struct.unpack_from("<I", record, 64 + 4 * i)[0] for i in range(count)]
                name = record[20:60].decode("utf-16-le").split("\0")[0]
                macros.append((name, [(e >> 24, e & 0xFFFFFF) for e in events]))
    return macros


class KeyDelayTest(ScenarioTest):
    out = "key-delay"
    start_at_setup = True

    def typist(self, round_):
        """The witness with its typist, which types once the progress dialog shows; returns its record file."""
        record = self.dir / f"keys-{round_}.txt"
        self.wine.start(WITNESS, "type", windows_path(record), log=self.app.output)
        wait_for(lambda: record.exists() and "ready" in record.read_text(), what="the key witness")
        self.wine.shown(WITNESS_TITLE)
        return record

    @staticmethod
    def typed(record):
        """{key: (sent ms, arrived ms or None, sent while the progress dialog
        was shown)} once the typist is done, else None."""
        lines = [line.split() for line in record.read_text().splitlines()]
        if ["typed"] not in [line[1:] for line in lines]:
            return None
        sent, arrived = {}, {}
        for line in lines:
            if len(line) >= 3 and line[1] == "sent":
                sent[int(line[2], 16)] = (int(line[0]), line[3:] == ["writing"])
            elif len(line) == 3 and line[1] == "down":
                arrived.setdefault(int(line[2], 16), int(line[0]))
        return {key: (ms, arrived.get(key), writing) for key, (ms, writing) in sent.items()}

    def typed_during_apply(self, round_):
        """Types in another window while an Apply writes; returns the keys
        sent during the write that arrived late, {letter: ms}."""
        record = self.typist(round_)
        before = len(self.app.log_lines())
        self.screen.xdotool("mousemove", "--sync", self.w["x"] + APPLY[0], self.w["y"] + APPLY[1], "click", 1)
        self.app.wait_write_done(before)
        keys = wait_for(lambda: self.typed(record), timeout=60, what="the typist to finish")
        delays = {key: (arrived - sent if arrived is not None else None) for key, (sent, arrived, _) in keys.items()}
        during = [key for key, (_, _, writing) in keys.items() if writing]
        print(f"round {round_}, key delays in ms (* sent while the progress dialog was shown): " +
              " ".join(f"{chr(k)}{'*' if k in during else ''}={d}" for k, d in sorted(delays.items())),
              file=sys.stderr, flush=True)
        self.shot(f"after-typing-{round_}", (0, 0, 1280, 1024))
        self.assertEqual(sorted(keys), TYPED)
        self.assertEqual([chr(k) for k, d in delays.items() if d is None], [], "keys that never arrived")
        self.wine.post(WITNESS_TITLE, 0x10)  # WM_CLOSE
        self.wine.gone(WITNESS_TITLE)
        # The typist must have pressed keys while the write slept, or the
        # round shows nothing: on a loaded machine it may come to the front
        # only as the write ends, and the round is tried again.
        if len(during) < 5:
            print(f"round {round_}: only {len(during)} keys sent during the write", file=sys.stderr, flush=True)
            return None
        # Keys sent while the write ran are the measure; those after it show
        # only how busy the machine is (nothing of the program is on their way).
        return {chr(k): delays[k] for k in during if delays[k] > MOST_DELAY_MS}

    def test_keys_of_another_window_arrive_at_once_while_apply_writes(self):
        # A key held up by the program waits out the write's pauses (up to
        # 700 ms) in every round; one held up by the machine's load alone
        # seldom twice running, so a late round is tried again.
        measured = []
        for round_ in range(5):
            late = self.typed_during_apply(round_)
            if late is not None:
                measured.append(late)
            if late == {} or len(measured) == 3:
                break
        self.assertTrue(measured, "no round had keys sent during the write")
        self.assertEqual(measured[-1], {}, "keys sent during the write that arrived late (ms), in every round")

        # The key hook still records a macro after such a write (the witness,
        # which lies over the tabs, is closed).
        self.click(*TAB_MACROS)
        self.rest_pointer()
        x, y, w, h = DRAWN_MOUSE
        wait_for(lambda: differing_pixels(self.shot("macro-page"), (x, y + MACRO_PAGE_TOP, w, h),
                                          ART / "macro-page-normal.bmp", (x, y)) == 0,
                 timeout=20, interval=0.5, what="the macro page")
        self.click(*NEW_MACRO)
        self.screen.type_text("After")
        self.click(*EVENT_LIST)
        self.click(*RECORD)
        self.screen.key("q")
        self.screen.key("w")
        self.click(*RECORD)
        recorded = wait_for(lambda: [events for name, events in stored_macros(self.wine)
                                     if name == "After" and len(events) >= 4], timeout=20, what="the macro After")
        keys = [event for event in recorded[0] if event[0] != DELAY]
        self.assertEqual(keys, [(DOWN, 0x51), (UP, 0x51), (DOWN, 0x57), (UP, 0x57)])
        self.shot("recorded")


if __name__ == "__main__":
    unittest.main(verbosity=2)
