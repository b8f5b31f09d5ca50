// Damaged, missing or protected profile files and registry values: whatever
// they hold, the user's data is kept and the settings being edited are a
// valid profile.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ProfileStoreFixture.h"
#include "TestText.h"

namespace {

class ProfileRecoveryTest : public ProfileStoreTest {
protected:
    std::unique_ptr<DeviceSettings> Defaults(std::u16string_view name) {
        auto d = std::make_unique<DeviceSettings>();
        ResetToDefaults(*d);
        SetTextField(d->profileName, name);
        return d;
    }
    bool SettingsAre(const DeviceSettings& expected) {
        return std::memcmp(&*settings, &expected, sizeof expected) == 0;
    }
    std::vector<std::uint8_t> SettingsBytes(std::uint32_t dpi) {
        std::vector<std::uint8_t> bytes = ProfileBytes(dpi, u"Profile 1");
        bytes.resize(sizeof(DeviceSettings));
        return bytes;
    }
    std::vector<std::uint8_t> ConfigBytes() const {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&*config);
        return std::vector<std::uint8_t>(p, p + sizeof *config);
    }
};

TEST_F(ProfileRecoveryTest, ProfileThatCannotBeCreatedStartsFromTheDefaults) {
    struct Case {
        const char* what;
        bool folderIsAFile;
        bool fileDenied;
    } cases[] = {
        {"a file named Profile beside the program", true, false},
        {"a program folder the user cannot write", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&*settings, 0, sizeof *settings);
        CMemoryProfileFiles disk;
        if (c.folderIsAFile) {
            disk.requireFolders = true;
            disk.openFaults[u"C:\\Q7T\\Profile"] = FileStatus::Failed;
        }
        if (c.fileDenied) disk.openFaults[Path(0)] = FileStatus::AccessDenied;
        CProfileStore s(*settings, *config, registry, disk, u"C:\\Q7T\\");
        s.EnsureFirstRunValue();
        s.LoadConfigInfo(notices);
        EXPECT_TRUE(disk.files.empty());
        EXPECT_EQ(s.CurrentProfile(), 0);
        EXPECT_TRUE(SettingsAre(*Defaults(u"Profile 1")));
    }
}

