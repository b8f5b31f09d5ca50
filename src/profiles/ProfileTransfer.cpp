#include "profiles/ProfileTransfer.h"

#include <cstring>
#include <memory>

#include "device/FunctionTypes.h"
#include "macros/MacroStore.h"

namespace {

MacroLookup StoreLookup(IRegistry& registry) {
    return [&registry](std::uint32_t id) { return LoadMacro(registry, id); };
}

// The folder of a profile file ("...\Profile\"), for a profile never saved yet.
std::u16string FolderOf(const std::u16string& path) {
    std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

}  // namespace

ProfileFileRead ReadProfileParts(IProfileFiles& files, const std::u16string& path, std::size_t maxBytes,
                                 ProfileParts& parts) {
    std::vector<std::uint8_t> bytes;
    if (files.Read(path, maxBytes, bytes) != FileStatus::Ok) return ProfileFileRead::CannotRead;
    DecodeProfileFile(bytes, parts.settings, parts.trailingByte);
    if (!IsProfileFileLength(bytes.size()) || parts.settings.magic != kSettingsMagic)
        return ProfileFileRead::NotAProfile;
    return ProfileFileRead::Ok;
}

void TakeTableEntry(const ProfileEntry& entry, ProfileParts& parts) {
    parts.autoSwitch = entry.autoSwitch != 0;
    parts.programName = GetTextField(entry.programName);
    for (int b = 0; b < kButtonCount; ++b) parts.macroIds[std::size_t(b)] = entry.macroIds[b];
}

void PutTableEntry(const ProfileParts& parts, ProfileEntry& entry) {
    entry.autoSwitch = parts.autoSwitch ? 1 : 0;
    SetTextField(entry.programName, parts.programName);
    for (int b = 0; b < kButtonCount; ++b) entry.macroIds[b] = parts.macroIds[std::size_t(b)];
}

void FindMacrosByName(IRegistry& registry, ProfileParts& parts) {
    std::vector<MacroListRow> rows;
    EnumerateMacros(registry, rows);
    for (int b = 0; b < kButtonCount; ++b) {
        if (parts.settings.bindings[b].type != FunctionType::Macro) continue;
        std::u16string name = GetTextField(parts.settings.bindings[b].displayText);
        int found = 0;
        for (const MacroListRow& row : rows)
            if (row.name == name) {
                parts.macroIds[std::size_t(b)] = row.identifier;
                ++found;
            }
        if (found != 1) parts.macroIds[std::size_t(b)] = 0;
    }
}

std::optional<ProfileExport> ExportProfileText(CProfileStore& store, IRegistry& registry, IProfileFiles& files,
                                               int index, std::u16string& problem) {
    if (index < 0 || index >= kProfileCount) return std::nullopt;
    auto profile = std::make_unique<ProfileParts>();
    if (index == store.CurrentProfile()) {
        std::memcpy(&profile->settings, &store.Settings(), sizeof profile->settings);
        profile->trailingByte = store.TrailingByte();
    } else if (ReadProfileParts(files, store.ProfilePath(index), kProfileFileSize, *profile) != ProfileFileRead::Ok) {
        problem = store.ProfilePath(index);
        return std::nullopt;
    }
    TakeTableEntry(store.Config().profiles[index], *profile);
    return ProfileToText(*profile, StoreLookup(registry));
}

bool ImportProfileText(CProfileStore& store, IRegistry& registry, IProfileFiles& files, int index,
                       ImportedProfile& imported, std::uint32_t tickCount) {
    if (index < 0 || index >= kProfileCount) return false;
    PlaceMacros(imported, StoreLookup(registry), tickCount);
    for (const MacroRecord& macro : imported.macros)
        if (!SaveMacro(registry, macro)) return false;

    PutTableEntry(imported.profile, store.Config().profiles[index]);
    if (!store.SaveConfigEntry(index)) return false;

    if (index == store.CurrentProfile()) {
        std::memcpy(&store.Settings(), &imported.profile.settings, sizeof imported.profile.settings);
        return true;
    }
    std::u16string path = store.ProfilePath(index);
    files.CreateFolder(FolderOf(path));
    return files.WriteWhole(path, EncodeProfileFile(imported.profile.settings, imported.profile.trailingByte)) ==
           FileStatus::Ok;
}
