// Edits on the main window's page that were not applied: when the page
// counts as edited, what leaving the profile (another tab, exit) asks and
// what each answer does, and the automatic switch held back meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowControllerFixture.h"
#include "macros/MacroStore.h"
#include "platform/ByteOrder.h"

namespace {

class UnappliedEditsTest : public MainWindowControllerTest {
protected:
    void SetUp() override {
        MainWindowControllerTest::SetUp();
        savedTexts.push_back({&str_profile2, str_profile2});
        str_profile2 = u"Profile 2";
        // Two profiles on file and a stored table: the program's start.
        files.files[store.ProfilePath(0)] = ProfileFile(1000, u"Mine");
        files.files[store.ProfilePath(1)] = ProfileFile(2000, u"Other");
        registry.PutValue(kSettingsKey, u"FirstRun", kRegBinary, {1, 0, 0, 0});
        controller.LoadProfiles();
        mainView.RefreshControls();
        ASSERT_EQ(store.CurrentProfile(), 0);
        ASSERT_EQ(mainView.nameBox, u"Mine");
        log.clear();
    }
    static const DeviceSettings& Defaults() {
        static const std::unique_ptr<DeviceSettings> defaults = [] {
            auto s = std::make_unique<DeviceSettings>();
            ResetToDefaults(*s);
            return s;
        }();
        return *defaults;
    }
    std::uint32_t FileDpi(int index) { return ReadLE32(files.files[store.ProfilePath(index)].data() + 22012); }
};

// Each of the page's edits counts, and its undoing counts no more.
TEST_F(UnappliedEditsTest, EveryEditOfThePageCountsUntilUndone) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<void()> undo;
    } cases[] = {
        {"a DPI level", [&] { settings->dpiLevels[1] = 1500; }, [&] { settings->dpiLevels[1] = 1000; }},
        {"the name box", [&] { mainView.nameBox = u"Mine 2"; }, [&] { mainView.nameBox = u"Mine"; }},
        {"the auto-switch box", [&] { Current().autoSwitch = 1; }, [&] { Current().autoSwitch = 0; }},
        {"the program", [&] { SetTextField(Current().programName, u"game.exe"); },
         [&] { SetTextField(Current().programName, u""); }},
        {"a macro bound", [&] { Current().macroIds[3] = 0x42; }, [&] { Current().macroIds[3] = 0; }},
        {"a colour", [&] { settings->presetColor = 0x00FF00; },
         [&] { settings->presetColor = Defaults().presetColor; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(controller.HasUnappliedEdits());
        c.edit();
        EXPECT_TRUE(controller.HasUnappliedEdits());
        controller.RecheckEdits();
        EXPECT_EQ(mainView.unappliedShown, 0) << "Apply lit, profile 1's tab marked";
        c.undo();
        EXPECT_FALSE(controller.HasUnappliedEdits());
        controller.RecheckEdits();
        EXPECT_EQ(mainView.unappliedShown, -1);
    }
}

// Another tab, with edits on the page: the question names the profile; each
// answer does what it says, and the edit is never lost without a word.
TEST_F(UnappliedEditsTest, LeavingAnEditedProfileAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        EditsAnswer answer;
        int shownAfter;  // the profile shown afterwards
        bool written;  // the mouse got the edit
        std::uint32_t fileDpi;  // profile 1's file afterwards
    } cases[] = {
        {EditsAnswer::Apply, 1, true, 1500},
        {EditsAnswer::Discard, 1, false, 1000},
        {EditsAnswer::Cancel, 0, false, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        files.files[store.ProfilePath(0)] = ProfileFile(1000, u"Mine");
        mainView.editsAnswer = EditsAnswer::Discard;
        controller.SelectProfile(0);
        mainView.editQuestions.clear();
        log.clear();
        settings->dpiLevels[0] = 1500;
        mainView.nameBox = u"Mine 2";
        mainView.editsAnswer = c.answer;
        bool guarded = false;
        mainView.during = [&] { guarded = !controller.CanExit(false, false); };
        controller.SelectProfile(1);
        mainView.during = nullptr;
        EXPECT_EQ(mainView.editQuestions, std::vector<std::u16string>{u"Mine 2"});
        EXPECT_TRUE(guarded) << "exit is refused while the question is open";
        EXPECT_EQ(store.CurrentProfile(), c.shownAfter);
        EXPECT_TRUE(mainView.marked[std::size_t(c.shownAfter)]) << "the selector of the shown profile";
        EXPECT_EQ(Wrote(), c.written);
        EXPECT_EQ(FileDpi(0), c.fileDpi);
        EXPECT_EQ(GetTextField(settings->profileName), c.shownAfter == 1 ? u"Other" : u"Mine");
        if (c.shownAfter == 0) {
            // Staying: the edits are still on the page, and still count.
            EXPECT_EQ(settings->dpiLevels[0].get(), 1500u);
            EXPECT_EQ(mainView.nameBox, u"Mine 2");
            EXPECT_TRUE(controller.HasUnappliedEdits());
            continue;
        }
        EXPECT_EQ(settings->dpiLevels[0].get(), 2000u);
        EXPECT_FALSE(controller.HasUnappliedEdits());
        // Back to profile 1: as applied, or as it was before the edits.
        controller.SelectProfile(0);
        EXPECT_EQ(settings->dpiLevels[0].get(), c.fileDpi);
        EXPECT_EQ(mainView.nameBox, c.written ? u"Mine 2" : u"Mine");
    }
}

TEST_F(UnappliedEditsTest, ExitAsksTheSameAndGoesOnOnlyOnceTheEditsAreSettled) {
    struct Case {
        EditsAnswer answer;
        bool exits;
        bool written;
    } cases[] = {
        {EditsAnswer::Apply, true, true}, {EditsAnswer::Discard, true, false}, {EditsAnswer::Cancel, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        EXPECT_TRUE(controller.SettleEdits()) << "nothing edited: nothing asked";
        EXPECT_TRUE(mainView.editQuestions.empty());
        log.clear();
        settings->liftHeight = 64;
        mainView.editsAnswer = c.answer;
        EXPECT_EQ(controller.SettleEdits(), c.exits);
        EXPECT_EQ(mainView.editQuestions.size(), 1u);
        EXPECT_EQ(Wrote(), c.written);
        EXPECT_EQ(controller.HasUnappliedEdits(), !c.exits);
        // Left as it was for the next case.
        mainView.editsAnswer = EditsAnswer::Discard;
        controller.SettleEdits();
        settings->liftHeight = Defaults().liftHeight;
        controller.Apply();
        mainView.editQuestions.clear();
    }
}

TEST_F(UnappliedEditsTest, AnApplyThatFailsKeepsTheEditsAndTheProfile) {
    settings->dpiLevels[0] = 1500;
    device.present = false;
    mainView.editsAnswer = EditsAnswer::Apply;
    controller.SelectProfile(1);
    EXPECT_EQ(store.CurrentProfile(), 0);
    EXPECT_EQ(settings->dpiLevels[0].get(), 1500u);
    EXPECT_TRUE(controller.HasUnappliedEdits());
}

// The automatic switch waits while the page holds edits, as it waits while a
// dialog is open, and happens on the next tick once they are settled.
TEST_F(UnappliedEditsTest, TheAutomaticSwitchWaitsForTheEditsToBeSettled) {
    config->profiles[1].autoSwitch = 1;
    SetTextField(config->profiles[1].programName, u"game.exe");
    ASSERT_TRUE(store.SaveConfigInfo());
    for (EditsAnswer settle : {EditsAnswer::Apply, EditsAnswer::Discard}) {
        SCOPED_TRACE(int(settle));
        files.files[store.ProfilePath(0)] = ProfileFile(1000, u"Mine");
        controller.SelectProfile(0);
        ASSERT_EQ(store.CurrentProfile(), 0);
        settings->dpiLevels[0] = 1500;
        controller.FollowForegroundProgram(u"game.exe", false);
        EXPECT_EQ(store.CurrentProfile(), 0) << "held back";
        EXPECT_EQ(settings->dpiLevels[0].get(), 1500u);
        mainView.editsAnswer = settle;
        EXPECT_TRUE(controller.SettleEdits());
        controller.FollowForegroundProgram(u"game.exe", false);
        EXPECT_EQ(store.CurrentProfile(), 1);
        EXPECT_EQ(FileDpi(0), settle == EditsAnswer::Apply ? 1500u : 1000u);
    }
}

// A macro renamed elsewhere changes the labels of the buttons bound to it,
// but it is no edit of the page.
TEST_F(UnappliedEditsTest, MacroNamesTakenAgainAreNoEdit) {
    MacroRecord macro = MacroRecord::Build(0x42, u"First", 1, {MakeMacroEvent(EV_KEY_DOWN, 0x41)});
    registry.PutValue(MacroKeyPath(0x42), u"", kRegBinary, macro.Bytes());
    Current().macroIds[2] = 0x42;
    settings->bindings[2].type = FunctionType::Macro;
    controller.Apply();
    ASSERT_FALSE(controller.HasUnappliedEdits());
    MacroRecord renamed = MacroRecord::Build(0x42, u"Renamed", 1, {MakeMacroEvent(EV_KEY_DOWN, 0x41)});
    registry.PutValue(MacroKeyPath(0x42), u"", kRegBinary, renamed.Bytes());
    controller.RefreshMacroNames();
    EXPECT_EQ(GetTextField(settings->bindings[2].displayText), u"Renamed");
    EXPECT_FALSE(controller.HasUnappliedEdits());
}

// The import's question says where the profile goes: the page, or another
// profile's file.
TEST_F(UnappliedEditsTest, TheImportQuestionSaysWhereTheProfileGoes) {
    savedTexts.push_back({&str_import_confirm, str_import_confirm});
    savedTexts.push_back({&str_import_other_confirm, str_import_other_confirm});
    str_import_confirm = u"Here, with the next Apply";
    str_import_other_confirm = u"Replace %s; when it is applied";
    files.files[u"C:\\in.txt"] = {'q', '7', 't', '-', 'p', 'r', 'o', 'f', 'i', 'l', 'e', ' ', '1', '\n'};
    mainView.chosenPath = u"C:\\in.txt";
    mainView.confirm = false;
    controller.ImportProfile(0, 1);
    EXPECT_EQ(mainView.importQuestion, u"Here, with the next Apply");
    controller.ImportProfile(1, 1);
    EXPECT_EQ(mainView.importQuestion, u"Replace Profile 2; when it is applied");
}

}  // namespace

// What another program (q7tctl) stored while the program ran is never
// written back over: the table's other entries stay as stored, and the
// shown profile's file, changed on disk, is loaded again or asked about.
class StoredChangesTest : public UnappliedEditsTest {
protected:
    // q7tctl's import: a profile's file and its entry of the stored table.
    void ImportBeside(int index, std::uint32_t dpi, const char16_t* program, std::uint32_t macro) {
        files.files[store.ProfilePath(index)] = ProfileFile(dpi, u"Imported");
        auto table = std::make_unique<ConfigInfo>();
        std::vector<std::uint8_t> stored = Value();
        DecodeConfigInfo(stored, *table);
        table->profiles[index].autoSwitch = 1;
        SetTextField(table->profiles[index].programName, program);
        table->profiles[index].macroIds[0] = macro;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&*table);
        registry.PutValue(kSettingsKey, u"ConfigInfo", kRegBinary, std::vector<std::uint8_t>(bytes, bytes + 8000));
    }
    std::vector<std::uint8_t> Value() {
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
        registry.GetValue(kSettingsKey, u"ConfigInfo", type, data);
        return data;
    }
    ProfileEntry StoredEntry(int index) {
        auto table = std::make_unique<ConfigInfo>();
        DecodeConfigInfo(Value(), *table);
        return table->profiles[index];
    }
};

