#include "device/ProfileStore.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "localization/TextTable.h"

namespace {
constexpr char16_t kFirstRun[] = u"FirstRun";
constexpr char16_t kDefaultSetting[] = u"DefaultSetting";
constexpr char16_t kConfigInfoBad[] = u"ConfigInfo.bad";

// How much of a damaged profile file is kept: far more than a profile holds.
constexpr std::size_t kDamagedCopyLimit = 1 << 20;
// How many copies of damaged profiles are kept beside one file at most.
constexpr int kDamagedCopies = 1000;

std::u16string ProfileName(int index) {
    const std::u16string* names[kProfileCount] = {&str_profile1, &str_profile2, &str_profile3, &str_profile4,
                                                  &str_profile5};
    return *names[index];
}
}  // namespace

void DecodeProfileFile(const std::vector<std::uint8_t>& bytes, DeviceSettings& settings, std::uint8_t& trailing) {
    std::memset(&settings, 0, sizeof settings);
    trailing = 0;
    std::size_t n = bytes.size() < sizeof settings ? bytes.size() : sizeof settings;
    if (n) std::memcpy(&settings, bytes.data(), n);
    if (bytes.size() > sizeof settings) trailing = bytes[sizeof settings];
}

void DecodeConfigInfo(const std::vector<std::uint8_t>& bytes, ConfigInfo& config) {
    std::memset(&config, 0, sizeof config);
    // An empty value may have no storage at all: nothing to copy from.
    if (!bytes.empty()) std::memcpy(&config, bytes.data(), std::min(bytes.size(), sizeof config));
}

std::vector<std::uint8_t> EncodeProfileFile(const DeviceSettings& settings, std::uint8_t trailing) {
    std::vector<std::uint8_t> bytes(kProfileFileSize);
    std::memcpy(bytes.data(), &settings, sizeof settings);
    bytes[sizeof settings] = trailing;
    return bytes;
}

CProfileStore::CProfileStore(DeviceSettings& settings, ConfigInfo& config, IRegistry& registry, IProfileFiles& files,
                             std::u16string programFolder)
    : settings_(settings),
      config_(config),
      registry_(registry),
      files_(files),
      programFolder_(std::move(programFolder)) {}

std::u16string CProfileStore::ProfilePath(int index) const {
    return programFolder_ + u"Profile\\Profile" + char16_t(u'1' + index) + u".cfg";
}

void CProfileStore::EnsureFirstRunValue() {
    CScopedRegKey key(registry_);
    bool created = false;
    if (registry_.OpenKey(kSettingsKey, kSettingsKeyAccess, key.Out()) != kRegOk &&
        registry_.CreateKey(kSettingsKey, kSettingsKeyAccess, key.Out(), created) != kRegOk)
        return;
    std::uint8_t buffer[4] = {1, 0, 0, 0};
    std::uint32_t size = sizeof buffer;
    if (!created) {
        std::uint32_t type = 0;
        long result = registry_.QueryValue(key.Get(), kFirstRun, type, buffer, size);
        if (result == kRegOk && type == kRegBinary) return;
        // A short value of another type is rewritten from what the query
        // left. When the query failed (missing, or too long for the buffer,
        // whose contents are then undefined) the value written is 01 00 00 00,
        // never a length beyond the buffer.
        if (result != kRegOk) {
            buffer[0] = 1, buffer[1] = buffer[2] = buffer[3] = 0;
            size = sizeof buffer;
        }
    }
    registry_.SetValue(key.Get(), kFirstRun, kRegBinary, buffer, size);
}

bool SameProfileFields(const ProfileEntry& a, const ProfileEntry& b) {
    return a.autoSwitch == b.autoSwitch && std::memcmp(&a.programName, &b.programName, sizeof a.programName) == 0 &&
           std::memcmp(a.macroIds, b.macroIds, sizeof a.macroIds) == 0;
}

