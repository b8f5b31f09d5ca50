#include "macros/MacroListRows.h"

#include <algorithm>
#include <limits>

#include "keys/KeyNames.h"

std::u16string_view RowIconFile(std::uint32_t kind, bool selected) {
    switch (kind) {
    case ROW_UP: return selected ? u"up_select.png" : u"up_normal.png";
    case ROW_DOWN: return selected ? u"down_select.png" : u"down_normal.png";
    case ROW_DELAY: return selected ? u"delay_select.png" : u"delay_normal.png";
    default: return {};
    }
}

std::u16string RowIconPath(std::u16string_view programFolder, std::u16string_view file) {
    std::u16string path(programFolder);
    path += u"skins\\Macro_editor\\";
    path += file;
    return path;
}

namespace {

std::u16string Decimal(std::int64_t number) {
    char16_t digits[24];
    std::size_t at = sizeof digits / sizeof digits[0];
    bool negative = number < 0;
    std::uint64_t magnitude = negative ? 0 - std::uint64_t(number) : std::uint64_t(number);
    do {
        digits[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits[--at] = u'-';
    return std::u16string(digits + at, digits + sizeof digits / sizeof digits[0]);
}

bool IsCSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

std::u16string EventRowText(std::uint32_t kind, std::uint32_t value) {
    if (kind == ROW_DELAY) return Decimal(std::int32_t(value)) + u"  ms";
    return LookupKeyName(std::uint8_t(value & 0xFF));
}

EventRow MakeEventRow(std::uint32_t kind, std::uint32_t value) {
    value &= 0xFFFFFF;
    return EventRow{kind, value, EventRowText(kind, value)};
}

std::optional<std::int32_t> ReadWholeDecimal(std::u16string_view text) {
    if (text.empty()) return 0;
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    std::size_t digitsFrom = i;
    std::int64_t magnitude = 0;
    constexpr std::int64_t kCap = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = std::min(kCap, magnitude * 10 + (text[i] - u'0'));
    // No digits: the conversion used nothing of the text.
    if (i == digitsFrom || i != text.size()) return std::nullopt;
    std::int64_t number = negative ? -magnitude : magnitude;
    return std::int32_t(std::clamp<std::int64_t>(number, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::u16string> RepeatFieldCorrection(std::u16string_view text) {
    std::optional<std::int32_t> number = ReadWholeDecimal(text);
    if (!number || *number == 0) return u"1";
    if (std::uint32_t(*number) > kRepeatFieldMaximum) return Decimal(kRepeatFieldMaximum);
    return std::nullopt;
}

std::uint32_t RepeatCountFromField(std::u16string_view text) {
    std::optional<std::int32_t> number = ReadWholeDecimal(text.substr(0, kRepeatFieldChars));
    if (!number || *number == 0) return 1;
    return std::min(std::uint32_t(*number), kMaxRepeatCount);
}

std::u16string RepeatFieldText(std::uint32_t repeatCount) {
    return repeatCount == kSingleKeyRepeat ? u"1" : Decimal(std::int32_t(repeatCount));
}

MacroRecord BuildMacroRecord(const std::vector<EventRow>& rows, std::uint32_t identifier, std::u16string_view name,
                             std::u16string_view repeatField) {
    std::vector<std::uint32_t> events;
    bool keySeen = false;
    for (const EventRow& row : rows) {
        if (row.kind == ROW_UP || row.kind == ROW_DOWN) {
            keySeen = true;
            events.push_back(MakeMacroEvent(row.kind == ROW_UP ? EV_KEY_UP : EV_KEY_DOWN, row.value));
        } else if (!keySeen) {
            continue;
        } else if (row.kind == ROW_DELAY) {
            events.push_back(MakeMacroEvent(EV_DELAY, row.value));
        } else {
            events.push_back(row.ItemWord());
        }
    }
    std::uint32_t repeat = events.size() == 1 && EventType(events[0]) == EV_KEY_DOWN
                               ? kSingleKeyRepeat
                               : RepeatCountFromField(repeatField);
    return MacroRecord::Build(identifier, name, repeat, events, std::uint32_t(rows.size()));
}

LoadedMacro LoadMacroToList(const MacroRecord& record) {
    LoadedMacro loaded;
    loaded.repeatField = RepeatFieldText(record.RepeatCount());
    for (std::uint32_t event : record.Events()) {
        std::uint32_t kind;
        switch (EventType(event)) {
        case EV_KEY_UP: kind = ROW_UP; break;
        case EV_KEY_DOWN: kind = ROW_DOWN; break;
        case EV_DELAY: kind = ROW_DELAY; break;
        default: loaded.complete = false; return loaded;
        }
        loaded.rows.push_back(MakeEventRow(kind, EventValue(event)));
    }
    return loaded;
}

bool MergeAdjacentDelays(std::vector<EventRow>& rows, int& selection) {
    // One pass, each row moved once: a pasted macro of many thousand rows
    // merges as fast as a short one.
    bool merged = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (kept > 0 && rows[kept - 1].kind == ROW_DELAY && rows[i].kind == ROW_DELAY) {
            // Both values are at most 24 bits: the sum cannot overflow.
            rows[kept - 1] = MakeEventRow(ROW_DELAY, std::min(rows[kept - 1].value + rows[i].value, kMaxMergedDelay));
            selection = int(kept - 1);
            merged = true;
            continue;
        }
        if (kept != i) rows[kept] = std::move(rows[i]);
        ++kept;
    }
    rows.resize(kept);
    return merged;
}

bool CutToEditorCapacity(std::vector<EventRow>& rows) {
    int selection = 0;
    MergeAdjacentDelays(rows, selection);
    std::size_t keys = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind == ROW_DELAY || ++keys <= kMaxEditorKeyRows) continue;
        rows.resize(i);
        return true;
    }
    return false;
}

std::optional<std::uint32_t> ReadEveryPauseField(std::u16string_view text) {
    static_assert(kLongestMousePause < (1u << 24), "a pause row holds 24 bits");
    std::optional<std::int32_t> ms = ReadWholeDecimal(text);
    if (!ms || *ms < 0 || std::uint32_t(*ms) > kLongestMousePause) return std::nullopt;
    return std::uint32_t(*ms);
}
