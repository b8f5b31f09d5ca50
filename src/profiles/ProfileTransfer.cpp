#include "profiles/ProfileTransfer.h"

#include <cstring>
#include <memory>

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

std::optional<ProfileExport> ExportProfileText(CProfileStore& store, IRegistry& registry, IProfileFiles& files,
                                               int index, std::u16string& problem) {
    if (index < 0 || index >= kProfileCount) return std::nullopt;
    auto profile = std::make_unique<ProfileParts>();
    if (index == store.CurrentProfile()) {
        std::memcpy(&profile->settings, &store.Settings(), sizeof profile->settings);
        profile->trailingByte = store.TrailingByte();
    } else {
        std::u16string path = store.ProfilePath(index);
        std::vector<std::uint8_t> bytes;
        if (files.Read(path, kProfileFileSize, bytes) != FileStatus::Ok) {
            problem = path;
            return std::nullopt;
        }
        DecodeProfileFile(bytes, profile->settings, profile->trailingByte);
        if (!IsProfileFileLength(bytes.size()) || profile->settings.magic != kSettingsMagic) {
            problem = path;
            return std::nullopt;
        }
    }
    const ProfileEntry& entry = store.Config().profiles[index];
    profile->autoSwitch = entry.autoSwitch != 0;
    profile->programName = GetTextField(entry.programName);
    for (int b = 0; b < kButtonCount; ++b) profile->macroIds[std::size_t(b)] = entry.macroIds[b];
    return ProfileToText(*profile, StoreLookup(registry));
}

bool ImportProfileText(CProfileStore& store, IRegistry& registry, IProfileFiles& files, int index,
                       ImportedProfile& imported, std::uint32_t tickCount) {
    if (index < 0 || index >= kProfileCount) return false;
    PlaceMacros(imported, StoreLookup(registry), tickCount);
    for (const MacroRecord& macro : imported.macros)
        if (!SaveMacro(registry, macro)) return false;

    ProfileEntry& entry = store.Config().profiles[index];
    entry.autoSwitch = imported.profile.autoSwitch ? 1 : 0;
    SetTextField(entry.programName, imported.profile.programName);
    for (int b = 0; b < kButtonCount; ++b) entry.macroIds[b] = imported.profile.macroIds[std::size_t(b)];
    if (!store.SaveConfigInfo()) return false;

    if (index == store.CurrentProfile()) {
        std::memcpy(&store.Settings(), &imported.profile.settings, sizeof imported.profile.settings);
        return true;
    }
    std::u16string path = store.ProfilePath(index);
    files.CreateFolder(FolderOf(path));
    return files.WriteWhole(path, EncodeProfileFile(imported.profile.settings, imported.profile.trailingByte)) ==
           FileStatus::Ok;
}
