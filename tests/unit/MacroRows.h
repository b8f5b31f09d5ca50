// Event rows and the event words they store, for the tests of the macro rows
// and of the macro page's model.
#pragma once

#include <cstdint>

#include "macros/MacroListRows.h"

namespace macro_rows {

constexpr std::uint32_t kA = 0x41, kB = 0x42, kC = 0x43;

inline EventRow Down(std::uint32_t vk) { return MakeEventRow(ROW_DOWN, vk); }
inline EventRow Up(std::uint32_t vk) { return MakeEventRow(ROW_UP, vk); }
inline EventRow Pause(std::uint32_t ms) { return MakeEventRow(ROW_DELAY, ms); }

constexpr std::uint32_t EvDown(std::uint32_t vk) { return MakeMacroEvent(EV_KEY_DOWN, vk); }
constexpr std::uint32_t EvUp(std::uint32_t vk) { return MakeMacroEvent(EV_KEY_UP, vk); }
constexpr std::uint32_t EvPause(std::uint32_t ms) { return MakeMacroEvent(EV_DELAY, ms); }

}  // namespace macro_rows