TEST_F(ProfileRecoveryTest, OnlyAWholeProfileFileLoads) {
    struct Case {
        std::size_t length;
        int result;
    } cases[] = {
        {0, -1},
        {100, -1},
        {4096, -1},
        {sizeof(DeviceSettings) - 1, -1},
        {sizeof(DeviceSettings), 1},
        {kProfileFileSize, 1},
        {kProfileFileSize + 1, -1},
        {30000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<std::uint8_t> bytes = ProfileBytes(2500, u"Profile 2", 0x11);
        bytes.resize(c.length, 0x33);
        if (c.length >= 4) WriteLE32(bytes.data(), kSettingsMagic);
        files.files[Path(1)] = bytes;
        ResetToDefaults(*settings);
        notices.clear();

        EXPECT_EQ(store.LoadProfileFile(Path(1), false, u"Profile 2", notices), c.result);
        if (c.result == 1) {
            EXPECT_EQ(settings->dpiLevels[0].get(), 2500u);
            EXPECT_TRUE(notices.empty());
        } else {
            EXPECT_EQ(settings->dpiLevels[0].get(), Defaults(u"")->dpiLevels[0].get());  // untouched
            EXPECT_EQ(notices, (std::vector<std::u16string>{u"Invalid: " + Path(1)}));
        }
    }
}

TEST_F(ProfileRecoveryTest, DamagedProfileIsKeptBesideItBeforeItIsRecreated) {
    struct Case {
        const char* what;
        int entry;
        std::size_t length;
        std::uint32_t magic;
    } cases[] = {
        {"profile 1 cut to 100 bytes", 0, 100, kSettingsMagic},
        {"profile 3 with a wrong magic", 2, kProfileFileSize, 0x12345678},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.files.clear();
        notices.clear();
        std::memset(&*config, 0, sizeof *config);
        config->profiles[c.entry].magic = kProfileEntryMagic;
        config->profiles[c.entry].active = 1;
        StoreConfig();
        std::vector<std::uint8_t> damaged = ProfileBytes(1250, u"mine");
        damaged.resize(c.length);
        WriteLE32(damaged.data(), c.magic);
        std::u16string path = Path(c.entry);
        files.files[path] = damaged;
        files.files[path + u".bad"] = {1, 2, 3};  // an older copy stays

        StartUp();
        EXPECT_EQ(notices, (std::vector<std::u16string>{u"Invalid: " + path}));
        EXPECT_EQ(files.files[path + u".bad"], (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_EQ(files.files[path + u".bad.1"], damaged);
        ASSERT_EQ(files.files[path].size(), kProfileFileSize);
        EXPECT_EQ(ReadLE32(files.files[path].data()), kSettingsMagic);
    }
}

// A field the mouse or Windows cannot take: what the damaged file holds and
// what the settings hold once it is loaded.
struct OutOfRange {
    const char* what;
    void (*damage)(DeviceSettings&);
    void (*expect)(const DeviceSettings&);
};

const OutOfRange kOutOfRange[] = {
    {"no DPI level at all", [](DeviceSettings& s) { s.dpiLevels[0] = s.dpiLevels[1] = s.dpiLevels[2] = 0; },
     [](const DeviceSettings& s) {
         EXPECT_EQ(s.dpiLevels[0].get(), 500u);
         EXPECT_EQ(s.dpiLevels[1].get(), 1000u);
         EXPECT_EQ(s.dpiLevels[2].get(), 2000u);
     }},
    {"DPI levels 0 / 65535 / -1",
     [](DeviceSettings& s) { s.dpiLevels[0] = 0, s.dpiLevels[1] = 65535, s.dpiLevels[2] = 0xFFFFFFFF; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.dpiLevels[1].get(), 1000u); }},
    {"a DPI level the mouse does not know: the levels are one field",
     [](DeviceSettings& s) { s.dpiLevels[0] = 250, s.dpiLevels[1] = 3000, s.dpiLevels[2] = 2100; },
     [](const DeviceSettings& s) {
         EXPECT_EQ(s.dpiLevels[0].get(), 500u);
         EXPECT_EQ(s.dpiLevels[2].get(), 2000u);
     }},
    {"report rate 99", [](DeviceSettings& s) { s.reportRate = 99; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.reportRate.get(), 1u); }},
    {"report rate 0", [](DeviceSettings& s) { s.reportRate = 0; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.reportRate.get(), 1u); }},
    {"lift 0xFFFFFFFF", [](DeviceSettings& s) { s.liftHeight = 0xFFFFFFFF; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.liftHeight.get(), 128u); }},
    {"lift 115", [](DeviceSettings& s) { s.liftHeight = 115; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.liftHeight.get(), 128u); }},
    {"lift 144", [](DeviceSettings& s) { s.liftHeight = 144; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.liftHeight.get(), 128u); }},
    {"effect 99", [](DeviceSettings& s) { s.lightingEffect = 99; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.lightingEffect.get(), kEffectSpectrum); }},
    {"effect 0", [](DeviceSettings& s) { s.lightingEffect = 0; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.lightingEffect.get(), kEffectSpectrum); }},
    {"custom colour beyond 24 bits", [](DeviceSettings& s) { s.customColor = 0x01000000; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.customColor.get(), 0x0000FFu); }},
    {"preset colour beyond 24 bits", [](DeviceSettings& s) { s.presetColor = 0xFF00FF00; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.presetColor.get(), 0x0000FFu); }},
    {"brightness 11", [](DeviceSettings& s) { s.lightingBrightness = 11; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.lightingBrightness.get(), 5u); }},
    {"speed 0", [](DeviceSettings& s) { s.lightingSpeed = 0; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.lightingSpeed.get(), 3u); }},
    {"speed 6", [](DeviceSettings& s) { s.lightingSpeed = 6; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.lightingSpeed.get(), 3u); }},
    {"pointer speed 0", [](DeviceSettings& s) { s.pointerSpeed = 0; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.pointerSpeed.get(), 10u); }},
    {"pointer speed 21", [](DeviceSettings& s) { s.pointerSpeed = 21; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.pointerSpeed.get(), 10u); }},
    {"pointer precision 7", [](DeviceSettings& s) { s.pointerPrecision = 7; },
     [](const DeviceSettings& s) { EXPECT_EQ(s.pointerPrecision.get(), 0u); }},
};

