// A profile as text, with the macros its buttons bind: what "Export
// profile..." writes and "Import profile..." reads, and q7tctl's profile
// export and import. One setting a line, named as the program shows them;
// the macros follow as blocks of macro lines (macros/MacroText.h). Reading
// checks every line and gives nothing at the first one that is wrong, so an
// import writes either everything or nothing. Export then import gives back
// the same profile file bytes and macro records.
//
//     q7t-profile 1
//     name "Profile 1"
//     button left: Left click
//     button upper side: macro "Burst"
//     dpi 500 1000 2000
//     ...
//     macro "Burst"
//     id 0000002a
//     repeat 2
//     down A
//     pause 11
//     up A
//     end
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/SettingsRecords.h"
#include "macros/MacroRecord.h"
#include "platform/TextLines.h"

constexpr std::string_view kProfileTextVersionLine = "q7t-profile 1";

// Everything one profile is made of: its file (the settings and the trailing
// byte) and what its entry of the profile table holds for it.
struct ProfileParts {
    DeviceSettings settings;
    std::uint8_t trailingByte = 0;
    bool autoSwitch = false;
    std::u16string programName;
    std::array<std::uint32_t, kButtonCount> macroIds{};
};

// The stored macro of an identifier, or nothing.
using MacroLookup = std::function<std::optional<MacroRecord>(std::uint32_t identifier)>;

struct ProfileExport {
    std::string text;
    // One line for each bound macro the store does not hold: the button, the
    // identifier and the name. The text still names the macro, marked missing.
    std::vector<std::string> missing;
};
ProfileExport ProfileToText(const ProfileParts& profile, const MacroLookup& stored);
// One macro as a block of the text: "macro "NAME"", its lines, "end".
std::string MacroBlockText(const MacroRecord& record);

struct ImportedProfile {
    ProfileParts profile;
    // The macros of the text that a button binds, each once, with the
    // identifier the text gave it (0 when it gave none); PlaceMacros settles
    // the identifiers. Blocks no button binds are checked and left out.
    std::vector<MacroRecord> macros;
    // For each button, the index into `macros` of the macro it binds, or -1.
    std::array<int, kButtonCount> buttonMacro{};
};

// Nothing, with `error` on the first wrong line, when any line is wrong.
// Settings the text leaves out keep the defaults of a new profile.
std::unique_ptr<ImportedProfile> ParseProfileText(std::string_view text, TextError& error);

// The identifier of a stored macro with the same record as `record` (name,
// events, repeat count), or nothing.
using MacroFinder = std::function<std::optional<std::uint32_t>(const MacroRecord& record)>;

// Gives every macro of the import an identifier in the store: its own when
// the store holds the same record there; else that of a stored macro with
// the same record (`same`), so that importing a profile again adds nothing;
// else its own when the store has no macro there; else a new free one (from
// `seed` on, as the macro page makes them). The profile's macro identifiers
// follow. Macros of the store are never replaced by another macro.
void PlaceMacros(ImportedProfile& imported, const MacroLookup& stored, std::uint32_t seed,
                 const MacroFinder& same = {});
