#include "macros/MacroText.h"

#include <algorithm>

#include "keys/KeyNames.h"
#include "platform/TextFormat.h"
#include "platform/Utf8.h"

bool ReadQuotedField(std::string_view rest, std::size_t maxChars, std::string_view what, std::u16string& text,
                     std::string& message) {
    std::string problem;
    std::optional<std::u16string> q = ReadQuotedText(rest, &problem);
    if (!q) {
        message = std::string(what) + " is written in double quotes: " + problem;
        return false;
    }
    if (!rest.empty()) {
        message = std::string("unexpected \"") + std::string(rest) + "\" after " + std::string(what);
        return false;
    }
    if (q->find(u'\0') != std::u16string::npos) {
        message = std::string(what) + " cannot hold the character U+0000";
        return false;
    }
    if (q->size() > maxChars) {
        message = std::string(what) + " holds at most " + std::to_string(maxChars) + " characters; this one has " +
                  std::to_string(q->size());
        return false;
    }
    text = std::move(*q);
    return true;
}

std::optional<std::uint32_t> ReadMacroId(std::string_view word, std::string& message) {
    std::optional<std::uint32_t> id =
        word.size() == 8 && word.find_first_of("xX") == std::string_view::npos ? ReadHex(word) : std::nullopt;
    if (id && *id != 0) return id;
    if (id)
        message = "00000000 is no macro; a macro id is eight hex digits, as 0000002a";
    else if (word.empty())
        message = "a macro id of eight hex digits belongs here, as 0000002a";
    else
        message = std::string("\"") + (word.size() > 40 ? std::string(word.substr(0, 40)) + "..." : std::string(word)) +
                  "\" is no macro id: one is eight hex digits, as 0000002a";
    return std::nullopt;
}

std::string KeyText(std::uint32_t code) {
    if (code <= 0xFF) {
        std::u16string name = LookupKeyName(std::uint8_t(code));
        if (!name.empty()) return ToUtf8(name);
    }
    // The code's low 24 bits without leading zeros, at least two digits.
    const std::uint32_t value = code & 0xFFFFFF;
    int count = 2;
    while (count < 6 && (value >> (4 * count)) != 0) ++count;
    return "0x" + HexDigits(value, count);
}

// Names first (so "NUM 1" is never read as a code), then a hex code; names
// are matched without regard to case, as people type them.
std::optional<std::uint32_t> ReadKeyText(std::string_view word) {
    std::u16string wanted = FromUtf8(std::string(word));
    std::u16string wantedLower = AsciiLower(wanted);
    for (unsigned code = 1; code <= 0xFF; ++code) {
        std::u16string name = LookupKeyName(std::uint8_t(code));
        if (!name.empty() && AsciiLower(name) == wantedLower) return code;
    }
    if (word.substr(0, 2) == "0x" || word.substr(0, 2) == "0X") {
        std::optional<std::uint32_t> code = ReadHex(word);
        if (code && *code != 0 && *code <= 0xFFFFFF) return code;
    }
    return std::nullopt;
}

std::string MacroRowsText(const std::vector<EventRow>& rows) {
    std::string out;
    for (const EventRow& row : rows) {
        switch (row.kind) {
        case ROW_DOWN: out += std::string("down ") + KeyText(row.value); break;
        case ROW_UP: out += std::string("up ") + KeyText(row.value); break;
        case ROW_DELAY: out += std::string("pause ") + std::to_string(row.value); break;
        default: out += std::string("event 0x") + HexIdentifier(row.ItemWord()); break;
        }
        out += '\n';
    }
    return out;
}

std::string MacroRecordText(const MacroRecord& record) {
    std::vector<EventRow> rows;
    std::vector<std::uint32_t> events = record.Events();
    std::uint64_t counted = record.SizeField() >= kMacroHeaderSize ? (record.SizeField() - kMacroHeaderSize) / 4 : 0;
    bool keyFirst = !events.empty() && (EventType(events[0]) == EV_KEY_DOWN || EventType(events[0]) == EV_KEY_UP);
    if ((keyFirst || events.empty()) && counted > events.size() && counted - events.size() <= 0xFFFF)
        rows.assign(std::size_t(counted - events.size()), MakeEventRow(ROW_DELAY, 0));
    for (std::uint32_t event : events) {
        switch (EventType(event)) {
        case EV_KEY_DOWN: rows.push_back(MakeEventRow(ROW_DOWN, EventValue(event))); break;
        case EV_KEY_UP: rows.push_back(MakeEventRow(ROW_UP, EventValue(event))); break;
        case EV_DELAY: rows.push_back(MakeEventRow(ROW_DELAY, EventValue(event))); break;
        default: rows.push_back(EventRow{EventType(event), EventValue(event), {}}); break;
        }
    }
    std::uint32_t repeat = record.RepeatCount() == kSingleKeyRepeat ? 1 : record.RepeatCount();
    std::string out(kMacroTextVersionLine);
    out.append("\nid ").append(HexIdentifier(record.Identifier()));
    out.append("\nname ").append(QuoteText(record.Name()));
    out.append("\nrepeat ").append(std::to_string(repeat)).append("\n");
    return out + MacroRowsText(rows);
}