void CopyProfileFields(const ProfileEntry& from, ProfileEntry& to) {
    to.autoSwitch = from.autoSwitch;
    std::memcpy(&to.programName, &from.programName, sizeof to.programName);
    std::memcpy(to.macroIds, from.macroIds, sizeof to.macroIds);
}

bool CProfileStore::SaveConfigInfo() {
    CScopedRegKey key(registry_);
    if (registry_.OpenKey(kSettingsKey, kSettingsKeyAccess, key.Out()) != kRegOk) return false;
    return registry_.SetValue(key.Get(), kConfigInfoValue, kRegBinary, reinterpret_cast<const std::uint8_t*>(&config_),
                              sizeof config_) == kRegOk;
}

bool CProfileStore::ReadStoredTable(ConfigInfo& table) {
    CScopedRegKey key(registry_);
    if (registry_.OpenKey(kSettingsKey, kSettingsKeyAccess, key.Out()) != kRegOk) return false;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> value;
    if (QueryConfigInfo(registry_, key.Get(), type, value) != kRegOk || type != kRegBinary) return false;
    DecodeConfigInfo(value, table);
    return true;
}

bool CProfileStore::SaveConfigEntry(int index) {
    if (index < 0 || index >= kProfileCount) return false;
    auto stored = std::make_unique<ConfigInfo>();
    if (!ReadStoredTable(*stored)) return SaveConfigInfo();
    for (int i = 0; i < kProfileCount; ++i) {
        ProfileEntry& entry = stored->profiles[i];
        const ProfileEntry& own = config_.profiles[i];
        if (i == index) {
            entry = own;
            continue;
        }
        // Which profile is active, and the names and paths the program gives
        // every entry, are the program's; the rest is the profile's own.
        entry.magic = own.magic;
        entry.active = own.active;
        std::memcpy(&entry.profileName, &own.profileName, sizeof entry.profileName);
        std::memcpy(&entry.profileFile, &own.profileFile, sizeof entry.profileFile);
    }
    config_ = *stored;
    if (!SaveConfigInfo()) return false;
    if (index == current_) RememberStoredEntry();
    return true;
}

void CProfileStore::TakeStoredEntries() {
    auto stored = std::make_unique<ConfigInfo>();
    if (!ReadStoredTable(*stored)) return;
    for (int i = 0; i < kProfileCount; ++i)
        if (i != current_) CopyProfileFields(stored->profiles[i], config_.profiles[i]);
}

void CProfileStore::RememberStoredEntry() {
    if (current_ >= 0) storedEntry_ = config_.profiles[current_];
}

bool CProfileStore::StoredProfileChanged() {
    if (current_ < 0) return false;
    auto stored = std::make_unique<ConfigInfo>();
    if (ReadStoredTable(*stored) && !SameProfileFields(stored->profiles[current_], storedEntry_)) return true;
    if (!storedBytes_) return false;
    std::vector<std::uint8_t> bytes;
    return files_.Read(GetTextField(config_.profiles[current_].profileFile), kProfileFileSize + 1, bytes) ==
               FileStatus::Ok &&
           bytes != *storedBytes_;
}

bool CProfileStore::ReloadCurrentProfile(ProfileNotices& notices) {
    if (current_ < 0) return false;
    ProfileEntry& entry = config_.profiles[current_];
    if (LoadProfileFile(GetTextField(entry.profileFile), false, GetTextField(entry.profileName), notices) != 1)
        return false;
    auto stored = std::make_unique<ConfigInfo>();
    if (ReadStoredTable(*stored)) CopyProfileFields(stored->profiles[current_], entry);
    RememberStoredEntry();
    return true;
}