// A valid profile with none of its values at their defaults, so a field
// reset wrongly shows.
std::unique_ptr<DeviceSettings> UnusualProfile() {
    auto s = std::make_unique<DeviceSettings>();
    ResetToDefaults(*s);
    SetTextField(s->profileName, u"mine");
    s->dpiLevels[0] = 250, s->dpiLevels[1] = 3000, s->dpiLevels[2] = 0;
    s->reportRate = 8;
    s->liftHeight = 143;
    s->customColor = 0x00123456;
    s->presetColor = 0x00FFFFFF;
    s->lightingEffect = kEffectBreathingAlways;
    s->lightingBrightness = 10;
    s->lightingSpeed = 5;
    s->pointerSpeed = 20;
    s->pointerPrecision = 1;
    return s;
}

TEST_F(ProfileRecoveryTest, ValuesInRangeAreKeptAsTheyAre) {
    auto unusual = UnusualProfile();
    auto held = std::make_unique<DeviceSettings>(*unusual);
    EXPECT_FALSE(ResetOutOfRangeFields(*held));
    EXPECT_EQ(std::memcmp(&*held, &*unusual, sizeof *held), 0);

    files.files[Path(0)] = EncodeProfileFile(*unusual, 0);
    StartUp();
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(SettingsAre(*unusual));
    EXPECT_EQ(files.files.count(Path(0) + u".bad"), 0u);
}

TEST_F(ProfileRecoveryTest, ValuesOutOfRangeTakeTheirDefaultsAndTheFileIsKeptAsBad) {
    for (const OutOfRange& c : kOutOfRange) {
        SCOPED_TRACE(c.what);
        files.files.clear();
        notices.clear();
        std::memset(&*config, 0, sizeof *config);
        auto damaged = UnusualProfile();
        c.damage(*damaged);
        std::vector<std::uint8_t> bytes = EncodeProfileFile(*damaged, 0x42);
        files.files[Path(0)] = bytes;

        StartUp();
        EXPECT_EQ(store.CurrentProfile(), 0);
        c.expect(*settings);
        // Every other field as the file held it.
        auto expected = std::make_unique<DeviceSettings>(*settings);
        c.damage(*expected);
        EXPECT_EQ(std::memcmp(&*expected, &*damaged, sizeof *expected), 0);
        EXPECT_FALSE(ResetOutOfRangeFields(*settings)) << "still out of range";
        EXPECT_EQ(notices, (std::vector<std::u16string>{u"Reset"}));
        EXPECT_EQ(files.files[Path(0) + u".bad"], bytes);
        EXPECT_EQ(files.files[Path(0)], EncodeProfileFile(*settings, 0x42));
    }
}

TEST_F(ProfileRecoveryTest, ProfileWithValuesOutOfRangeStaysWhenNoCopyCanBeKept) {
    auto damaged = UnusualProfile();
    damaged->liftHeight = 255;
    std::vector<std::uint8_t> bytes = EncodeProfileFile(*damaged, 0);
    files.files[Path(0)] = bytes;
    files.openFaults[Path(0) + u".bad"] = FileStatus::AccessDenied;
    StartUp();
    EXPECT_EQ(files.files[Path(0)], bytes);
    EXPECT_EQ(settings->liftHeight.get(), 128u);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ProfileRecoveryTest, DamagedProfileStaysWhenNoCopyCanBeKept) {
    std::vector<std::uint8_t> damaged(100, 0x5A);
    files.files[Path(0)] = damaged;
    files.openFaults[Path(0) + u".bad"] = FileStatus::AccessDenied;
    StartUp();
    EXPECT_EQ(files.files[Path(0)], damaged);
    EXPECT_EQ(store.CurrentProfile(), 0);
    EXPECT_TRUE(SettingsAre(*Defaults(u"Profile 1")));
}