bool ReadMacroLine(std::string_view line, MacroText& macro, std::string& message) {
    std::string_view rest = line;
    std::string_view word = TakeWord(rest);
    if (word == "down" || word == "up") {
        std::optional<std::uint32_t> key = ReadKeyText(rest);
        if (!key) {
            message = std::string("unknown key \"") + std::string(rest) + "\"";
            return false;
        }
        macro.rows.push_back(MakeEventRow(word == "down" ? ROW_DOWN : ROW_UP, *key));
        return true;
    }
    if (word == "pause") {
        std::optional<std::int64_t> ms = ReadNumber(rest, 0, kMaxPauseMs);
        if (!ms) {
            message = std::string("a pause is a whole number of milliseconds from 0 to ") +
                      std::to_string(kMaxPauseMs) + ", the longest the mouse holds";
            return false;
        }
        macro.rows.push_back(MakeEventRow(ROW_DELAY, std::uint32_t(*ms)));
        return true;
    }
    if (word == "event") {
        std::optional<std::uint32_t> w = rest.substr(0, 2) == "0x" ? ReadHex(rest) : std::nullopt;
        if (!w || rest.size() != 10) {
            message = "an event is written as 0x and eight hex digits";
            return false;
        }
        if (EventType(*w) == EV_DELAY && EventValue(*w) > kMaxPauseMs) {
            message = std::string("a pause of the event is longer than ") + std::to_string(kMaxPauseMs) +
                      " ms, the longest the mouse holds";
            return false;
        }
        macro.rows.push_back(EventRow{RowKind(*w), *w & 0xFFFFFF, {}});
        return true;
    }
    if (word == "id" || word == "name" || word == "repeat") {
        bool twice =
            (word == "id" && macro.identifier) || (word == "name" && macro.name) || (word == "repeat" && macro.repeat);
        if (twice) {
            message = std::string("the macro's ") + std::string(word) + " is given twice";
            return false;
        }
    }
    if (word == "id") {
        std::optional<std::uint32_t> id = ReadMacroId(rest, message);
        if (!id) return false;
        macro.identifier = id;
        return true;
    }
    if (word == "name") {
        std::u16string name;
        if (!ReadQuotedField(rest, kMacroNameUnits - 1, "a macro name", name, message)) return false;
        macro.name = std::move(name);
        return true;
    }
    if (word == "repeat") {
        std::optional<std::int64_t> count = ReadNumber(rest, 1, kMaxRepeatCount);
        if (!count) {
            message = std::string("repeat is a number from 1 to ") + std::to_string(kMaxRepeatCount);
            return false;
        }
        macro.repeat = std::uint32_t(*count);
        return true;
    }
    message = std::string("\"") + std::string(word) + "\" is not a macro line (down, up, pause, id, name or repeat)";
    return false;
}

std::optional<MacroText> ParseMacroText(std::string_view text, TextError& error) {
    std::vector<TextLine> lines;
    if (!SplitTextLines(text, lines, error)) return std::nullopt;
    MacroText macro;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        if (line.text.rfind("q7t-macro", 0) == 0) {
            if (i != 0 || line.text != kMacroTextVersionLine) {
                error = {line.number,
                         i != 0 ? "the version line belongs first"
                                : std::string("this program reads \"") + std::string(kMacroTextVersionLine) + "\""};
                return std::nullopt;
            }
            continue;
        }
        std::string message;
        if (!ReadMacroLine(line.text, macro, message)) {
            error = {line.number, message};
            return std::nullopt;
        }
        macro.rowLines.resize(macro.rows.size(), line.number);
    }
    // A record holds at least one row: the store refuses a shorter one.
    if (macro.rows.empty()) {
        error = {lines.empty() ? 1 : lines.back().number, "the macro has no rows"};
        return std::nullopt;
    }
    return macro;
}

MacroRecord BuildRecordFromText(const MacroText& macro, std::uint32_t identifier, std::u16string_view name) {
    std::u16string repeat = FromUtf8(std::to_string(macro.repeat.value_or(1)));
    return BuildMacroRecord(macro.rows, identifier, name, repeat);
}

int SetEveryPause(std::vector<EventRow>& rows, std::uint32_t ms) {
    int changed = 0;
    for (EventRow& row : rows)
        if (row.kind == ROW_DELAY) {
            row = MakeEventRow(ROW_DELAY, ms);
            ++changed;
        }
    return changed;
}