TEST_F(StoredChangesTest, ApplyKeepsAnotherProfileImportedMeanwhile) {
    ImportBeside(1, 2500, u"game.exe", 0x77);
    settings->dpiLevels[0] = 1500;  // an edit of profile 1 on the page
    controller.Apply();
    ASSERT_TRUE(Wrote());
    EXPECT_EQ(FileDpi(0), 1500u);
    EXPECT_EQ(FileDpi(1), 2500u) << "profile 2's file untouched";
    ProfileEntry two = StoredEntry(1);
    EXPECT_EQ(two.autoSwitch.get(), 1u);
    EXPECT_EQ(GetTextField(two.programName), u"game.exe");
    EXPECT_EQ(two.macroIds[0].get(), 0x77u);
    EXPECT_EQ(StoredEntry(0).active.get(), 1u) << "which profile is active is the program's";
    EXPECT_EQ(GetTextField(config->profiles[1].programName), u"game.exe") << "the program sees it too";
}

// Profile 1 itself imported while shown: without edits it is loaded again
// and applied as imported; with edits the user chooses.
TEST_F(StoredChangesTest, TheShownProfileChangedOnDiskIsReloadedOrAskedAbout) {
    struct Case {
        const char* what;
        bool edited;
        StoredAnswer answer;
        bool asked;
        bool written;
        std::uint32_t fileDpi;  // profile 1's file afterwards
        std::uint32_t macro;  // the stored entry's first macro afterwards
    } cases[] = {
        {"no edits: reloaded and applied", false, StoredAnswer::Cancel, false, true, 2500, 0x77},
        {"edits, overwrite", true, StoredAnswer::Overwrite, true, true, 1500, 0},
        {"edits, reload", true, StoredAnswer::Reload, true, true, 2500, 0x77},
        {"edits, cancel", true, StoredAnswer::Cancel, true, false, 2500, 0x77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.files[store.ProfilePath(0)] = ProfileFile(1000, u"Mine");
        CopyProfileFields(ProfileEntry{}, Current());
        ASSERT_TRUE(store.SaveConfigInfo());
        mainView.editsAnswer = EditsAnswer::Discard;
        controller.SelectProfile(0);
        mainView.storedQuestions.clear();
        log.clear();
        ImportBeside(0, 2500, u"", 0x77);
        if (c.edited) settings->dpiLevels[0] = 1500;
        mainView.storedAnswer = c.answer;
        controller.Apply();
        EXPECT_EQ(mainView.storedQuestions.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(Wrote(), c.written);
        EXPECT_EQ(FileDpi(0), c.fileDpi);
        EXPECT_EQ(StoredEntry(0).macroIds[0].get(), c.macro);
        if (c.answer != StoredAnswer::Cancel) {
            EXPECT_EQ(settings->dpiLevels[0].get(), c.fileDpi) << "the page shows what went to the mouse";
            EXPECT_FALSE(controller.HasUnappliedEdits());
        }
    }
}

TEST_F(StoredChangesTest, ShowingTheWindowReloadsAChangedProfileOnlyWithoutEdits) {
    for (bool edited : {false, true}) {
        SCOPED_TRACE(edited);
        files.files[store.ProfilePath(0)] = ProfileFile(1000, u"Mine");
        mainView.editsAnswer = EditsAnswer::Discard;
        controller.SelectProfile(0);
        mainView.storedQuestions.clear();
        ImportBeside(0, 2500, u"", edited ? 0x88 : 0x77);
        if (edited) settings->dpiLevels[0] = 1500;
        EXPECT_TRUE(controller.TakeStoredChanges(false));
        EXPECT_TRUE(mainView.storedQuestions.empty()) << "showing asks nothing";
        EXPECT_EQ(settings->dpiLevels[0].get(), edited ? 1500u : 2500u);
        EXPECT_EQ(Current().macroIds[0].get(), 0x77u) << "the first import taken, the second not yet";
        EXPECT_FALSE(Wrote());
    }
}
