// Switching profiles by the program in the foreground: a profile bound to a
// program (the auto-switch box and program button) becomes current, and is
// written to the mouse, when that program's window comes to the front; and,
// when the user chose a fallback profile, that one when the listed program
// has left the front for a program no profile lists.
#pragma once

#include <optional>
#include <string_view>

#include "device/SettingsRecords.h"
#include "platform/Registry.h"

// The foreground program's name when its process cannot be queried.
constexpr char16_t kUnknownProgramName[] = u"Unknow";

// Whether two file names name the same file: Windows compares file names
// without regard to letter case, and the module's base name often differs in
// case from the name the file dialog showed.
bool SameProgramName(std::u16string_view a, std::u16string_view b);

// Whether an entry takes part in switching: initialised, auto-switch on and a
// program name stored.
bool IsSwitchCandidate(const ProfileEntry& entry);

// The entry to switch to when `foregroundName` is in front and `current` is
// the current profile: the first candidate in table order whose program name
// matches, unless that entry is already current. Nothing while one of the
// program's own modal dialogs is open (`dialogOpen`): a switch would load
// another profile under the dialog, whose result would land in the wrong
// profile; the next tick after it closes switches.
std::optional<int> ProfileToSwitchTo(const ConfigInfo& config, int current, std::u16string_view foregroundName,
                                     bool dialogOpen);

// What the foreground check remembers from one tick to the next.
struct SwitchMemory {
    // A listed program was in front, and the switch back to the fallback
    // has not been made since.
    bool listedInFront = false;
};

// One tick of the foreground check: the entry to switch to, or nothing.
// A listed program in front switches as ProfileToSwitchTo says. Once it has
// left the front for a program no entry lists, `fallback` (nothing: off) is
// switched to, unless it is already current, so that the mouse is not
// written for nothing. `blocked` (one of the program's dialogs open, or the
// page holding unapplied edits) holds either switch back; the switch back
// is then made at the first tick that is no longer blocked, while no listed
// program is in front.
std::optional<int> ProfileForTick(const ConfigInfo& config, int current, std::u16string_view foregroundName,
                                  bool blocked, std::optional<int> fallback, SwitchMemory& memory);

// The fallback profile is a DWORD under the program's own key (kSettingsKey):
// 1..5 the profile, anything else (or none) off.
constexpr char16_t kFallbackProfileValue[] = u"FallbackProfile";
// The stored fallback profile (0..4), or nothing when it is off or cannot be read.
std::optional<int> LoadFallbackProfile(IRegistry& registry);
// Stores it (nothing: off, written as 0); false when the registry refused.
bool StoreFallbackProfile(IRegistry& registry, std::optional<int> profile);
