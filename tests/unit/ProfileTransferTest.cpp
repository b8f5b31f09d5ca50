#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>

#include "DeviceFixture.h"
#include "MacroRows.h"
#include "device/FunctionTypes.h"
#include "macros/MacroStore.h"
#include "profiles/ProfileTransfer.h"

namespace {

using namespace macro_rows;

const MacroRecord kBurst = BuildMacroRecord({Down(kA), Pause(11), Up(kA)}, 0x2A, u"Burst", u"2");

class ProfileTransferTest : public ::testing::Test, public DeviceFixture {
protected:
    void SetUp() override {
        UseDefaultProfile();
        ASSERT_TRUE(SaveMacro(registry, kBurst));
        // Profile 1, being edited: button 3 plays Burst, DPI 1500 alone.
        ButtonBinding& b = settings->bindings[3];
        std::memset(&b, 0, sizeof b);
        b.type = FunctionType::Macro;
        b.macroPosition = 1;
        SetTextField(b.displayText, u"Burst");
        config->profiles[0].macroIds[3] = kBurst.Identifier();
        SetTextField(config->profiles[0].programName, u"game.exe");
        settings->dpiLevels[0] = 1500;
        settings->dpiLevels[1] = 0;
        settings->dpiLevels[2] = 0;
        SetTextField(settings->profileName, u"Mine");
        // Once the program has started, the registry holds the table it loaded.
        const auto* table = reinterpret_cast<const std::uint8_t*>(&*config);
        registry.PutValue(kSettingsKey, u"ConfigInfo", kRegBinary,
                          std::vector<std::uint8_t>(table, table + sizeof(ConfigInfo)));
    }

