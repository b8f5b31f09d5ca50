#include "virtual-mouse/PressActions.h"

#include <algorithm>
#include <cstdio>

#include "keys/KeyNames.h"
#include "macros/MacroEncoding.h"
#include "virtual-mouse/VirtualMouseText.h"

namespace {

// Code classes, byte 0 of a device code.
constexpr std::uint8_t kClassKeyboard = 0x00;
constexpr std::uint8_t kClassMouseButton = 0x01;
constexpr std::uint8_t kClassConsumer = 0x03;
constexpr std::uint8_t kClassWheel = 0x04;
constexpr std::uint8_t kClassProgramAction = 0x06;
constexpr std::uint8_t kClassMacro = 0x09;

std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value));
    return text;
}

struct Modifier {
    std::uint8_t bit;
    std::uint8_t virtualKey;
    const char* name;
};
// HID modifier bits in the order they are pressed: left hand, then right.
constexpr Modifier kModifiers[] = {
    {0x01, 0xA2, "ctrl"},  {0x02, 0xA0, "shift"},  {0x04, 0xA4, "alt"},  {0x08, 0x5B, "win"},
    {0x10, 0xA3, "rctrl"}, {0x20, 0xA1, "rshift"}, {0x40, 0xA5, "ralt"}, {0x80, 0x5C, "rwin"},
};

struct Named {
    std::uint16_t code;
    std::uint8_t value;
    const char* name;
};
// Consumer-page usages and the media keys that carry them.
constexpr Named kMediaKeys[] = {
    {0xCD, 0xB3, "play/pause"}, {0xB7, 0xB2, "stop"},        {0xB6, 0xB1, "previous track"}, {0xB5, 0xB0, "next track"},
    {0xE9, 0xAF, "volume up"},  {0xEA, 0xAE, "volume down"}, {0xE2, 0xAD, "mute"},
};
// Button usages of the mouse-button class and of macro key steps.
constexpr Named kMouseButtons[] = {
    {0xF0, std::uint8_t(MouseButton::Left), "left"},       {0xF1, std::uint8_t(MouseButton::Right), "right"},
    {0xF2, std::uint8_t(MouseButton::Middle), "middle"},   {0xF3, std::uint8_t(MouseButton::Back), "back"},
    {0xF4, std::uint8_t(MouseButton::Forward), "forward"},
};
// Names of keyboard usages that are not letters, digits or function keys.
constexpr Named kKeyNames[] = {
    {0x28, 0, "enter"},    {0x29, 0, "esc"},      {0x2A, 0, "backspace"}, {0x2B, 0, "tab"},    {0x2C, 0, "space"},
    {0x49, 0, "insert"},   {0x4A, 0, "home"},     {0x4B, 0, "pageup"},    {0x4C, 0, "delete"}, {0x4D, 0, "end"},
    {0x4E, 0, "pagedown"}, {0x4F, 0, "right"},    {0x50, 0, "left"},      {0x51, 0, "down"},   {0x52, 0, "up"},
    {0x56, 0, "keypad -"}, {0x57, 0, "keypad +"},
};

const Named* Find(const Named* begin, const Named* end, std::uint16_t code) {
    const Named* found = std::find_if(begin, end, [&](const Named& n) { return n.code == code; });
    return found == end ? nullptr : found;
}
template <std::size_t N>
const Named* Find(const Named (&table)[N], std::uint16_t code) {
    return Find(table, table + N, code);
}

std::string UsageName(std::uint8_t usage) {
    if (usage >= 0x04 && usage <= 0x1D) return std::string(1, char('a' + usage - 0x04));
    if (usage >= 0x1E && usage <= 0x26) return std::string(1, char('1' + usage - 0x1E));
    if (usage == 0x27) return "0";
    if (usage >= 0x3A && usage <= 0x45) return std::string("f").append(std::to_string(usage - 0x3A + 1));
    if (const Named* named = Find(kKeyNames, usage)) return named->name;
    return std::string("usage ").append(Hex(usage, 2));
}

PressPlan Keyboard(std::uint8_t modifiers, std::uint8_t usage) {
    PressPlan plan;
    std::string name;
    auto add = [&name](const std::string& part) {
        if (!name.empty()) name += '+';
        name += part;
    };
    std::vector<std::uint8_t> held;
    for (const Modifier& m : kModifiers) {
        if (!(modifiers & m.bit)) continue;
        add(m.name);
        plan.steps.push_back({InputStep::KeyDown, m.virtualKey});
        held.push_back(m.virtualKey);
    }
    if (usage) {
        add(UsageName(usage));
        if (std::uint8_t key = VirtualKeyForUsage(usage)) {
            plan.steps.push_back({InputStep::KeyDown, key});
            plan.steps.push_back({InputStep::KeyUp, key});
        }
    }
    for (auto key = held.rbegin(); key != held.rend(); ++key) plan.steps.push_back({InputStep::KeyUp, *key});
    plan.description = "keyboard " + (name.empty() ? std::string("nothing") : name);
    return plan;
}

PressPlan Nothing(std::uint32_t code) { return {"nothing (code " + Hex(code, 8) + ")", {}, 1, {}, std::nullopt}; }

