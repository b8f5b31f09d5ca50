#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