ProfileChange CProfileStore::LoadConfigInfo(ProfileNotices& notices) {
    std::memset(&config_, 0, sizeof config_);
    CScopedRegKey key(registry_);
    if (registry_.OpenKey(kSettingsKey, kSettingsKeyAccess, key.Out()) == kRegOk) {
        if (!ReadConfigInfo(key.Get()))
            registry_.SetValue(key.Get(), kConfigInfoValue, kRegBinary, reinterpret_cast<const std::uint8_t*>(&config_),
                               sizeof config_);
    } else {
        bool created = false;
        if (registry_.CreateKey(kSettingsKey, kSettingsKeyAccess, key.Out(), created) == kRegOk)
            registry_.SetValue(key.Get(), kConfigInfoValue, kRegBinary, reinterpret_cast<const std::uint8_t*>(&config_),
                               sizeof config_);
    }

    for (int i = 0; i < kProfileCount; ++i) {
        SetTextField(config_.profiles[i].profileFile, ProfilePath(i));
        config_.profiles[i].magic = kProfileEntryMagic;
    }

    // Where a save of profile 1 went when its file could not be written: a
    // file that still cannot be written has its latest settings in
    // "DefaultSetting", which a restart must not forget.
    {
        auto stored = std::make_unique<DeviceSettings>();
        profileOneInRegistry_ =
            files_.OpenExisting(ProfilePath(0)) == FileStatus::AccessDenied && ReadDefaultSetting(*stored);
    }

    current_ = -1;
    for (int i = 0; i < kProfileCount; ++i) {
        ProfileEntry& e = config_.profiles[i];
        if (e.magic != kProfileEntryMagic || e.active == 0) continue;
        std::u16string path = GetTextField(e.profileFile);
        std::u16string name = GetTextField(e.profileName);
        int result = LoadProfileFile(path, true, name, notices);
        if (result == 1) {
            current_ = i;
            break;
        }
        e.active = 0;
        RecreateProfileFile(path, name, result == -1);
    }

    for (int i = 0; i < kProfileCount; ++i) SetTextField(config_.profiles[i].profileName, ProfileName(i));

    if (current_ < 0) {
        ProfileEntry& first = config_.profiles[0];
        std::u16string path = GetTextField(first.profileFile);
        std::u16string name = GetTextField(first.profileName);
        int result = LoadProfileFile(path, false, name, notices);
        if (result != 1 && RecreateProfileFile(path, name, result == -1) != 1)
            UseDefaults(name);  // nothing loaded or created: never edit (and apply) a zeroed record
        first.active = 1;
        current_ = 0;
        RememberStoredEntry();
        return Selection();
    }
    RememberStoredEntry();
    const ProfileEntry& e = config_.profiles[current_];
    ProfileChange change = Selection();
    change.autoSwitchBox = e.autoSwitch != 0;
    change.programButton = ProfileChange::ProgramButton{e.autoSwitch != 0, GetTextField(e.programName)};
    return change;
}

bool CProfileStore::ReadConfigInfo(RegKey key) {
    // The whole value: a longer one (written by another version, or grown by
    // hand) still holds the table in its first 8000 bytes.
    std::uint32_t type = 0;
    std::vector<std::uint8_t> value;
    if (QueryConfigInfo(registry_, key, type, value) != kRegOk) return false;
    if (type == kRegBinary) {
        DecodeConfigInfo(value, config_);
        return true;
    }
    // A value of another type is not the table, but it may be all that is
    // left of the user's: kept before the zeros replace it.
    registry_.SetValue(key, kConfigInfoBad, type, value.data(), std::uint32_t(value.size()));
    return false;
}

ProfileChange CProfileStore::Selection() const {
    ProfileChange change;
    change.current = current_;
    for (int i = 0; i < kProfileCount; ++i)
        change.selectors[std::size_t(i)] =
            config_.profiles[i].magic == kProfileEntryMagic && config_.profiles[i].active != 0;
    return change;
}

bool CProfileStore::ReadDefaultSetting(DeviceSettings& loaded) {
    CScopedRegKey key(registry_);
    if (registry_.OpenKey(kSettingsKey, kSettingsKeyAccess, key.Out()) != kRegOk) return false;
    std::memset(&loaded, 0, sizeof loaded);
    std::uint32_t type = 0;
    std::uint32_t size = sizeof loaded;
    return registry_.QueryValue(key.Get(), kDefaultSetting, type, reinterpret_cast<std::uint8_t*>(&loaded), size) ==
               kRegOk &&
           type == kRegBinary && size == sizeof loaded && loaded.magic == kSettingsMagic;
}

