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
#include <vector>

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

// The profile table as the registry holds it now (the value "ConfigInfo"
// under the settings key): Missing when the key or the value is not there,
// CannotRead when it is there but does not read.
enum class ProfileTableRead { Ok, Missing, CannotRead };
ProfileTableRead ReadProfileTable(IRegistry& registry, ConfigInfo& table);

// Where an import writes a profile.
struct ImportTarget {
    int entry = 0;  // the profile table's entry that takes its program, flag and macros
    std::u16string profileFile;  // the file its settings go to; empty: none is written
    bool createFolder = false;  // the file's folder is made when missing (the program's Profile folder)
};

// Writes an imported profile through the ports: its bound macros into the
// store (PlaceMacros: a macro already stored is reused; new identifiers from
// `tickCount`), its entry of the profile table (read afresh, only this entry
// changed: another writer's entries stay), then its file. Everything is
// checked before the first write, and a write that fails takes back the ones
// before it, so that either all of it is written or none. `table` holds the
// table to start from when the registry holds none, and on success the table
// as written. False with `problem` (English, for q7tctl) when it failed.
bool WriteImportedProfile(IRegistry& registry, IProfileFiles& files, const ImportTarget& target,
                          ImportedProfile& imported, std::uint32_t tickCount, ConfigInfo& table, std::string& problem);

// The program's import into profile `index`, on WriteImportedProfile: the
// settings of the current profile become the settings being edited (the
// mouse gets them at the next Apply), another profile's go to its file; the
// store's copy of the entry follows. The profile's name is the file's.
// False, with nothing written and nothing changed, when any part could not
// be written.
bool ImportProfileText(CProfileStore& store, IRegistry& registry, IProfileFiles& files, int index,
                       ImportedProfile& imported, std::uint32_t tickCount);
