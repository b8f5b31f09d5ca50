// Switching profiles by the program in the foreground: a profile bound to a
// program (the auto-switch box and program button) becomes current, and is
// written to the mouse, when that program's window comes to the front. There
// is no switching back when it leaves the front.
#pragma once

#include <optional>
#include <string_view>

#include "device/SettingsRecords.h"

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