    std::unique_ptr<ImportedProfile> Parsed(const std::string& text) {
        TextError error;
        std::unique_ptr<ImportedProfile> imported = ParseProfileText(text, error);
        EXPECT_TRUE(imported) << error.line << " " << error.message;
        return imported;
    }
};

TEST_F(ProfileTransferTest, TheCurrentProfileIsExportedAsEdited) {
    std::u16string problem;
    std::optional<ProfileExport> exported = ExportProfileText(store, registry, files, 0, problem);
    ASSERT_TRUE(exported);
    EXPECT_NE(exported->text.find("\ndpi 1500\n"), std::string::npos) << exported->text;  // not the file's
    EXPECT_NE(exported->text.find("\nprogram \"game.exe\"\n"), std::string::npos);
    EXPECT_NE(exported->text.find("\nmacro \"Burst\"\nid 0000002a\n"), std::string::npos);
}

TEST_F(ProfileTransferTest, AnotherProfileIsExportedFromItsFile) {
    std::u16string problem;
    EXPECT_FALSE(ExportProfileText(store, registry, files, 2, problem));  // never saved
    EXPECT_EQ(problem, store.ProfilePath(2));
    files.files[store.ProfilePath(2)] = std::vector<std::uint8_t>(100, 0);
    EXPECT_FALSE(ExportProfileText(store, registry, files, 2, problem));  // not a profile
    auto other = std::make_unique<DeviceSettings>();
    ResetToDefaults(*other);
    other->liftHeight = 140;
    files.files[store.ProfilePath(2)] = EncodeProfileFile(*other, 0);
    std::optional<ProfileExport> exported = ExportProfileText(store, registry, files, 2, problem);
    ASSERT_TRUE(exported);
    EXPECT_NE(exported->text.find("\nlift-height 140\n"), std::string::npos) << exported->text;
}

TEST_F(ProfileTransferTest, ImportIntoAnotherProfileWritesItsFileTableAndMacros) {
    std::u16string problem;
    std::string text = ExportProfileText(store, registry, files, 0, problem)->text;
    // The same macro identifier now holds another macro: the import's gets a new one.
    MacroRecord other = BuildMacroRecord({Down(kC), Up(kC)}, kBurst.Identifier(), u"Other", u"1");
    ASSERT_TRUE(SaveMacro(registry, other));
    std::unique_ptr<ImportedProfile> imported = Parsed(text);
    ASSERT_TRUE(ImportProfileText(store, registry, files, 2, *imported, 0x500));

    std::uint32_t id = config->profiles[2].macroIds[3];
    EXPECT_EQ(id, 0x500u);
    std::optional<MacroRecord> stored = LoadMacro(registry, id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Name(), u"Burst");
    EXPECT_EQ(LoadMacro(registry, kBurst.Identifier())->Bytes(), other.Bytes());
    EXPECT_EQ(GetTextField(config->profiles[2].programName), u"game.exe");

    std::uint32_t type = 0;
    std::vector<std::uint8_t> table;
    ASSERT_TRUE(registry.GetValue(kSettingsKey, u"ConfigInfo", type, table));
    ASSERT_EQ(table.size(), sizeof(ConfigInfo));
    EXPECT_EQ(std::memcmp(table.data(), &*config, sizeof(ConfigInfo)), 0);  // the table is saved

    ASSERT_TRUE(files.files.count(store.ProfilePath(2)));
    auto written = std::make_unique<DeviceSettings>();
    std::uint8_t trailing = 0;
    DecodeProfileFile(files.files[store.ProfilePath(2)], *written, trailing);
    EXPECT_EQ(std::memcmp(&*written, &*settings, sizeof(DeviceSettings)), 0);  // the exported settings, name too
    EXPECT_EQ(settings->dpiLevels[0], 1500u);  // the profile being edited is untouched
    EXPECT_TRUE(log.empty());  // nothing goes to the mouse before Apply
}

TEST_F(ProfileTransferTest, ImportIntoTheCurrentProfileChangesTheEditedSettingsOnly) {
    std::unique_ptr<ImportedProfile> imported =
        Parsed("q7t-profile 1\nname \"From file\"\ndpi 250 3000\nbutton wheel up: Mute\n");
    std::vector<std::uint8_t> fileBefore = files.files[store.ProfilePath(0)];
    ASSERT_TRUE(ImportProfileText(store, registry, files, 0, *imported, 1));
    EXPECT_EQ(GetTextField(settings->profileName), u"From file");
    EXPECT_EQ(settings->dpiLevels[1], 3000u);
    EXPECT_EQ(settings->bindings[5].type, FunctionType::Mute);
    EXPECT_EQ(config->profiles[0].macroIds[3], 0u);  // the file binds no macro
    EXPECT_EQ(GetTextField(config->profiles[0].programName), u"");
    EXPECT_EQ(files.files[store.ProfilePath(0)], fileBefore);  // saved by Apply, like any edit
    EXPECT_TRUE(log.empty());
}

// Profile 3 (index 2), as the program left it: its file holds lift height
// 140 and its lower side button plays Burst.
class ProfileImportWritesTest : public ProfileTransferTest {
protected:
    void SetUp() override {
        ProfileTransferTest::SetUp();
        auto third = std::make_unique<DeviceSettings>();
        ResetToDefaults(*third);
        third->liftHeight = 140;
        files.files[store.ProfilePath(2)] = EncodeProfileFile(*third, 0);
        config->profiles[2].macroIds[4] = kBurst.Identifier();
        PutTable();
    }
    void PutTable() {
        const auto* table = reinterpret_cast<const std::uint8_t*>(&*config);
        registry.PutValue(kSettingsKey, u"ConfigInfo", kRegBinary,
                          std::vector<std::uint8_t>(table, table + sizeof(ConfigInfo)));
    }
    // Two macros of its own: Burst's identifier held by another record here,
    // and one the store does not have.
    static constexpr const char* kText =
        "q7t-profile 1\nname \"Imported\"\nbutton middle: macro \"Twice\"\nbutton lower side: macro \"Once\"\n"
        "lift-height 120\n"
        "macro \"Twice\"\nid 0000002a\nrepeat 2\ndown B\nup B\nend\n"
        "macro \"Once\"\nid 00000077\ndown C\nend\n";

