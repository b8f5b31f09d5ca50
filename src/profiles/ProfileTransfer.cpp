#include "profiles/ProfileTransfer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "device/FunctionTypes.h"
#include "macros/MacroStore.h"
#include "platform/Utf8.h"

namespace {

MacroLookup StoreLookup(IRegistry& registry) {
    return [&registry](std::uint32_t id) { return LoadMacro(registry, id); };
}

// The folder of a profile file ("...\Profile\"), for a profile never saved yet.
std::u16string FolderOf(const std::u16string& path) {
    std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// The table's value as it stands, to put back when a later write fails.
struct StoredValue {
    bool present = false;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
};

// False when the settings key or the value is there but does not read.
bool ReadTableValue(IRegistry& registry, StoredValue& value) {
    value = StoredValue{};
    CScopedRegKey key(registry);
    long opened = registry.OpenKey(kSettingsKey, kKeyRead, key.Out());
    if (opened == kRegNotFound) return true;
    if (opened != kRegOk) return false;
    long result = QueryConfigInfo(registry, key.Get(), value.type, value.bytes);
    if (result == kRegNotFound) return true;
    value.present = result == kRegOk;
    return value.present;
}

// The settings key opens for writing, or is not there yet and will be made.
bool SettingsKeyWritable(IRegistry& registry) {
    CScopedRegKey key(registry);
    long result = registry.OpenKey(kSettingsKey, kSettingsKeyAccess, key.Out());
    return result == kRegOk || result == kRegNotFound;
}

bool WriteTable(IRegistry& registry, const ConfigInfo& table) {
    CScopedRegKey key(registry);
    bool created = false;
    if (registry.OpenKey(kSettingsKey, kSettingsKeyAccess, key.Out()) != kRegOk &&
        registry.CreateKey(kSettingsKey, kSettingsKeyAccess, key.Out(), created) != kRegOk)
        return false;
    return registry.SetValue(key.Get(), kConfigInfoValue, kRegBinary, reinterpret_cast<const std::uint8_t*>(&table),
                             sizeof table) == kRegOk;
}

void RestoreTable(IRegistry& registry, const StoredValue& old) {
    CScopedRegKey key(registry);
    if (registry.OpenKey(kSettingsKey, kSettingsKeyAccess, key.Out()) != kRegOk) return;
    if (old.present)
        registry.SetValue(key.Get(), kConfigInfoValue, old.type, old.bytes.data(), std::uint32_t(old.bytes.size()));
    else
        registry.DeleteValue(key.Get(), kConfigInfoValue);
}

std::string CannotWrite(const std::u16string& path, FileStatus status) {
    std::string out = "cannot write " + ToUtf8(path);
    switch (status) {
    case FileStatus::NotFound: return out + ": its folder does not exist";
    case FileStatus::AccessDenied: return out + ": access denied";
    default: return out + ": it is not a file that can be written";
    }
}

// The profile's file can be made or replaced: its folder made when the
// target says so, and an existing file (or a folder of that name) opens for
// writing.
bool ProfileFileWritable(IProfileFiles& files, const ImportTarget& target, std::string& problem) {
    if (target.createFolder) {
        std::u16string folder = FolderOf(target.profileFile);
        if (files.CreateFolder(folder) != FileStatus::Ok) {
            problem = "cannot make the folder " + ToUtf8(folder);
            return false;
        }
    }
    FileStatus status = files.OpenExisting(target.profileFile);
    if (status == FileStatus::Ok || status == FileStatus::NotFound) return true;
    problem = CannotWrite(target.profileFile, status);
    return false;
}

// Settles the identifiers of the imported macros and gives those the store
// does not hold yet. Every identifier given to a new macro has no key at
// all, so that taking the import back deletes only what it made.
std::vector<MacroRecord> MacrosToAdd(IRegistry& registry, ImportedProfile& imported, std::uint32_t tickCount) {
    MacroLookup held = [&registry](std::uint32_t id) -> std::optional<MacroRecord> {
        if (std::optional<MacroRecord> macro = LoadMacro(registry, id)) return macro;
        CScopedRegKey key(registry);
        if (id == kNoMacro || registry.OpenKey(MacroKeyPath(id), kKeyRead, key.Out()) == kRegNotFound)
            return std::nullopt;
        return MacroRecord();  // a key that holds no usable macro still holds its identifier
    };
    PlaceMacros(imported, held, tickCount, [&registry](const MacroRecord& m) { return FindSameMacro(registry, m); });
    std::vector<MacroRecord> added;
    for (const MacroRecord& macro : imported.macros) {
        std::optional<MacroRecord> stored = LoadMacro(registry, macro.Identifier());
        bool known = std::any_of(added.begin(), added.end(),
                                 [&](const MacroRecord& a) { return a.Identifier() == macro.Identifier(); });
        if (!known && !(stored && SameMacroRecord(*stored, macro))) added.push_back(macro);
    }
    return added;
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

ProfileTableRead ReadProfileTable(IRegistry& registry, ConfigInfo& table) {
    std::memset(&table, 0, sizeof table);
    StoredValue value;
    if (!ReadTableValue(registry, value)) return ProfileTableRead::CannotRead;
    // An empty value, or one of another type, holds no table: the program writes a new one over it.
    if (!value.present || value.type != kRegBinary || value.bytes.empty()) return ProfileTableRead::Missing;
    DecodeConfigInfo(value.bytes, table);
    return ProfileTableRead::Ok;
}

bool WriteImportedProfile(IRegistry& registry, IProfileFiles& files, const ImportTarget& target,
                          ImportedProfile& imported, std::uint32_t tickCount, ConfigInfo& table, std::string& problem) {
    if (target.entry < 0 || target.entry >= kProfileCount) {
        problem = "no such profile";
        return false;
    }
    // Checked and staged before the first write.
    StoredValue oldTable;
    if (!ReadTableValue(registry, oldTable)) {
        problem = "cannot read the profile table";
        return false;
    }
    auto fresh = std::make_unique<ConfigInfo>();
    if (ReadProfileTable(registry, *fresh) != ProfileTableRead::Ok) std::memcpy(fresh.get(), &table, sizeof table);
    if (!SettingsKeyWritable(registry)) {
        problem = "cannot write the profile table (access denied)";
        return false;
    }
    if (!target.profileFile.empty() && !ProfileFileWritable(files, target, problem)) return false;
    std::vector<MacroRecord> added = MacrosToAdd(registry, imported, tickCount);
    PutTableEntry(imported.profile, fresh->profiles[target.entry]);

    std::vector<std::uint32_t> written;
    auto takeBack = [&] {
        for (std::uint32_t id : written) DeleteMacro(registry, id);
    };
    for (const MacroRecord& macro : added) {
        written.push_back(macro.Identifier());
        if (!SaveMacro(registry, macro)) {
            takeBack();
            problem = "cannot store macro " + HexIdentifier(macro.Identifier());
            return false;
        }
    }
    if (!WriteTable(registry, *fresh)) {
        takeBack();
        problem = "cannot write the profile table";
        return false;
    }
    if (!target.profileFile.empty()) {
        std::vector<std::uint8_t> bytes = EncodeProfileFile(imported.profile.settings, imported.profile.trailingByte);
        if (FileStatus status = files.WriteWhole(target.profileFile, bytes); status != FileStatus::Ok) {
            RestoreTable(registry, oldTable);
            takeBack();
            problem = CannotWrite(target.profileFile, status);
            return false;
        }
    }
    std::memcpy(&table, fresh.get(), sizeof table);
    return true;
}

bool ImportProfileText(CProfileStore& store, IRegistry& registry, IProfileFiles& files, int index,
                       ImportedProfile& imported, std::uint32_t tickCount) {
    if (index < 0 || index >= kProfileCount) return false;
    bool current = index == store.CurrentProfile();
    ImportTarget target{index, current ? std::u16string() : store.ProfilePath(index), true};
    auto table = std::make_unique<ConfigInfo>();
    std::memcpy(table.get(), &store.Config(), sizeof *table);
    std::string problem;
    if (!WriteImportedProfile(registry, files, target, imported, tickCount, *table, problem)) return false;
    PutTableEntry(imported.profile, store.Config().profiles[index]);
    if (current) std::memcpy(&store.Settings(), &imported.profile.settings, sizeof imported.profile.settings);
    return true;
}
