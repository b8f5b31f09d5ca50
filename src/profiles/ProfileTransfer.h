// Export and import of a profile through the ports: the parts of a profile
// file and of its entry of the profile table, and, as the profile tabs' menu
// does them, the export and import of one of the five profiles: which
// settings a tab's profile has (the ones being edited for the current
// profile, its file for the others), and where an imported profile goes (its
// macros into the store, its entry of the table, its settings). The main
// window asks for the files and the confirmation and shows what these
// return; q7tctl's profile export and import use the same parts on a file
// and a macro folder of its choosing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "device/ProfileStore.h"
#include "platform/ProfileFiles.h"
#include "platform/Registry.h"
#include "profiles/ProfileText.h"

enum class ProfileFileRead { Ok, CannotRead, NotAProfile };
// The settings and trailing byte of a profile file, read up to `maxBytes`;
// `parts` holds them only when Ok.
ProfileFileRead ReadProfileParts(IProfileFiles& files, const std::u16string& path, std::size_t maxBytes,
                                 ProfileParts& parts);
// The profile's fields of its entry of the profile table (auto-switch,
// program, macro identifiers), one way and the other.
void TakeTableEntry(const ProfileEntry& entry, ProfileParts& parts);
void PutTableEntry(const ProfileParts& parts, ProfileEntry& entry);
// Without a profile table: each bound macro is the one of the store whose
// name the button shows, when exactly one has it; else none.
void FindMacrosByName(IRegistry& registry, ProfileParts& parts);

// Profile `index` as text; nothing when its file cannot be read or is not a
// profile (`problem` says which file).
std::optional<ProfileExport> ExportProfileText(CProfileStore& store, IRegistry& registry, IProfileFiles& files,
                                               int index, std::u16string& problem);

// Puts an imported profile in place of profile `index`: its macros stored
// (PlaceMacros, new identifiers from `tickCount`), the entry's macro
// identifiers, program and auto-switch flag, the profile table saved, and
// the settings: for the current profile they become the settings being
// edited (the mouse gets them at the next Apply), for another its file. The
// profile's name is the file's. False when a macro, the table or the file
// could not be written.
bool ImportProfileText(CProfileStore& store, IRegistry& registry, IProfileFiles& files, int index,
                       ImportedProfile& imported, std::uint32_t tickCount);
