#include "macros/MacroEncoding.h"

#include <algorithm>
#include <vector>

#include "keys/KeyNames.h"

std::uint8_t MacroKeyUsage(std::uint32_t vk) {
    if (std::uint8_t usage = UsageForVirtualKey(vk)) return usage;
    switch (vk) {
    case 0x01: return 0xF0;  // left mouse button
    case 0x02: return 0xF1;  // right mouse button
    case 0x04: return 0xF2;  // middle mouse button
    default: return 0;
    }
}

namespace {
// The largest pause each unit can hold in 16 bits.
constexpr std::uint32_t kMaxFolded = 1270;
constexpr std::uint32_t kMax20 = 65535u * 20;
constexpr std::uint32_t kMax50 = 65535u * 50;
constexpr std::uint32_t kMax100 = kLongestMousePause;
}  // namespace

namespace {

// A short pause is folded into the step before it in 10 ms units, as long as
// the step byte stays a step of its kind: a press is 0x01..0x80 and a release
// 0x81..0xFF. One more would turn a press into a release, or a release into
// 0x00, which the mouse reads as a long pause that swallows the next entry.
bool FoldsInto(std::uint8_t stepByte, std::uint32_t tens) {
    const std::uint32_t last = stepByte < kStepRelease ? 0x80 : 0xFF;
    return stepByte + tens <= last;
}

// The count the mouse plays a macro: 0xFFFE only for a macro of exactly one
// key press, else 1..65533; a damaged or foreign record must not hand it 0,
// nor the one-press marker for a macro of several steps.
std::uint32_t DeviceRepeatCount(const MacroRecord& record) {
    if (record.RepeatCount() == kSingleKeyRepeat && record.EventCount() == 1 &&
        EventType(record.Event(0)) == EV_KEY_DOWN)
        return kSingleKeyRepeat;
    return std::clamp<std::uint32_t>(record.RepeatCount(), kMinMacroRepeat, kMaxRepeatCount);
}

struct EncodedEvents {
    std::size_t entries = 1;  // the next free entry
    std::size_t events = 0;  // events encoded
};

// Encodes events [0, limit) of the record, or fewer when the capacity ends
// them; `entriesAfter`, when given, receives the next free entry after each one.
EncodedEvents EncodeEvents(const MacroRecord& record, MacroBuffer& buffer, std::size_t limit,
                           std::vector<std::size_t>* entriesAfter) {
    buffer.fill(0);
    const std::uint32_t repeat = DeviceRepeatCount(record);
    buffer[0] = std::uint8_t(repeat >> 8);
    buffer[1] = std::uint8_t(repeat);

    std::size_t p = 1;
    // Whether the entry before `p` is a key step, the only entry a short pause folds into.
    bool afterStep = false;
    auto put = [&](std::size_t entry, std::uint8_t b0, std::uint8_t b1) {
        buffer[2 * entry] = b0;
        buffer[2 * entry + 1] = b1;
    };
    std::size_t count = std::min(record.EventCount(), limit);
    std::size_t i = 0;
    for (; i < count; ++i) {
        if (entriesAfter && i > 0) entriesAfter->push_back(p);
        std::uint32_t event = record.Event(i);
        std::uint32_t type = EventType(event);
        std::uint32_t value = EventValue(event);
        std::size_t remaining = kMaxMacroEntries - p;

        if (type == EV_KEY_DOWN || type == EV_KEY_UP) {
            if (remaining < 1) break;
            put(p++, type == EV_KEY_DOWN ? kStepPress : kStepRelease, MacroKeyUsage(value));
            afterStep = true;
            continue;
        }
        if (type != EV_DELAY) {
            if (remaining < 1) break;
            ++p;  // left empty
            afterStep = false;
            continue;
        }
        std::uint32_t units;
        std::uint8_t unit;
        if (i == 0) {
            // A leading pause always counts in 100 ms and only its low 16 bits are used.
            units = (value & 0xFFFF) / 100;
            unit = kUnit100ms;
        } else if (value <= kMaxFolded && afterStep && FoldsInto(buffer[2 * (p - 1)], value / 10)) {
            buffer[2 * (p - 1)] = std::uint8_t(buffer[2 * (p - 1)] + value / 10);
            continue;
        } else if (value <= kMax20) {
            units = value / 20;
            unit = kUnit20ms;
        } else if (value <= kMax50) {
            units = value / 50;
            unit = kUnit50ms;
        } else if (value <= kMax100) {
            units = value / 100;
            unit = kUnit100ms;
        } else {
            if (remaining < 1) break;
            ++p;  // too long for any unit: the pause is lost
            afterStep = false;
            continue;
        }
        if (remaining < 2) break;
        put(p, 0x00, unit);
        put(p + 1, std::uint8_t(units >> 8), std::uint8_t(units));
        p += 2;
        afterStep = false;
    }
    if (entriesAfter && i == count && i > 0) entriesAfter->push_back(p);
    return {p, i};
}

// The usages the first `events` events leave pressed, in the order they were pressed.
std::vector<std::uint8_t> HeldUsages(const MacroRecord& record, std::size_t events) {
    std::vector<std::uint8_t> held;
    for (std::size_t i = 0; i < events; ++i) {
        std::uint32_t type = EventType(record.Event(i));
        if (type != EV_KEY_DOWN && type != EV_KEY_UP) continue;
        std::uint8_t usage = MacroKeyUsage(EventValue(record.Event(i)));
        if (usage == 0) continue;  // the mouse presses nothing for it
        auto at = std::find(held.begin(), held.end(), usage);
        if (type == EV_KEY_DOWN && at == held.end()) held.push_back(usage);
        if (type == EV_KEY_UP && at != held.end()) held.erase(at);
    }
    return held;
}

}  // namespace

MacroImage EncodeMacroImage(const MacroRecord& record, MacroBuffer& buffer) {
    std::vector<std::size_t> entriesAfter;
    EncodedEvents all = EncodeEvents(record, buffer, record.EventCount(), &entriesAfter);
    if (all.events == record.EventCount()) return {all.entries, all.events, false};

    // Cut short, the macro would end with keys or buttons still pressed and
    // leave them held after every press of its button: it ends instead with
    // their releases, dropping as many events before them as it takes to fit.
    std::size_t kept = all.events;
    std::vector<std::uint8_t> held;
    for (;; --kept) {
        held = HeldUsages(record, kept);
        std::size_t used = kept == 0 ? 1 : entriesAfter[kept - 1];
        if (used + held.size() <= kMaxMacroEntries || kept == 0) break;
    }
    EncodedEvents part = EncodeEvents(record, buffer, kept, nullptr);
    std::size_t p = part.entries;
    for (auto usage = held.rbegin(); usage != held.rend(); ++usage, ++p) {
        buffer[2 * p] = kStepRelease;
        buffer[2 * p + 1] = *usage;
    }
    return {p, kept, true};
}

std::size_t EncodeMacro(const MacroRecord& record, MacroBuffer& buffer) {
    return EncodeMacroImage(record, buffer).entries;
}
