// The five profiles: each one's settings in Profile\Profile1.cfg ..
// Profile5.cfg beside the program, the profile table in the registry value
// "ConfigInfo" under HKEY_LOCAL_MACHINE\Software\VELDA\Q7TMouse, and the
// fallback that keeps profile 1 in "DefaultSetting" when its file cannot be
// written. The main window owns one store; its controller shows what the
// store's loads, switches and saves return, the messages included: the store
// itself shows nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/SettingsRecords.h"
#include "platform/ProfileFiles.h"
#include "platform/Registry.h"

constexpr char16_t kSettingsKey[] = u"Software\\VELDA\\Q7TMouse";
constexpr std::size_t kProfileFileSize = sizeof(DeviceSettings) + 1;  // the record and the trailing byte
static_assert(kProfileFileSize == 22589);

// What the store has to tell the user after a load, a switch or a save: the
// texts of the "Info" messages, in the order they arose. The main window's
// controller shows them.
using ProfileNotices = std::vector<std::u16string>;

// What loading or switching profiles leaves the main window to show and do.
// The store calls no window: the main window's controller acts on this.
struct ProfileChange {
    // The program button: shown only for an auto-switching profile, with its program name.
    struct ProgramButton {
        bool shown = false;
        std::u16string programName;
        bool operator==(const ProgramButton&) const = default;
    };

    // The current profile's entry, also the one remembered as selected.
    int current = -1;
    // The profile selector buttons to mark: every entry the table marks active.
    std::array<bool, kProfileCount> selectors{};
    // The auto-switch box's state, when it is to be set.
    std::optional<bool> autoSwitchBox;
    // The program button, when it is to be set.
    std::optional<ProgramButton> programButton;
    // The settings now edited go to the mouse, without progress.
    bool writeToDevice = false;
    // The window and its pages show the settings now edited.
    bool refreshControls = false;

    bool operator==(const ProfileChange&) const = default;
};

class CProfileStore {
public:
    // `programFolder` ends with a backslash.
    CProfileStore(DeviceSettings& settings, ConfigInfo& config, IRegistry& registry, IProfileFiles& files,
                  std::u16string programFolder);

    void EnsureFirstRunValue();
    // The profile table, then the first active profile that loads (or
    // profile 1) as the current one. The auto-switch box and the program
    // button are set only when an active profile loaded. What the user must
    // hear of (a damaged or corrected profile) is added to `notices`, here
    // and in the operations below.
    ProfileChange LoadConfigInfo(ProfileNotices& notices);
    // Stores the profile table in the registry value "ConfigInfo"; false when
    // the settings key cannot be opened or the value cannot be set.
    bool SaveConfigInfo();
    // Stores entry `index` of the table and which profile is active, and
    // nothing else: the other entries are written as they stand in the
    // registry now (another program, q7tctl, may have imported into them
    // since the table was read), and the table in memory takes them. Without
    // a stored table to read, the whole table is stored. False as
    // SaveConfigInfo, or when `index` is outside the table.
    bool SaveConfigEntry(int index);
    // The entries other than the current one as they stand in the registry
    // now (their auto-switch flag, program and macros); nothing when the
    // table cannot be read.
    void TakeStoredEntries();
    // Whether the current profile's file or its entry in the stored table
    // is no longer what the program loaded or last saved: another program
    // changed it. False when it cannot be told (a profile kept in
    // "DefaultSetting", a table that cannot be read).
    bool StoredProfileChanged();
    // The current profile as stored now: its file loaded again and its
    // entry's auto-switch flag, program and macros taken from the stored
    // table. False (nothing changed) when the file cannot be loaded.
    bool ReloadCurrentProfile(ProfileNotices& notices);
    // 1 loaded, 0 not loaded, -1 present but invalid (wrong length or
    // magic). The settings being edited change only when it returns 1 (or
    // when a missing file was created with defaults). An empty path counts
    // as none.
    int LoadProfileFile(std::u16string_view path, bool createIfMissing, std::u16string_view name,
                        ProfileNotices& notices);
    int CreateDefaultProfileFile(std::u16string_view path, std::u16string_view name);
    // The current profile's file; profile 1 goes to "DefaultSetting" when its
    // file cannot be written. A file gone or a registry that refuses is told.
    void SaveProfileFile(ProfileNotices& notices);
    // Profile `entryIndex` becomes the current one, loaded or first created
    // with defaults, and the only one active; `writeToDevice` asks for it to
    // go to the mouse. Nothing when the index is outside the table or the
    // profile could neither be loaded nor created: the settings being edited
    // and the current profile stay.
    std::optional<ProfileChange> SwitchProfile(int entryIndex, bool writeToDevice, ProfileNotices& notices);

