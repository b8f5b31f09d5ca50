// The one table of the functions a control can hold: the type code stored in
// a binding, the language key of its name, and the 32-bit code the mouse finds
// in the button table. Key names, the write sequence, the button page's menus
// and the dry run all read it; nothing else lists the functions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "device/FunctionTypes.h"
#include "device/Residence.h"

struct ButtonBinding;

struct FunctionInfo {
    std::uint32_t type;
    // Language key of the function's name ("str_click") and its text-table
    // entry; null for the functions named by what the user chose (5, 6, 19).
    const char* textKey;
    const std::u16string* text;
    // The button-table code. Reading it as bytes b0 b1 b2 b3 (little-endian),
    // b0 is the code class: 0x01 mouse button, 0x04 wheel, 0x03 consumer
    // control (usage in b2..b3), 0x00 keyboard (HID modifier bits in b1, usage
    // in b2), 0x06 program action. 0 when the binding supplies the code (5, 19),
    // the macro write does (6), or the type has none (its slot stays 0).
    std::uint32_t deviceCode;
};

// Every function, in type order.
std::span<const FunctionInfo> FunctionTable();

// The row of a type, or null for a type the table does not know.
const FunctionInfo* FindFunction(std::uint32_t type);

// The text-table name of a function type; empty for types without one.
std::u16string FunctionName(std::uint32_t type);

// The language key of a function type's name (for example "str_click"), or
// nullptr for types without one.
const char* FunctionNameKey(std::uint32_t type);

// The device code of a binding's function, or nothing for a type without one
// (the slot then stays 0). Macros (type 6) get theirs from the macro write.
std::optional<std::uint32_t> DeviceCodeForBinding(const ButtonBinding& binding);

// Whether a function works from the mouse alone or needs the program
// running: the mouse plays keys, clicks, media keys and macros itself, but
// only reports its program actions (sound, program, file, folder and the
// screenshots, code class 0x06) to the program, which does them.
Residence FunctionResidence(std::uint32_t type);