// One key step of a macro: a keyboard key, or a mouse button for the button usages.
std::optional<InputStep> MacroKeyStep(std::uint8_t usage, bool down) {
    if (const Named* button = Find(kMouseButtons, usage))
        return InputStep{down ? InputStep::ButtonDown : InputStep::ButtonUp, button->value};
    if (std::uint8_t key = VirtualKeyForUsage(usage))
        return InputStep{down ? InputStep::KeyDown : InputStep::KeyUp, key};
    return std::nullopt;
}

PressPlan Macro(unsigned slot, unsigned entries, const CSimulatedMouse::State& state) {
    if (slot < 1 || slot > state.macroSlots.size())
        return {"macro slot " + std::to_string(slot) + ": no such slot", {}, 1, {}, std::nullopt};
    const auto& buffer = state.macroSlots[slot - 1];
    // The code's top byte holds the entry count, header included; a full
    // buffer of 256 entries wraps to 0.
    if (entries == 0) entries = 256;

    PressPlan plan;
    unsigned events = 0;
    for (unsigned k = 1; k < entries; ++k) {
        const std::uint8_t first = buffer[2 * k], second = buffer[2 * k + 1];
        if (first == 0x00) {
            if (second == 0x00) continue;  // empty entry
            // A long pause: unit here, count in the next entry.
            if (k + 1 >= entries) break;
            const unsigned unit = second == kUnit20ms ? 20 : second == kUnit50ms ? 50 : second == kUnit100ms ? 100 : 0;
            const unsigned count = unsigned(buffer[2 * k + 2]) << 8 | buffer[2 * k + 3];
            ++k;
            if (!unit) continue;
            plan.steps.push_back({InputStep::Pause, std::int32_t(count * unit)});
            ++events;
            continue;
        }
        // A key step, with a short pause folded into its first byte in 10 ms units.
        const bool down = first < kStepRelease;
        const unsigned folded = first - (down ? kStepPress : kStepRelease);
        if (std::optional<InputStep> step = MacroKeyStep(second, down)) plan.steps.push_back(*step);
        ++events;
        if (folded) {
            plan.steps.push_back({InputStep::Pause, std::int32_t(folded * 10)});
            ++events;
        }
    }

    const unsigned stored = unsigned(buffer[0]) << 8 | buffer[1];
    plan.repeat = (stored == 0 || stored == kSingleKeyRepeat) ? 1 : stored;

    // What is still down after one pass is let go when the macro ends.
    std::vector<InputStep> down;
    for (const InputStep& step : plan.steps) {
        if (step.kind == InputStep::KeyDown || step.kind == InputStep::ButtonDown) {
            if (std::find(down.begin(), down.end(), step) == down.end()) down.push_back(step);
        } else if (step.kind == InputStep::KeyUp || step.kind == InputStep::ButtonUp) {
            InputStep press{step.kind == InputStep::KeyUp ? InputStep::KeyDown : InputStep::ButtonDown, step.value};
            down.erase(std::remove(down.begin(), down.end(), press), down.end());
        }
    }
    for (auto step = down.rbegin(); step != down.rend(); ++step)
        plan.finally.push_back(
            {step->kind == InputStep::KeyDown ? InputStep::KeyUp : InputStep::ButtonUp, step->value});

    plan.description = "macro slot " + std::to_string(slot) + ", " + std::to_string(events) + " events, repeat " +
                       std::to_string(plan.repeat);
    return plan;
}

}  // namespace

std::uint8_t VirtualKeyForUsage(std::uint8_t usage) {
    if (usage == 0) return 0;
    for (std::uint32_t key = 1; key < 256; ++key)
        if (UsageForVirtualKey(key) == usage) return std::uint8_t(key);
    return 0;
}

PressPlan PlanPress(std::uint32_t deviceCode, const CSimulatedMouse::State& state) {
    const std::uint8_t b0 = std::uint8_t(deviceCode), b1 = std::uint8_t(deviceCode >> 8),
                       b2 = std::uint8_t(deviceCode >> 16), b3 = std::uint8_t(deviceCode >> 24);
    if (deviceCode == 0) return Nothing(deviceCode);
    switch (b0) {
    case kClassKeyboard: return Keyboard(b1, b2);
    case kClassMouseButton:
        if (const Named* button = Find(kMouseButtons, b2))
            return {std::string("mouse ") + button->name,
                    {{InputStep::ButtonDown, button->value}, {InputStep::ButtonUp, button->value}},
                    1,
                    {},
                    std::nullopt};
        return Nothing(deviceCode);
    case kClassConsumer: {
        const std::uint16_t usage = std::uint16_t(b2 | b3 << 8);
        if (const Named* media = Find(kMediaKeys, usage))
            return {std::string("media ") + media->name,
                    {{InputStep::KeyDown, media->value}, {InputStep::KeyUp, media->value}},
                    1,
                    {},
                    std::nullopt};
        return Nothing(deviceCode);
    }
    case kClassWheel:
        if (b2 == 0x01) return {"wheel up", {{InputStep::Wheel, 1}}, 1, {}, std::nullopt};
        if (b2 == 0x02) return {"wheel down", {{InputStep::Wheel, -1}}, 1, {}, std::nullopt};
        return Nothing(deviceCode);
    case kClassProgramAction: {
        const std::uint32_t word = *PressEventWord(deviceCode);
        return {"program action, event " + Hex(word, 8), {}, 1, {}, word};
    }
    case kClassMacro: return Macro(b2, b3, state);
    default: return Nothing(deviceCode);
    }
}