int CProfileStore::LoadProfileFile(std::u16string_view path, bool createIfMissing, std::u16string_view name,
                                   ProfileNotices& notices) {
    bool created = false;
    return LoadProfileFile(path, createIfMissing, name, created, notices);
}

int CProfileStore::LoadProfileFile(std::u16string_view path, bool createIfMissing, std::u16string_view name,
                                   bool& created, ProfileNotices& notices) {
    created = false;
    if (path.empty()) return 0;
    std::u16string file(path);

    if (profileOneInRegistry_ && file.find(u"Profile1.cfg") != std::u16string::npos) {
        auto loaded = std::make_unique<DeviceSettings>();
        if (ReadDefaultSetting(*loaded)) {
            if (ResetOutOfRangeFields(*loaded)) notices.push_back(str_profile_reset);
            settings_ = *loaded;
            storedBytes_.reset();
            return 1;
        }
    }

    std::vector<std::uint8_t> bytes;
    // One byte more than a profile, to tell a longer file from a whole one.
    FileStatus status = files_.Read(file, kProfileFileSize + 1, bytes);
    if (status == FileStatus::Ok) {
        // Decoded apart from the settings being edited: a file that turns out
        // invalid must not replace them, or the next Apply would save another
        // file's bytes as the current profile.
        auto loaded = std::make_unique<DeviceSettings>();
        std::uint8_t trailing = 0;
        DecodeProfileFile(bytes, *loaded, trailing);
        if (!IsProfileFileLength(bytes.size()) || loaded->magic != kSettingsMagic) {
            notices.push_back(FormatMessageTemplate(str_msg3, file));
            return -1;
        }
        if (ResetOutOfRangeFields(*loaded)) {
            // Values the mouse cannot take never reach it; the user's file as
            // it was is kept beside it (KeepDamagedCopy) before the corrected
            // one replaces it, and stays as it is when no copy can be kept.
            if (KeepDamagedCopy(file, bytes)) {
                std::vector<std::uint8_t> corrected = EncodeProfileFile(*loaded, trailing);
                if (files_.WriteWhole(file, corrected) == FileStatus::Ok) bytes = std::move(corrected);
            }
            notices.push_back(str_profile_reset);
        }
        settings_ = *loaded;
        trailingByte_ = trailing;
        storedBytes_ = std::move(bytes);
        return 1;
    }
    if (status == FileStatus::NotFound && createIfMissing) created = CreateDefaultProfileFile(file, name) == 1;
    return 0;
}

int CProfileStore::RecreateProfileFile(std::u16string_view path, std::u16string_view name, bool damaged) {
    if (damaged) {
        // The user's only copy of that profile: kept beside it, and left in
        // place when no copy can be kept.
        std::u16string file(path);
        std::vector<std::uint8_t> bytes;
        if (files_.Read(file, kDamagedCopyLimit, bytes) != FileStatus::Ok || !KeepDamagedCopy(file, bytes)) return 0;
    }
    return CreateDefaultProfileFile(path, name);
}

bool CProfileStore::KeepDamagedCopy(const std::u16string& file, const std::vector<std::uint8_t>& bytes) {
    for (int n = 0; n < kDamagedCopies; ++n) {
        std::u16string copy = file + u".bad";
        if (n > 0) {
            std::string number = std::to_string(n);
            copy += u'.';
            copy.append(number.begin(), number.end());
        }
        // Only a name that is surely free is taken: one that cannot be read
        // may hold an earlier copy.
        std::vector<std::uint8_t> existing;
        FileStatus status = files_.Read(copy, 0, existing);
        if (status == FileStatus::Ok) continue;
        return status == FileStatus::NotFound && files_.WriteWhole(copy, bytes) == FileStatus::Ok;
    }
    return false;
}

