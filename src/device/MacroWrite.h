// Sending a macro into one of the mouse's seven macro slots.
#pragma once

#include <cstddef>

#include "device/DriverTransport.h"
#include "macros/MacroRecord.h"

// 13 01 k 00 02 00 00 00: the macro for slot k follows (512 bytes).
SettingPacket MacroAnnouncePacket(unsigned slot);

// Encodes the record and, for slots 1..7 and an open device, sends it: the
// announcing packet, 10 ms, then the 512 bytes as 16 chunks. Returns the entry
// count whatever the sends did; 0 (and nothing sent) without a record.
std::size_t WriteMacroToDevice(CDriverLink& link, unsigned slot, const MacroRecord* record);
