// The mouse's settings protocol as the write sequence, the macro write and the
// simulated mouse speak it: the 8-byte setting packets, the button table with
// its slot map, the DPI table and its level codes, and the pauses the mouse
// needs between requests. The driver requests that carry these bytes are in
// DriverTransport.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// An 8-byte setting message; byte 0 names the setting.
struct SettingPacket {
    std::uint8_t bytes[8];
};
static_assert(sizeof(SettingPacket) == 8);

// Byte offsets inside a setting packet.
constexpr std::size_t kPacketSetting = 0;  // which setting (below)
constexpr std::size_t kPacketValue = 1;  // kPacketMarker, or the value itself for 0x01 and 0x04
constexpr std::size_t kPacketArgument = 2;  // DPI level count, macro slot, green or effect a
constexpr std::size_t kPacketLengthLow = 3;  // announced payload length (little-endian), red, effect b
constexpr std::size_t kPacketLengthHigh = 4;  // blue, effect c
// Bytes 5..7 are always 0.

constexpr std::uint8_t kPacketMarker = 0x01;  // byte 1 of every packet that does not carry its value there

// Byte 0 of a setting packet.
constexpr std::uint8_t kSettingReportInterval = 0x01;  // byte 1 = the report interval in ms
constexpr std::uint8_t kSettingLiftHeight = 0x04;  // byte 1 = the lift height
constexpr std::uint8_t kSettingColour = 0x0C;  // bytes 2, 3, 4 = green, red, blue
constexpr std::uint8_t kSettingEffect = 0x0D;  // bytes 2, 3, 4 = the effect triple
constexpr std::uint8_t kSettingDpiTable = 0x11;  // byte 2 = 3 levels, length 16: the DPI table follows
constexpr std::uint8_t kSettingButtonTable = 0x12;  // byte 2 = 0, length 64: the button table follows
constexpr std::uint8_t kSettingMacro = 0x13;  // byte 2 = slot 1..7, length 512: a macro image follows

constexpr SettingPacket MakeSettingPacket(std::uint8_t setting, std::uint8_t value, std::uint8_t b2 = 0,
                                          std::uint8_t b3 = 0, std::uint8_t b4 = 0) {
    return SettingPacket{{setting, value, b2, b3, b4, 0, 0, 0}};
}

// A packet that announces `length` bytes of data to follow.
constexpr SettingPacket AnnouncePacket(std::uint8_t setting, std::uint8_t argument, std::uint16_t length) {
    return MakeSettingPacket(setting, kPacketMarker, argument, std::uint8_t(length), std::uint8_t(length >> 8));
}

constexpr std::uint16_t AnnouncedLength(const SettingPacket& p) {
    return std::uint16_t(p.bytes[kPacketLengthLow] | p.bytes[kPacketLengthHigh] << 8);
}

// The button table: sixteen 32-bit little-endian slots.
constexpr std::size_t kButtonTableSlots = 16;
constexpr std::size_t kButtonTableSize = kButtonTableSlots * 4;
using ButtonTable = std::array<std::uint8_t, kButtonTableSize>;
// Button index (0 left .. 6 wheel down) to slot; slots 6..13 stay 0.
constexpr int kButtonSlot[7] = {0, 1, 2, 4, 5, 14, 15};
// Slot 3 always holds this constant.
constexpr int kConstantSlot = 3;
constexpr std::uint32_t kSlot3Code = 0x00030007;

// The DPI table: the codes of three levels, five unused, then the same eight again.
constexpr std::size_t kDpiTableSize = 16;
constexpr std::uint8_t kDpiLevelsSent = 3;
using DpiTable = std::array<std::uint8_t, kDpiTableSize>;
constexpr std::uint8_t kDpiCodeUnused = 0x80;  // also any DPI value without a code, 0 included
struct DpiCode {
    std::uint32_t dpi;
    std::uint8_t code;
};
constexpr DpiCode kDpiCodes[] = {
    {250, 0x01}, {500, 0x02}, {1000, 0x04}, {1250, 0x05}, {1500, 0x06}, {2000, 0x08}, {2500, 0x25}, {3000, 0x26},
};

// A macro image and the slots that hold them.
constexpr std::uint16_t kMacroImageSize = 512;
constexpr unsigned kMacroSlots = 7;
// The button-table code of a macro in slot k (1..7) whose image uses n entries:
// class 0x09, the slot in byte 2, the entry count in byte 3.
constexpr std::uint32_t MacroDeviceCode(unsigned slot, std::size_t entries) {
    return 0x00000009u | (std::uint32_t(slot) << 16) | ((std::uint32_t(entries) & 0xFF) << 24);
}

// Pauses the mouse needs, in milliseconds.
constexpr std::uint32_t kButtonPauseMs = 3;  // after each button with a code, and after each macro
constexpr std::uint32_t kAnnouncePauseMs = 10;  // between an announcing packet and its data
constexpr std::uint32_t kProgressPauseMs = 10;  // after each step the progress dialog shows
constexpr std::uint32_t kChunkPauseMs = 20;  // before each 32-byte chunk of a long payload
constexpr std::uint32_t kFinalPauseMs = 700;  // with the progress dialog at 100 before it closes

static_assert(MakeSettingPacket(kSettingLiftHeight, 128).bytes[kPacketValue] == 128);
static_assert(AnnouncedLength(AnnouncePacket(kSettingButtonTable, 0, kButtonTableSize)) == 64);
static_assert(AnnouncePacket(kSettingMacro, 7, kMacroImageSize).bytes[kPacketLengthHigh] == 0x02);
static_assert(MacroDeviceCode(3, 3) == 0x03030009);
