// A macro as text, for people to read, edit and carry: its rows in the words
// of the macro page ("down A", "pause 11", "up A"), its name, repeat count and
// identifier. q7tctl writes and reads whole macros this way, the macro page
// copies and pastes its rows, and a profile as text (profiles/ProfileText.h)
// carries its macros as blocks of these lines.
//
//     q7t-macro 1
//     id 0000002a
//     name "Burst"
//     repeat 2
//     down A
//     pause 11
//     up A
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macros/MacroEncoding.h"
#include "macros/MacroListRows.h"
#include "macros/MacroRecord.h"
#include "platform/TextLines.h"

constexpr std::string_view kMacroTextVersionLine = "q7t-macro 1";
// The longest pause a text may give is the mouse's (kLongestMousePause): a
// record's event word could carry up to 0xFFFFFF ms, which it never plays.
constexpr std::uint32_t kMaxPauseMs = kLongestMousePause;

// What the lines of one macro say; each part only when a line gave it.
struct MacroText {
    std::optional<std::uint32_t> identifier;
    std::optional<std::u16string> name;
    std::optional<std::uint32_t> repeat;  // 1..65533, as the repeat field takes it
    std::vector<EventRow> rows;
    std::vector<int> rowLines;  // the line of each row (ParseMacroText)
};

// A quoted text of at most `maxChars` characters, without U+0000 (the
// records end a text there), and nothing after it; false with `message`
// saying what is wrong, naming the text as `what` ("the name").
bool ReadQuotedField(std::string_view rest, std::size_t maxChars, std::string_view what, std::u16string& text,
                     std::string& message);
// A macro identifier as the texts write it: eight hex digits, not 00000000;
// nothing with `message` saying what is wrong.
std::optional<std::uint32_t> ReadMacroId(std::string_view word, std::string& message);

// A key as the rows name it: the macro page's name ("A", "L_Ctrl", "NUM 1"),
// or "0x5d" for a code without one. Reading matches names without regard to
// case and takes codes 0x1..0xffffff.
std::string KeyText(std::uint32_t code);
std::optional<std::uint32_t> ReadKeyText(std::string_view word);

// "down A", "up 0x5d", "pause 11": one row a line; keys by the macro page's
// names, keys without one as a hex code. "event 0x..." carries a word of a
// kind the page does not know, so that any record comes back unchanged.
std::string MacroRowsText(const std::vector<EventRow>& rows);

// A stored record as text: the version line, id, name, repeat, then its rows.
// A record whose size counts rows its events do not hold (pauses before the
// first key, which the macro page counts but does not store) gets as many
// "pause 0" rows first, so that reading the text builds the same bytes.
std::string MacroRecordText(const MacroRecord& record);

// Reads one line of a macro (id, name, repeat or a row) into `macro`. False
// when the line is none of these or its value is wrong; `message` then says why.
bool ReadMacroLine(std::string_view line, MacroText& macro, std::string& message);

// Reads a macro's text: an optional version line first, then macro lines,
// at least one of them a row. Nothing (and `error` set) at the first line
// that is wrong.
std::optional<MacroText> ParseMacroText(std::string_view text, TextError& error);

// The record the macro page would store for these rows, name and repeat
// count (the repeat count defaults to 1).
MacroRecord BuildRecordFromText(const MacroText& macro, std::uint32_t identifier, std::u16string_view name);

// Every pause row set to `ms`; the number of rows changed.
int SetEveryPause(std::vector<EventRow>& rows, std::uint32_t ms);
