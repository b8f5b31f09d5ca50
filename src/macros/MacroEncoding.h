// The mouse's own form of a macro: a 512-byte image of 256 two-byte entries,
// entry 0 the repeat count (big-endian), then two bytes per step, with short
// pauses folded into the step before them and longer ones in 20, 50 or 100 ms
// units. Sending it into one of the mouse's slots is device/MacroWrite.h.
#pragma once

#include <array>
#include <cstdint>

#include "macros/MacroRecord.h"

constexpr std::size_t kMacroBufferSize = 512;
constexpr std::size_t kMacroBufferEntries = 256;
// The entry count reaches the mouse in one byte of the button's code, so an
// image uses at most 255 entries (the header and 254 steps): 256 would play
// as an empty macro.
constexpr std::size_t kMaxMacroEntries = 255;
static_assert(kMacroBufferSize == 2 * kMacroBufferEntries && kMaxMacroEntries < kMacroBufferEntries);
using MacroBuffer = std::array<std::uint8_t, kMacroBufferSize>;

constexpr std::uint8_t kStepPress = 0x01;
constexpr std::uint8_t kStepRelease = 0x81;
constexpr std::uint8_t kUnit20ms = 0x01;
constexpr std::uint8_t kUnit50ms = 0x02;
constexpr std::uint8_t kUnit100ms = 0x03;
// The longest pause the mouse holds: 65535 units of 100 ms.
constexpr std::uint32_t kLongestMousePause = 65535u * 100;

// The usage a key event sends: the keyboard usage of the virtual key, or
// 0xF0/0xF1/0xF2 for the left, right and middle mouse buttons; 0 for anything else.
std::uint8_t MacroKeyUsage(std::uint32_t virtualKey);

// The repeat counts the mouse takes: a record's count is held to
// kMinMacroRepeat..kMaxRepeatCount, and kSingleKeyRepeat stays only for a
// macro of exactly one key press.
constexpr std::uint32_t kMinMacroRepeat = 1;

struct MacroImage {
    std::size_t entries = 1;  // entries used, the header included (1..255)
    std::size_t eventsKept = 0;  // the record's events in the image, from the first
    bool cut = false;  // the record did not fit: it ends with the releases of what was still held
};

// Builds the image of a record. A record longer than the image ends, at the
// point where it is cut, with a release of every key and mouse button still
// pressed there, dropping the events before them that it takes to fit.
MacroImage EncodeMacroImage(const MacroRecord& record, MacroBuffer& buffer);
// The entries EncodeMacroImage used.
std::size_t EncodeMacro(const MacroRecord& record, MacroBuffer& buffer);
