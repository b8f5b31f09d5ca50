#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include "ProfileStoreFixture.h"
#include "TestText.h"
#include "localization/TextTable.h"

namespace {

TEST_F(ProfileStoreTest, PathsAreBesideTheProgram) {
    EXPECT_EQ(Path(0), u"C:\\Q7T\\Profile\\Profile1.cfg");
    EXPECT_EQ(Path(4), u"C:\\Q7T\\Profile\\Profile5.cfg");
}

TEST_F(ProfileStoreTest, FirstStartCreatesProfileOneOnly) {
    ProfileChange shown = StartUp();
    EXPECT_EQ(Value(u"FirstRun"), (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(Value(u"ConfigInfo"), std::vector<std::uint8_t>(8000, 0));
    ASSERT_EQ(files.files.size(), 1u);
    ASSERT_TRUE(files.files.count(Path(0)));
    EXPECT_TRUE(files.folders.count(u"C:\\Q7T\\Profile"));

    auto defaults = std::make_unique<DeviceSettings>();
    ResetToDefaults(*defaults);
    SetTextField(defaults->profileName, u"Profile 1");
    EXPECT_EQ(files.files[Path(0)], EncodeProfileFile(*defaults, 0));
    EXPECT_EQ(std::memcmp(&*settings, &*defaults, sizeof *defaults), 0);

    EXPECT_EQ(store.CurrentProfile(), 0);
    for (int i = 0; i < kProfileCount; ++i) {
        const ProfileEntry& e = config->profiles[i];
        EXPECT_EQ(e.magic.get(), kProfileEntryMagic);
        EXPECT_EQ(e.active.get(), i == 0 ? 1u : 0u);
        EXPECT_EQ(GetTextField(e.profileFile), Path(i));
        EXPECT_EQ(GetTextField(e.profileName), u"Profile " + std::u16string(1, char16_t(u'1' + i)));
    }
    EXPECT_EQ(shown.selectors, (std::array<bool, 5>{true, false, false, false, false}));
    EXPECT_EQ(shown.current, 0);
    EXPECT_TRUE(notices.empty());
    for (const auto& a : registry.accesses) EXPECT_EQ(a.access, kSettingsKeyAccess) << Narrow(a.path);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

TEST_F(ProfileStoreTest, FirstRunValueIsWrittenOnlyWhenMissingOrNotBinary) {
    struct Case {
        const char* what;
        std::uint32_t type;
        std::vector<std::uint8_t> stored, expected;
    } cases[] = {
        {"binary value is kept", kRegBinary, {2, 0, 0, 0}, {2, 0, 0, 0}},
        {"short string is rewritten as binary", kRegSz, {'a', 0}, {'a', 0}},
        {"long string: only the 4-byte buffer is written", kRegSz, {'a', 0, 'b', 0, 'c', 0, 0, 0}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMemoryRegistry fresh;
        fresh.PutValue(kSettingsKey, u"FirstRun", c.type, c.stored);
        CProfileStore s(*settings, *config, fresh, files, u"C:\\Q7T\\");
        s.EnsureFirstRunValue();
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
        ASSERT_TRUE(fresh.GetValue(kSettingsKey, u"FirstRun", type, data));
        EXPECT_EQ(type, kRegBinary);
        EXPECT_EQ(data, c.expected);
    }
    registry.deniedKeys.insert(kSettingsKey);
    store.EnsureFirstRunValue();  // neither open nor create: nothing happens
    EXPECT_FALSE(registry.HasKey(kSettingsKey));
}

TEST_F(ProfileStoreTest, StoredTableSelectsTheActiveProfileAndShowsItsProgram) {
    config->profiles[2].magic = kProfileEntryMagic;
    config->profiles[2].active = 1;
    config->profiles[2].autoSwitch = 1;
    SetTextField(config->profiles[2].programName, u"game.exe");
    SetTextField(config->profiles[2].profileFile, u"D:\\elsewhere\\old.cfg");  // recomputed at start
    StoreConfig();
    files.files[Path(2)] = ProfileBytes(1500, u"Profile 3", 0x5A);

    ProfileChange shown = StartUp();
    EXPECT_EQ(store.CurrentProfile(), 2);
    EXPECT_EQ(settings->dpiLevels[0].get(), 1500u);
    EXPECT_EQ(store.TrailingByte(), 0x5A);
    EXPECT_EQ(shown.autoSwitchBox, std::optional<bool>(true));
    ASSERT_TRUE(shown.programButton);
    EXPECT_TRUE(shown.programButton->shown);
    EXPECT_EQ(shown.programButton->programName, u"game.exe");
    EXPECT_EQ(shown.selectors, (std::array<bool, 5>{false, false, true, false, false}));
    EXPECT_EQ(shown.current, 2);
    EXPECT_EQ(GetTextField(config->profiles[2].profileFile), Path(2));
    EXPECT_EQ(files.files.size(), 1u);  // nothing created
}

TEST_F(ProfileStoreTest, InvalidActiveProfileIsRecreatedAndTheNextActiveOneWins) {
    for (int i : {0, 1, 3}) {
        config->profiles[i].magic = kProfileEntryMagic;
        config->profiles[i].active = 1;
    }
    StoreConfig();
    files.files[Path(0)] = {};  // 0 bytes: all zero, wrong magic
    files.files[Path(1)] = ProfileBytes(250, u"Profile 2");
    files.files[Path(3)] = ProfileBytes(3000, u"Profile 4");

    ProfileChange shown = StartUp();
    EXPECT_EQ(notices, (std::vector<std::u16string>{u"Invalid: C:\\Q7T\\Profile\\Profile1.cfg"}));
    EXPECT_EQ(store.CurrentProfile(), 1);
    EXPECT_EQ(settings->dpiLevels[0].get(), 250u);
    EXPECT_EQ(config->profiles[0].active.get(), 0u);
    EXPECT_EQ(files.files[Path(0)].size(), kProfileFileSize);  // overwritten with defaults
    EXPECT_EQ(ReadLE32(files.files[Path(0)].data()), kSettingsMagic);
    // Every entry still marked active stays so until the next switch.
    EXPECT_EQ(shown.selectors, (std::array<bool, 5>{false, true, false, true, false}));
    EXPECT_EQ(shown.current, 1);
}

TEST_F(ProfileStoreTest, RegistryUnavailableAtStart) {
    registry.deniedKeys.insert(kSettingsKey);
    StartUp();
    EXPECT_EQ(store.CurrentProfile(), 0);
    EXPECT_EQ(config->profiles[0].active.get(), 1u);
    for (int i = 0; i < kProfileCount; ++i) {
        EXPECT_EQ(config->profiles[i].magic.get(), kProfileEntryMagic);
        EXPECT_EQ(config->profiles[i].autoSwitch.get(), 0u);
    }
    EXPECT_TRUE(files.files.count(Path(0)));
}

TEST_F(ProfileStoreTest, ConfigInfoOfAnotherTypeIsReplacedWithZeros) {
    registry.PutValue(kSettingsKey, u"ConfigInfo", kRegSz, std::vector<std::uint8_t>(100, 0x41));
    StartUp();
    EXPECT_EQ(Value(u"ConfigInfo"), std::vector<std::uint8_t>(8000, 0));
    EXPECT_EQ(config->profiles[0].autoSwitch.get(), 0u);
}

TEST_F(ProfileStoreTest, SaveConfigInfoStoresTheTableOrSaysWhyNot) {
    config->profiles[2].active = 1;
    EXPECT_FALSE(store.SaveConfigInfo());  // no settings key yet: nothing is created
    EXPECT_FALSE(registry.HasKey(kSettingsKey));

    registry.PutValue(kSettingsKey, u"FirstRun", kRegBinary, {1, 0, 0, 0});
    registry.denySetValue = true;
    EXPECT_FALSE(store.SaveConfigInfo());
    EXPECT_TRUE(Value(u"ConfigInfo").empty());

    registry.denySetValue = false;
    EXPECT_TRUE(store.SaveConfigInfo());
    std::vector<std::uint8_t> stored = Value(u"ConfigInfo");
    ASSERT_EQ(stored.size(), sizeof(ConfigInfo));
    EXPECT_EQ(std::memcmp(stored.data(), &*config, sizeof(ConfigInfo)), 0);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

TEST_F(ProfileStoreTest, ShortFileLoadsWithTrailingZeroAndIsSavedWhole) {
    std::vector<std::uint8_t> bytes = ProfileBytes(1000, u"Profile 1", 0x77);
    bytes.resize(sizeof(DeviceSettings));
    files.files[Path(0)] = bytes;
    StartUp();
    EXPECT_EQ(store.TrailingByte(), 0);
    store.SaveProfileFile(notices);
    ASSERT_EQ(files.files[Path(0)].size(), kProfileFileSize);
    EXPECT_EQ(files.files[Path(0)].back(), 0);
}

TEST_F(ProfileStoreTest, TrailingByteTravelsFromLoadToSave) {
    files.files[Path(0)] = ProfileBytes(1000, u"Profile 1", 0xA5);
    StartUp();
    settings->dpiLevels[0] = 2500;
    store.SaveProfileFile(notices);
    EXPECT_EQ(files.files[Path(0)], EncodeProfileFile(*settings, 0xA5));
}

TEST_F(ProfileStoreTest, FailedSwitchLeavesTheEditedSettingsAlone) {
    files.files[Path(0)] = ProfileBytes(1000, u"Profile 1");
    std::vector<std::uint8_t> invalid = ProfileBytes(250, u"Other");
    invalid[0] ^= 0xFF;  // wrong magic
    files.files[Path(1)] = invalid;
    StartUp();
    settings->dpiLevels[0] = 3000;  // an edit not yet applied
    auto before = std::make_unique<DeviceSettings>(*settings);

    std::optional<ProfileChange> change = store.SwitchProfile(1, false, notices);
    EXPECT_EQ(change, std::nullopt) << "nothing to show or refresh";
    EXPECT_EQ(notices, (std::vector<std::u16string>{u"Invalid: C:\\Q7T\\Profile\\Profile2.cfg"}));
    EXPECT_EQ(std::memcmp(&*settings, &*before, sizeof *before), 0);
    EXPECT_EQ(store.CurrentProfile(), 0);
    EXPECT_EQ(config->profiles[1].active.get(), 0u);

    // The next save writes the edited settings, not the other file's bytes.
    store.SaveProfileFile(notices);
    EXPECT_EQ(files.files[Path(0)], EncodeProfileFile(*before, 0));
    EXPECT_EQ(files.files[Path(1)], invalid);
}

TEST_F(ProfileStoreTest, FirstSelectionOfAnUnusedProfileCreatesItAndSwitches) {
    files.files[Path(0)] = ProfileBytes(1000, u"Profile 1");
    StartUp();
    std::vector<std::uint8_t> profileOne = files.files[Path(0)];

    std::optional<ProfileChange> change = store.SwitchProfile(2, false, notices);
    ASSERT_TRUE(change);
    EXPECT_EQ(store.CurrentProfile(), 2);
    ASSERT_TRUE(files.files.count(Path(2)));
    EXPECT_EQ(GetTextField(settings->profileName), u"Profile 3");
    EXPECT_EQ(settings->dpiLevels[0].get(), 500u);
    EXPECT_EQ(config->profiles[0].active.get(), 0u);
    EXPECT_EQ(config->profiles[2].active.get(), 1u);
    EXPECT_EQ(change->selectors, (std::array<bool, 5>{false, false, true, false, false}));
    EXPECT_TRUE(change->refreshControls);

    // Applying now saves into the new profile; profile 1 keeps its own settings.
    settings->dpiLevels[0] = 250;
    store.SaveProfileFile(notices);
    EXPECT_EQ(files.files[Path(0)], profileOne);
    EXPECT_EQ(ReadLE32(files.files[Path(2)].data() + 22012), 250u);
}

TEST_F(ProfileStoreTest, SwitchFollowsTheEntryAndWritesWhenAsked) {
    files.files[Path(0)] = ProfileBytes(1000, u"Profile 1");
    files.files[Path(3)] = ProfileBytes(2000, u"Profile 4");
    StartUp();
    config->profiles[3].autoSwitch = 1;
    ASSERT_TRUE(store.SaveConfigInfo());
    std::optional<ProfileChange> change = store.SwitchProfile(3, true, notices);
    ASSERT_TRUE(change);
    EXPECT_EQ(store.CurrentProfile(), 3);
    EXPECT_EQ(settings->dpiLevels[0].get(), 2000u);
    EXPECT_EQ(change->autoSwitchBox, std::optional<bool>(true));
    EXPECT_TRUE(change->writeToDevice);
    EXPECT_TRUE(change->refreshControls);
    EXPECT_EQ(change->current, 3);

    change = store.SwitchProfile(0, false, notices);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->autoSwitchBox, std::optional<bool>(false));
    EXPECT_FALSE(change->writeToDevice);
}

// What a load at start-up or a switch returns is all the main window is told
// of it. The store under test works on its own registry and files, with a
// table in which entry i names the program "app<i>.exe".
class ProfileChangeTest : public ProfileStoreTest {
protected:
    using Button = ProfileChange::ProgramButton;
    enum class File { Missing, Valid, Damaged, Unwritable };

    // Start-up: the box and the program button only when set.
    static ProfileChange AtStart(int current, std::initializer_list<int> marked, std::optional<bool> box,
                                 std::optional<Button> button) {
        ProfileChange c;
        c.current = current;
        c.selectors = Marks(marked);
        c.autoSwitchBox = box;
        c.programButton = button;
        return c;
    }
    // A switch: only its selector marked, the program button left to the
    // refresh that always follows, the write when asked.
    static ProfileChange Switched(int current, bool box, bool write) {
        ProfileChange c;
        c.current = current;
        c.selectors = Marks({current});
        c.autoSwitchBox = box;
        c.writeToDevice = write;
        c.refreshControls = true;
        return c;
    }
    static std::array<bool, kProfileCount> Marks(std::initializer_list<int> marked) {
        std::array<bool, kProfileCount> m{};
        for (int i : marked) m[std::size_t(i)] = true;
        return m;
    }

    void Prepare(const std::vector<int>& active, int autoSwitching) {
        std::memset(&*config, 0, sizeof *config);
        for (int i = 0; i < kProfileCount; ++i) {
            config->profiles[i].magic = kProfileEntryMagic;
            SetTextField(config->profiles[i].programName, u"app" + std::u16string(1, char16_t(u'0' + i)) + u".exe");
        }
        for (int i : active) config->profiles[i].active = 1;
        if (autoSwitching >= 0) config->profiles[autoSwitching].autoSwitch = 1;
        const auto* table = reinterpret_cast<const std::uint8_t*>(&*config);
        reg.PutValue(kSettingsKey, u"ConfigInfo", kRegBinary, std::vector<std::uint8_t>(table, table + sizeof *config));
    }
    void PutFile(int entry, File file) {
        if (file == File::Valid) disk.files[Path(entry)] = ProfileBytes(1000, u"Valid");
        if (file == File::Damaged) disk.files[Path(entry)] = std::vector<std::uint8_t>(kProfileFileSize, 0x33);
        if (file == File::Unwritable) disk.readOnly.insert(Path(entry));
    }

    CMemoryRegistry reg;
    CMemoryProfileFiles disk;
    CProfileStore own{*settings, *config, reg, disk, u"C:\\Q7T\\"};
};

// Start-up sets the box and the program button from the first active profile
// that loads, and leaves them as they were when it falls back to profile 1;
// the entries still marked active stay marked.
TEST_F(ProfileChangeTest, StartUpReturnsTheCurrentProfileWithItsBoxAndProgram) {
    constexpr std::nullopt_t kAsItWas = std::nullopt;
    struct Case {
        const char* what;
        std::vector<int> active;
        int autoSwitching;  // -1: none
        std::vector<int> valid, damaged;  // profile files; the others are missing
        ProfileChange expected;
    } cases[] = {
        {"auto-switching", {2}, 2, {2}, {}, AtStart(2, {2}, true, Button{true, u"app2.exe"})},
        {"not auto-switching", {1}, -1, {1}, {}, AtStart(1, {1}, false, Button{false, u"app1.exe"})},
        {"a damaged one gives way", {0, 3, 4}, 3, {3, 4}, {0}, AtStart(3, {3, 4}, true, Button{true, u"app3.exe"})},
        {"none loads: profile 1", {2}, 2, {}, {2}, AtStart(0, {0}, kAsItWas, kAsItWas)},
        {"none active: profile 1", {}, -1, {0}, {}, AtStart(0, {0}, kAsItWas, kAsItWas)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reg = CMemoryRegistry();
        disk = CMemoryProfileFiles();
        Prepare(c.active, c.autoSwitching);
        for (int i : c.valid) PutFile(i, File::Valid);
        for (int i : c.damaged) PutFile(i, File::Damaged);
        own.EnsureFirstRunValue();
        EXPECT_EQ(own.LoadConfigInfo(notices), c.expected);
        EXPECT_EQ(own.CurrentProfile(), c.expected.current);
    }
}

TEST_F(ProfileChangeTest, SwitchesReturnWhatTheWindowShowsAndWrites) {
    // Every switch starts from profile 1, current, with profile 3 still marked active.
    struct Case {
        const char* what;
        int entry;
        bool autoSwitch;
        File file;
        bool write;
        std::optional<ProfileChange> expected;
    } cases[] = {
        {"asked to write, auto-switching", 3, true, File::Valid, true, Switched(3, true, true)},
        {"not asked to write", 1, false, File::Valid, false, Switched(1, false, false)},
        {"the current one again", 0, true, File::Valid, false, Switched(0, true, false)},
        {"first use: created with defaults", 2, false, File::Missing, true, Switched(2, false, true)},
        {"a damaged file: nothing", 4, true, File::Damaged, true, std::nullopt},
        {"missing and cannot be created: nothing", 4, true, File::Unwritable, true, std::nullopt},
        {"past the table: nothing", kProfileCount, false, File::Valid, true, std::nullopt},
        {"before the table: nothing", -1, false, File::Valid, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reg = CMemoryRegistry();
        disk = CMemoryProfileFiles();
        bool inTable = c.entry >= 0 && c.entry < kProfileCount;
        Prepare({0, 2}, inTable && c.autoSwitch ? c.entry : -1);
        PutFile(0, File::Valid);
        if (inTable && c.entry != 0) PutFile(c.entry, c.file);
        own.EnsureFirstRunValue();
        ASSERT_EQ(own.LoadConfigInfo(notices).selectors, Marks({0, 2}));
        EXPECT_EQ(own.SwitchProfile(c.entry, c.write, notices), c.expected);
        EXPECT_EQ(own.CurrentProfile(), c.expected ? c.expected->current : 0);
    }
}

TEST_F(ProfileStoreTest, SaveOutcomes) {
    files.files[Path(0)] = ProfileBytes(1000, u"Profile 1");
    files.files[Path(1)] = ProfileBytes(1000, u"Profile 2");
    StartUp();
    std::vector<std::uint8_t> original = files.files[Path(0)];
    settings->dpiLevels[0] = 250;

    // A write that fails half-way (full disk, crash) leaves the old file.
    files.failWrites = true;
    store.SaveProfileFile(notices);
    EXPECT_EQ(files.files[Path(0)], original);
    EXPECT_TRUE(notices.empty());
    files.failWrites = false;

    // Missing file: message with the path, nothing created.
    files.files.erase(Path(0));
    store.SaveProfileFile(notices);
    EXPECT_EQ(notices, (std::vector<std::u16string>{u"Missing: C:\\Q7T\\Profile\\Profile1.cfg"}));
    EXPECT_FALSE(files.files.count(Path(0)));

    // Any other reason: nothing.
    notices.clear();
    files.openFaults[Path(0)] = FileStatus::Failed;
    store.SaveProfileFile(notices);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(Value(u"DefaultSetting").empty());

    // Access denied for profiles 2..5: nothing.
    store.SwitchProfile(1, false, notices);
    files.openFaults[Path(1)] = FileStatus::AccessDenied;
    store.SaveProfileFile(notices);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(Value(u"DefaultSetting").empty());
}

TEST_F(ProfileStoreTest, DeniedProfileOneGoesToTheRegistryForTheRestOfTheRun) {
    files.files[Path(0)] = ProfileBytes(1000, u"Profile 1");
    StartUp();
    settings->dpiLevels[0] = 1250;
    auto saved = std::make_unique<DeviceSettings>(*settings);
    files.openFaults[Path(0)] = FileStatus::AccessDenied;
    store.SaveProfileFile(notices);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(store.ProfileOneInRegistry());
    std::vector<std::uint8_t> value = Value(u"DefaultSetting");
    ASSERT_EQ(value.size(), sizeof(DeviceSettings));
    EXPECT_EQ(std::memcmp(value.data(), &*saved, sizeof *saved), 0);

    // Profile 1 now loads from the registry; the substring test is case-sensitive.
    settings->dpiLevels[0] = 500;
    EXPECT_EQ(store.LoadProfileFile(Path(0), false, u"Profile 1", notices), 1);
    EXPECT_EQ(settings->dpiLevels[0].get(), 1250u);
    files.files[u"C:\\Q7T\\Profile\\profile1.cfg"] = ProfileBytes(3000, u"lower");
    EXPECT_EQ(store.LoadProfileFile(u"C:\\Q7T\\Profile\\profile1.cfg", false, u"x", notices), 1);
    EXPECT_EQ(settings->dpiLevels[0].get(), 3000u);
    EXPECT_EQ(store.LoadProfileFile(u"", true, u"x", notices), 0);
}

TEST_F(ProfileStoreTest, DeniedProfileOneWithTheRegistryFailingToo) {
    files.files[Path(0)] = ProfileBytes(1000, u"Profile 1");
    StartUp();
    files.openFaults[Path(0)] = FileStatus::AccessDenied;
    registry.denySetValue = true;
    store.SaveProfileFile(notices);
    EXPECT_EQ(notices, (std::vector<std::u16string>{u"Cannot save"}));
    EXPECT_FALSE(store.ProfileOneInRegistry());

    registry.denySetValue = false;
    registry.deniedKeys.insert(kSettingsKey);
    store.SaveProfileFile(notices);
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(ProfileStoreTest, MissingFileWithoutCreateLeavesSettings) {
    StartUp();
    settings->dpiLevels[0] = 3000;
    EXPECT_EQ(store.LoadProfileFile(Path(4), false, u"Profile 5", notices), 0);
    EXPECT_FALSE(files.files.count(Path(4)));
    EXPECT_EQ(settings->dpiLevels[0].get(), 3000u);
    EXPECT_EQ(store.LoadProfileFile(Path(4), true, u"Profile 5", notices), 0);  // created, but not loaded
    EXPECT_TRUE(files.files.count(Path(4)));
    // A file that cannot be created: 0, settings untouched.
    settings->dpiLevels[0] = 3000;
    files.openFaults[Path(3)] = FileStatus::AccessDenied;
    EXPECT_EQ(store.CreateDefaultProfileFile(Path(3), u"Profile 4"), 0);
    EXPECT_EQ(settings->dpiLevels[0].get(), 3000u);
}

}  // namespace
