// Export and import of one of the five profiles, as the profile tabs' menu
// does them: which settings a tab's profile has (the ones being edited for
// the current profile, its file for the others), and where an imported
// profile goes (its macros into the store, its entry of the table, its
// settings). Portable, on the ports; the main window asks for the files and
// the confirmation and shows what these return.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "device/ProfileStore.h"
#include "platform/ProfileFiles.h"
#include "platform/Registry.h"
#include "profiles/ProfileText.h"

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