void CProfileStore::UseDefaults(std::u16string_view name) {
    ResetToDefaults(settings_);
    SetTextField(settings_.profileName, name);
    trailingByte_ = 0;
}

int CProfileStore::CreateDefaultProfileFile(std::u16string_view path, std::u16string_view name) {
    files_.CreateFolder(programFolder_ + u"Profile");  // errors are ignored
    auto defaults = std::make_unique<DeviceSettings>();
    ResetToDefaults(*defaults);
    SetTextField(defaults->profileName, name);
    std::vector<std::uint8_t> bytes = EncodeProfileFile(*defaults, 0);
    if (files_.WriteWhole(std::u16string(path), bytes) != FileStatus::Ok) return 0;
    settings_ = *defaults;
    trailingByte_ = 0;
    storedBytes_ = std::move(bytes);
    return 1;
}

void CProfileStore::SaveProfileFile(ProfileNotices& notices) {
    if (current_ < 0) return;
    const ProfileEntry& entry = config_.profiles[current_];
    std::u16string path = GetTextField(entry.profileFile);
    FileStatus status = files_.OpenExisting(path);
    if (status == FileStatus::Ok) {
        std::vector<std::uint8_t> bytes = EncodeProfileFile(settings_, trailingByte_);
        status = files_.WriteWhole(path, bytes);
        if (status == FileStatus::Ok) storedBytes_ = std::move(bytes);
        if (status != FileStatus::AccessDenied) return;  // saved, or nothing can be done
    }
    if (status == FileStatus::NotFound) {
        notices.push_back(FormatMessageTemplate(str_msg2, path));
    } else if (status == FileStatus::AccessDenied) {
        if (GetTextField(entry.profileName) != str_profile1) return;
        CScopedRegKey key(registry_);
        if (registry_.OpenKey(kSettingsKey, kSettingsKeyAccess, key.Out()) != kRegOk) {
            notices.push_back(str_msg5);
        } else if (registry_.SetValue(key.Get(), kDefaultSetting, kRegBinary,
                                      reinterpret_cast<const std::uint8_t*>(&settings_), sizeof settings_) != kRegOk) {
            notices.push_back(str_msg5);
        } else {
            profileOneInRegistry_ = true;
            storedBytes_.reset();
        }
    }
}

std::optional<ProfileChange> CProfileStore::SwitchProfile(int index, bool writeToDevice, ProfileNotices& notices) {
    if (index < 0 || index >= kProfileCount) return std::nullopt;
    ProfileEntry& entry = config_.profiles[index];
    bool created = false;
    int result =
        LoadProfileFile(GetTextField(entry.profileFile), true, GetTextField(entry.profileName), created, notices);
    // A profile used for the first time has just been created with defaults:
    // it is switched to like any other, so that the defaults never land in
    // the profile that was current before.
    if (result != 1 && !created) return std::nullopt;
    current_ = index;
    // Every profile as stored now, the one switched to included: another
    // program may have changed them since the table was read.
    auto stored = std::make_unique<ConfigInfo>();
    if (ReadStoredTable(*stored))
        for (int i = 0; i < kProfileCount; ++i) CopyProfileFields(stored->profiles[i], config_.profiles[i]);
    RememberStoredEntry();
    for (int i = 0; i < kProfileCount; ++i) config_.profiles[i].active = 0;
    entry.active = 1;
    ProfileChange change = Selection();
    change.autoSwitchBox = entry.autoSwitch != 0;
    change.writeToDevice = writeToDevice;
    change.refreshControls = true;
    return change;
}

long QueryConfigInfo(IRegistry& registry, RegKey key, std::uint32_t& type, std::vector<std::uint8_t>& bytes) {
    std::uint32_t size = 0;
    long result = registry.QueryValue(key, kConfigInfoValue, type, nullptr, size);
    bytes.assign(size, 0);
    if (result == kRegOk && size) result = registry.QueryValue(key, kConfigInfoValue, type, bytes.data(), size);
    if (result == kRegOk) bytes.resize(size);
    return result;
}