TEST_F(ProfileRecoveryTest, ProtectedProfileOneIsReadFromDefaultSettingAtStart) {
    std::vector<std::uint8_t> random(100);
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = std::uint8_t(i * 37 + 11);
    std::vector<std::uint8_t> wrongMagic = SettingsBytes(2500);
    WriteLE32(wrongMagic.data(), 0);
    std::vector<std::uint8_t> tooLong = SettingsBytes(2500);
    tooLong.push_back(0);
    struct Case {
        const char* what;
        bool readOnly;
        std::uint32_t type;
        std::vector<std::uint8_t> value;
        bool fromRegistry;
    } cases[] = {
        {"read-only file, valid value", true, kRegBinary, SettingsBytes(2500), true},
        {"writable file: the file wins", false, kRegBinary, SettingsBytes(2500), false},
        {"100 random bytes", true, kRegBinary, random, false},
        {"wrong magic", true, kRegBinary, wrongMagic, false},
        {"one byte too long", true, kRegBinary, tooLong, false},
        {"another type", true, kRegSz, SettingsBytes(2500), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMemoryProfileFiles disk;
        disk.files[Path(0)] = ProfileBytes(1000, u"Profile 1");
        if (c.readOnly) disk.readOnly.insert(Path(0));
        CMemoryRegistry reg;
        reg.PutValue(kSettingsKey, u"DefaultSetting", c.type, c.value);
        CProfileStore s(*settings, *config, reg, disk, u"C:\\Q7T\\");
        s.EnsureFirstRunValue();
        s.LoadConfigInfo(notices);
        EXPECT_EQ(s.CurrentProfile(), 0);
        EXPECT_EQ(s.ProfileOneInRegistry(), c.fromRegistry);
        EXPECT_EQ(settings->dpiLevels[0].get(), c.fromRegistry ? 2500u : 1000u);
    }
}

TEST_F(ProfileRecoveryTest, ChangeToAProtectedProfileOneSurvivesARestart) {
    CMemoryProfileFiles disk;
    disk.files[Path(0)] = ProfileBytes(1000, u"Profile 1");
    disk.readOnly.insert(Path(0));
    {
        CProfileStore s(*settings, *config, registry, disk, u"C:\\Q7T\\");
        s.EnsureFirstRunValue();
        s.LoadConfigInfo(notices);
        settings->dpiLevels[0] = 3000;
        s.SaveProfileFile(notices);
        EXPECT_TRUE(notices.empty());
    }
    std::memset(&*settings, 0, sizeof *settings);
    CProfileStore restarted(*settings, *config, registry, disk, u"C:\\Q7T\\");
    restarted.EnsureFirstRunValue();
    restarted.LoadConfigInfo(notices);
    EXPECT_TRUE(restarted.ProfileOneInRegistry());
    EXPECT_EQ(settings->dpiLevels[0].get(), 3000u);
}

TEST_F(ProfileRecoveryTest, DamagedDefaultSettingIsNotLoadedAfterADeniedSave) {
    files.files[Path(0)] = ProfileBytes(1000, u"Profile 1");
    StartUp();
    files.openFaults[Path(0)] = FileStatus::AccessDenied;
    store.SaveProfileFile(notices);
    ASSERT_TRUE(store.ProfileOneInRegistry());
    files.openFaults.clear();
    registry.PutValue(kSettingsKey, u"DefaultSetting", kRegBinary, std::vector<std::uint8_t>(100, 0x7E));
    settings->dpiLevels[0] = 500;
    EXPECT_EQ(store.LoadProfileFile(Path(0), false, u"Profile 1", notices), 1);
    EXPECT_EQ(settings->dpiLevels[0].get(), 1000u);  // from the file
}

TEST_F(ProfileRecoveryTest, ConfigInfoIsKeptWhateverItsLength) {
    config->profiles[1].magic = kProfileEntryMagic;
    config->profiles[1].active = 1;
    config->profiles[1].autoSwitch = 1;
    config->profiles[1].macroIds[3] = 0x00ABCDEF;
    SetTextField(config->profiles[1].programName, u"game.exe");
    std::vector<std::uint8_t> table = ConfigBytes();
    std::vector<std::uint8_t> longer = table;
    longer.resize(9000, 0xEE);
    std::vector<std::uint8_t> shorter(table.begin(), table.begin() + 3300);  // entries 1 and 2
    struct Case {
        const char* what;
        std::uint32_t type;
        std::vector<std::uint8_t> stored;
        bool kept;  // the table is read from the value
        std::vector<std::uint8_t> after;  // the value afterwards
        bool badCopy;  // the old value is kept as "ConfigInfo.bad"
    } cases[] = {
        {"longer than 8000 bytes", kRegBinary, longer, true, longer, false},
        {"shorter than 8000 bytes", kRegBinary, shorter, true, shorter, false},
        {"of another type", kRegSz, table, false, std::vector<std::uint8_t>(8000, 0), true},
        // Read as a table without entries (profile 1, nothing bound) and left as it is.
        {"empty", kRegBinary, {}, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMemoryRegistry reg;
        reg.PutValue(kSettingsKey, u"ConfigInfo", c.type, c.stored);
        CMemoryProfileFiles disk;
        disk.files[Path(1)] = ProfileBytes(1500, u"Profile 2");
        CProfileStore s(*settings, *config, reg, disk, u"C:\\Q7T\\");
        s.EnsureFirstRunValue();
        s.LoadConfigInfo(notices);

        EXPECT_EQ(s.CurrentProfile(), c.kept ? 1 : 0);
        EXPECT_EQ(config->profiles[1].macroIds[3].get(), c.kept ? 0x00ABCDEFu : 0u);
        EXPECT_EQ(GetTextField(config->profiles[1].programName), c.kept ? u"game.exe" : u"");
        std::uint32_t type = 0;
        std::vector<std::uint8_t> value;
        ASSERT_TRUE(reg.GetValue(kSettingsKey, u"ConfigInfo", type, value));
        EXPECT_EQ(value, c.after);
        std::vector<std::uint8_t> bad;
        EXPECT_EQ(reg.GetValue(kSettingsKey, u"ConfigInfo.bad", type, bad), c.badCopy);
        if (c.badCopy) {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(bad, c.stored);
        }
    }
}

}  // namespace

// A profile damaged again after its first copy was kept: every copy stays,
// under the first free name, and a name that cannot be read is never taken.
TEST_F(ProfileRecoveryTest, EveryDamagedCopyIsKeptUnderItsOwnName) {
    const std::u16string path = Path(0);
    std::vector<std::vector<std::uint8_t>> kept;
    for (std::uint32_t lift : {200u, 201u, 202u}) {
        auto damaged = UnusualProfile();
        damaged->liftHeight = lift;
        std::vector<std::uint8_t> bytes = EncodeProfileFile(*damaged, 0);
        files.files[path] = bytes;
        kept.push_back(bytes);
        notices.clear();
        StartUp();
        EXPECT_EQ(notices, (std::vector<std::u16string>{u"Reset"}));
    }
    EXPECT_EQ(files.files[path + u".bad"], kept[0]);
    EXPECT_EQ(files.files[path + u".bad.1"], kept[1]);
    EXPECT_EQ(files.files[path + u".bad.2"], kept[2]);

    auto damaged = UnusualProfile();
    damaged->liftHeight = 203;
    const std::vector<std::uint8_t> bytes = EncodeProfileFile(*damaged, 0);
    files.files[path] = bytes;
    files.openFaults[path + u".bad.3"] = FileStatus::AccessDenied;
    StartUp();
    EXPECT_EQ(files.files[path], bytes) << "no copy kept: the file stays as it was";
    EXPECT_EQ(files.files.count(path + u".bad.4"), 0u);
}