    // With its trailing backslash.
    const std::u16string& ProgramFolder() const { return programFolder_; }
    // Program folder, "Profile\", "Profile<n>.cfg".
    std::u16string ProfilePath(int entryIndex) const;

    DeviceSettings& Settings() { return settings_; }
    ConfigInfo& Config() { return config_; }
    // Index of the current profile's entry, -1 before one was selected.
    int CurrentProfile() const { return current_; }
    // Profile `index` as current, its settings put in place by the caller:
    // nothing is known of what its file held.
    void SetCurrentProfile(int index) {
        current_ = index;
        storedBytes_.reset();
        RememberStoredEntry();
    }
    std::uint8_t TrailingByte() const { return trailingByte_; }
    bool ProfileOneInRegistry() const { return profileOneInRegistry_; }

private:
    int LoadProfileFile(std::u16string_view path, bool createIfMissing, std::u16string_view name, bool& created,
                        ProfileNotices& notices);
    // The selectors and the current entry as the table now stands.
    ProfileChange Selection() const;
    // "ConfigInfo" into the table (its first 8000 bytes, the rest zero);
    // false when it is missing, unreadable or of another type.
    bool ReadConfigInfo(RegKey key);
    // The stored "ConfigInfo" into `table`, as ReadConfigInfo reads it,
    // without keeping another type's value; false when there is none.
    bool ReadStoredTable(ConfigInfo& table);
    // What the current profile's entry and file are now, as loaded or saved.
    void RememberStoredEntry();
    // `bytes`, a damaged profile as it was, kept beside `file` under the
    // first free name of "<file>.bad", "<file>.bad.1", "<file>.bad.2", ...:
    // an earlier copy is never replaced. False when none could be written.
    bool KeepDamagedCopy(const std::u16string& file, const std::vector<std::uint8_t>& bytes);
    // "DefaultSetting", when it holds a whole profile record.
    bool ReadDefaultSetting(DeviceSettings& loaded);
    // CreateDefaultProfileFile at start-up; a damaged file is first copied
    // beside itself. 0 when the file is left as it was.
    int RecreateProfileFile(std::u16string_view path, std::u16string_view name, bool damaged);
    // The settings being edited become the defaults named `name`.
    void UseDefaults(std::u16string_view name);

    DeviceSettings& settings_;
    ConfigInfo& config_;
    IRegistry& registry_;
    IProfileFiles& files_;
    std::u16string programFolder_;
    int current_ = -1;
    std::uint8_t trailingByte_ = 0;
    bool profileOneInRegistry_ = false;
    // The current profile's file as loaded or last saved (none when it came
    // from "DefaultSetting"), and its entry's fields as stored then.
    std::optional<std::vector<std::uint8_t>> storedBytes_;
    ProfileEntry storedEntry_{};
};

// The fields of a profile's entry that belong to the profile, not to the
// program's selection: its auto-switch flag, program and macros.
bool SameProfileFields(const ProfileEntry& a, const ProfileEntry& b);
void CopyProfileFields(const ProfileEntry& from, ProfileEntry& to);

// A profile file holds the record and the trailing byte; a file without the
// trailing byte is still whole. Any other length is not a profile: a file cut
// short would read as zeros where the user's settings were.
constexpr bool IsProfileFileLength(std::size_t length) {
    return length == kProfileFileSize || length == sizeof(DeviceSettings);
}

// Decodes a profile file's bytes (a short file leaves the rest zero).
void DecodeProfileFile(const std::vector<std::uint8_t>& bytes, DeviceSettings& settings, std::uint8_t& trailingByte);
std::vector<std::uint8_t> EncodeProfileFile(const DeviceSettings& settings, std::uint8_t trailingByte);
// Decodes the bytes of "ConfigInfo": a longer value holds the table in its
// first 8000 bytes, a short or empty one leaves the rest zero.
void DecodeConfigInfo(const std::vector<std::uint8_t>& bytes, ConfigInfo& config);

// The name of the profile table's value under the settings key.
constexpr char16_t kConfigInfoValue[] = u"ConfigInfo";
// The whole "ConfigInfo" value under the open settings key `key`, with its
// type: kRegOk, or the registry's error (kRegNotFound when there is none).
long QueryConfigInfo(IRegistry& registry, RegKey key, std::uint32_t& type, std::vector<std::uint8_t>& bytes);
