// The rows of the macro lists and of the event list: what a row's 32-bit item
// word holds, where its text starts and which icon it shows, and the event
// rows of a macro with their texts, the record they make and the record they
// come from. The Win32 list (macros/win/CListBoxEx) draws from these rules;
// the macro manager picks its preselected row with PreselectedRow; the macro
// page's model (MacroEditor) keeps its events as EventRows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macros/MacroEncoding.h"
#include "macros/MacroRecord.h"

// Row kinds: the top byte of the item word.
constexpr std::uint32_t ROW_PLAIN = 0;  // a macro row: the whole word is the value (the identifier)
constexpr std::uint32_t ROW_UP = 2;  // key released
constexpr std::uint32_t ROW_DOWN = 3;  // key pressed
constexpr std::uint32_t ROW_DELAY = 4;  // pause in milliseconds

constexpr int kDefaultRowIconSize = 16;

// (kind << 24) | (value & 0xFFFFFF); a plain row keeps all 32 bits of value.
constexpr std::uint32_t RowItemWord(std::uint32_t kind, std::uint32_t value) {
    return kind == ROW_PLAIN ? value : ((kind & 0xFF) << 24) | (value & 0xFFFFFF);
}
constexpr std::uint32_t RowKind(std::uint32_t itemWord) { return itemWord >> 24; }

// Horizontal offset of the row text from the row's left edge: plain rows
// start close to the edge, every other kind leaves room for an icon, whether
// or not it has one.
constexpr int RowTextOffset(std::uint32_t kind, int iconWidth) { return kind == ROW_PLAIN ? 5 : iconWidth + 10; }

// Where a row's icon goes, relative to the row's top-left corner.
constexpr int kRowIconLeft = 5;
constexpr int kRowIconTop = 1;

// The icon file of a row kind in one state ("down_select.png"), or an empty
// view for the kinds without icon.
std::u16string_view RowIconFile(std::uint32_t kind, bool selected);

// "<program folder>skins\Macro_editor\<file>"; the folder ends with a backslash.
std::u16string RowIconPath(std::u16string_view programFolder, std::u16string_view file);

// The row a list preselects for a one-based position: -1 (none) for 0, for a
// negative position and for one beyond the last row.
constexpr int PreselectedRow(int initialPosition, int rowCount) {
    return initialPosition >= 1 && initialPosition <= rowCount ? initialPosition - 1 : -1;
}

// --- the event list's rows ---

constexpr std::uint32_t kMaxMergedDelay = 327670;  // ms: the longest pause rows merge into
constexpr std::size_t kRepeatFieldChars = 100;  // the repeat field as the record builder reads it
constexpr std::uint32_t kRepeatFieldMaximum = 65534;

struct EventRow {
    std::uint32_t kind = ROW_DELAY;  // ROW_DOWN, ROW_UP or ROW_DELAY (others only from outside)
    std::uint32_t value = 0;  // virtual-key code or milliseconds, 24 bits
    std::u16string text;
    std::uint32_t ItemWord() const { return RowItemWord(kind, value); }
    bool operator==(const EventRow&) const = default;
};

// "%d  ms" for a pause, the key's name (low 8 bits of the code) otherwise.
std::u16string EventRowText(std::uint32_t kind, std::uint32_t value);
EventRow MakeEventRow(std::uint32_t kind, std::uint32_t value);

// A field read the way the C library's base-10 conversion reads it: leading
// white space and a sign allowed, the number counts only when the whole text
// was used; an empty text reads as 0. Out-of-range numbers saturate at the
// 32-bit bounds.
std::optional<std::int32_t> ReadWholeDecimal(std::u16string_view text);

// The repeat check (every 2 s): the text the repeat field must get instead of
// `text`, or nothing when it may stay ("1" for 0 or no number, "65534" above it).
std::optional<std::u16string> RepeatFieldCorrection(std::u16string_view text);
// The repeat count a record stores for the repeat field's text: 1..65533.
std::uint32_t RepeatCountFromField(std::u16string_view text);
// What the repeat field shows for a stored repeat count.
std::u16string RepeatFieldText(std::uint32_t repeatCount);

// The record of `rows`: key rows and pause rows after the first key row as
// event words, pause rows before it left out, size 64 + 4 x rows; a single
// key press is stored with repeat count 0xFFFE, otherwise the repeat field's
// count.
MacroRecord BuildMacroRecord(const std::vector<EventRow>& rows, std::uint32_t identifier, std::u16string_view name,
                             std::u16string_view repeatField);

// The rows of a stored record; stops at the first event of an unknown type
// (`complete` then false). `repeatField` gets the field text for its count.
struct LoadedMacro {
    std::vector<EventRow> rows;
    std::u16string repeatField;
    bool complete = true;
};
LoadedMacro LoadMacroToList(const MacroRecord& record);

// Merges every run of adjacent pause rows into one row of their sum (at most
// 327670 ms). `selection` follows the merged rows; true when anything merged.
bool MergeAdjacentDelays(std::vector<EventRow>& rows, int& selection);

// The most key rows the editor holds: one more than the steps of a mouse's
// image (kMaxMacroEntries less its header), so a macro cut to them is still
// longer than the mouse holds and the page says how much it keeps.
constexpr std::size_t kMaxEditorKeyRows = kMaxMacroEntries;
constexpr std::size_t kMaxEditorRows = 2 * kMaxEditorKeyRows + 1;
// Merges the pause runs of `rows` and drops every row from the key row after
// the kMaxEditorKeyRows-th on: what is left is at most kMaxEditorRows rows
// whatever was pasted or loaded. True when rows were dropped.
bool CutToEditorCapacity(std::vector<EventRow>& rows);

// "Set every pause to…": the milliseconds the prompt's field says, or nothing
// when it holds no whole number from 0 to the mouse's longest pause (one pause
// row holds any of them).
std::optional<std::uint32_t> ReadEveryPauseField(std::u16string_view text);