    struct State {
        std::map<std::u16string, std::map<std::u16string, std::pair<std::uint32_t, std::vector<std::uint8_t>>>>
            registry;
        std::map<std::u16string, std::vector<std::uint8_t>> files;
        std::vector<std::uint8_t> config, settings;
        bool operator==(const State&) const = default;
    };
    State Now() const {
        const auto* c = reinterpret_cast<const std::uint8_t*>(&*config);
        const auto* s = reinterpret_cast<const std::uint8_t*>(&*settings);
        return {registry.Contents(), files.files, {c, c + sizeof(ConfigInfo)}, {s, s + sizeof(DeviceSettings)}};
    }
    bool Import(int index, const std::string& text = kText) {
        std::unique_ptr<ImportedProfile> imported = Parsed(text);
        return imported && ImportProfileText(store, registry, files, index, *imported, 0x900);
    }
};

TEST_F(ProfileImportWritesTest, EachWriteThatFailsLeavesEverythingAsItWas) {
    const State before = Now();
    // Every registry write in turn (macro keys, their records, the table),
    // then the profile's file: each one refused alone.
    int failed = 0;
    for (int write = 1;; ++write) {
        registry.writeCount = 0;
        registry.failWriteNumber = write;
        if (Import(2)) break;  // past the last write: the import went through
        ++failed;
        EXPECT_TRUE(Now() == before) << "registry write " << write << " failed and left a part written";
    }
    EXPECT_GE(failed, 3) << "two macros and the table";
    EXPECT_EQ(LoadMacro(registry, 0x77)->Name(), u"Once");
}

TEST_F(ProfileImportWritesTest, AProfileFileThatFailsTakesBackTheMacrosAndTheTable) {
    const State before = Now();
    files.failWriteNumber = 1;  // the disk fills up as the profile's file is written
    EXPECT_FALSE(Import(2));
    EXPECT_TRUE(Now() == before) << "the profile's file failed and the macros or the table stayed";
    // Profile 3 still plays Burst.
    std::uint32_t type = 0;
    std::vector<std::uint8_t> table;
    ASSERT_TRUE(registry.GetValue(kSettingsKey, u"ConfigInfo", type, table));
    auto stored = std::make_unique<ConfigInfo>();
    DecodeConfigInfo(table, *stored);
    EXPECT_EQ(stored->profiles[2].macroIds[4], kBurst.Identifier());
}

TEST_F(ProfileImportWritesTest, AFileThatCannotBeWrittenIsRefusedBeforeAnyWrite) {
    struct Case {
        const char* what;
        std::function<void(CMemoryProfileFiles&, const std::u16string& path)> fault;
    };
    const Case cases[] = {
        {"read-only file", [](CMemoryProfileFiles& f, const std::u16string& p) { f.readOnly.insert(p); }},
        {"a folder of its name",
         [](CMemoryProfileFiles& f, const std::u16string& p) { f.openFaults[p] = FileStatus::Failed; }},
        {"its folder cannot be made",
         [](CMemoryProfileFiles& f, const std::u16string& p) {
             f.openFaults[p.substr(0, p.find_last_of(u'\\'))] = FileStatus::AccessDenied;
         }},
    };
    const State before = Now();
    for (const Case& c : cases) {
        CMemoryProfileFiles saved = files;
        c.fault(files, store.ProfilePath(2));
        const State faulted = Now();
        EXPECT_FALSE(Import(2)) << c.what;
        EXPECT_TRUE(Now() == faulted) << c.what;
        files = saved;
        EXPECT_TRUE(Now() == before) << c.what;
    }
}

TEST_F(ProfileImportWritesTest, ImportingTheSameProfileAgainAddsNothing) {
    ASSERT_TRUE(Import(2));
    auto macroKeys = [this] {
        std::vector<MacroListRow> rows;
        EnumerateMacros(registry, rows);
        return rows.size();
    };
    std::size_t stored = macroKeys();
    std::array<LE32, kButtonCount> first{};
    std::copy(std::begin(config->profiles[2].macroIds), std::end(config->profiles[2].macroIds), first.begin());

    ASSERT_TRUE(Import(3));
    EXPECT_EQ(macroKeys(), stored);
    for (int b = 0; b < kButtonCount; ++b)
        EXPECT_EQ(config->profiles[3].macroIds[b], first[std::size_t(b)]) << "button " << b;
}

TEST_F(ProfileImportWritesTest, MacrosNoButtonBindsAreNotStored) {
    std::string text = "q7t-profile 1\nname \"Many\"\n";
    for (int i = 0; i < 500; ++i)
        text += "macro \"M" + std::to_string(i) + "\"\nid " + HexIdentifier(std::uint32_t(0x1000 + i)) +
                "\ndown A\nup A\nend\n";
    const auto keys = registry.Contents().size();
    ASSERT_TRUE(Import(2, text));
    EXPECT_EQ(registry.Contents().size(), keys);
    EXPECT_FALSE(LoadMacro(registry, 0x1000));
}

}  // namespace
