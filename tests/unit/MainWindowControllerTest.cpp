// The main window's buttons on the fakes: what Apply, Reset, the selectors and
// the auto-switch controls do to the records, the view and the mouse, what
// the profile store has to tell, and the device notifications the window
// reacts to.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "MainWindowControllerFixture.h"
#include "macros/MacroStore.h"

namespace {

TEST_F(MainWindowControllerTest, ApplyTakesTheNameBoxAndWritesWithProgress) {
    controller.Apply();
    EXPECT_EQ(GetTextField(settings->profileName), u"My profile");
    EXPECT_TRUE(Wrote());
    EXPECT_EQ(Lines().front(), "progress-open");
}

TEST_F(MainWindowControllerTest, ResetWritesOnlyWhenConfirmedWithTheMousePresent) {
    struct Case {
        bool confirm;
        bool present;
        bool endedMeanwhile;
        bool writes;
    } cases[] = {
        {true, true, false, true}, {false, true, false, false}, {true, false, false, false}, {true, true, true, false}};
    for (const Case& c : cases) {
        log.clear();
        settings->dpiLevels[0] = 250;
        mainView.confirm = c.confirm;
        mainView.autoSwitch = true;
        device.present = c.present;
        bool flagWhileAsking = false;
        CMainWindowController fresh{mainView, store, writer, registry, files, device};
        mainView.during = [&] {
            flagWhileAsking = fresh.ModalDialogOpen();
            if (c.endedMeanwhile) fresh.SetEnded();
        };
        fresh.Reset();
        EXPECT_TRUE(flagWhileAsking);
        EXPECT_FALSE(fresh.ModalDialogOpen());
        EXPECT_EQ(Wrote(), c.writes) << c.confirm << c.present << c.endedMeanwhile;
        EXPECT_EQ(settings->dpiLevels[0].get() == 500, c.writes);
        EXPECT_EQ(mainView.autoSwitch, !c.writes);
        mainView.during = nullptr;
    }
}

TEST_F(MainWindowControllerTest, AutoSwitchBoxChoosesAProgramOrRefusesADuplicate) {
    SetTextField(config->profiles[3].programName, u"game.exe");
    struct Case {
        std::optional<std::u16string> path;
        bool checked;
        const char16_t* stored;
        std::size_t messages;
    } cases[] = {
        {u"C:\\Games\\other.exe", true, u"other.exe", 0},
        {u"D:\\game.exe", false, u"", 1},  // profile 4 has it
        {std::nullopt, false, u"", 0},  // cancelled
    };
    for (const Case& c : cases) {
        SetTextField(Current().programName, u"");
        Current().autoSwitch = 0;
        mainView.autoSwitch = false;
        mainView.messages.clear();
        mainView.chosenPath = c.path;
        bool guarded = false;
        mainView.during = [&] { guarded = !controller.CanExit(false, false); };
        controller.OnAutoSwitchBox();
        EXPECT_TRUE(guarded) << "exit is refused while the file dialog is open";
        EXPECT_EQ(mainView.autoSwitch, c.checked);
        EXPECT_EQ(GetTextField(Current().programName), c.stored);
        EXPECT_EQ(Current().autoSwitch.get(), c.checked ? 1u : 0u);
        EXPECT_EQ(mainView.messages.size(), c.messages);
        mainView.during = nullptr;
    }
    // Checked: unchecking clears the program.
    controller.OnAutoSwitchBox();
    mainView.chosenPath = u"C:\\x.exe";
    controller.OnAutoSwitchBox();
    controller.OnAutoSwitchBox();
    EXPECT_FALSE(mainView.autoSwitch);
    EXPECT_FALSE(mainView.programShown);
    EXPECT_EQ(GetTextField(Current().programName), u"");
    EXPECT_EQ(Current().autoSwitch.get(), 0u);
}

// The foreground check runs, seen or not, from the first program a profile
// binds until the last one is unbound; the other timers only for what is seen.
TEST_F(MainWindowControllerTest, TheForegroundCheckRunsWhileAProfileBindsAProgram) {
    const WindowSight hidden{};
    const WindowSight buttonPageInFront{.shown = true, .inFront = true, .page = 1};
    EXPECT_EQ(controller.PeriodicWorkFor(hidden), PeriodicWork{});
    EXPECT_EQ(controller.PeriodicWorkFor(buttonPageInFront), PeriodicWork{.hover = true});

    mainView.chosenPath = u"C:\\Games\\game.exe";
    controller.OnAutoSwitchBox();  // ticked, a program chosen
    EXPECT_EQ(controller.PeriodicWorkFor(hidden), PeriodicWork{.foreground = true});
    EXPECT_EQ(controller.PeriodicWorkFor(buttonPageInFront), (PeriodicWork{.hover = true, .foreground = true}));
    controller.OnAutoSwitchBox();  // unticked: the program goes
    EXPECT_EQ(controller.PeriodicWorkFor(hidden), PeriodicWork{});

    controller.OnAutoSwitchBox();
    ASSERT_TRUE(controller.PeriodicWorkFor(hidden).foreground);
    mainView.confirm = true;
    controller.Reset();  // the profile's program goes with the reset
    EXPECT_EQ(controller.PeriodicWorkFor(hidden), PeriodicWork{});
}

TEST_F(MainWindowControllerTest, ProgramButtonKeepsTheAutoSwitchWordAndDoesNotGuardExit) {
    Current().autoSwitch = 1;
    mainView.chosenPath = u"C:\\Tools\\editor.exe";
    bool guarded = true;
    mainView.during = [&] { guarded = !controller.CanExit(false, false); };
    controller.OnProgramButton();
    mainView.during = nullptr;
    EXPECT_FALSE(guarded);
    EXPECT_EQ(GetTextField(Current().programName), u"editor.exe");
    EXPECT_EQ(mainView.programText, u"editor.exe");
    EXPECT_EQ(Current().autoSwitch.get(), 1u);
    controller.OnProgramButton();  // now its own name: a duplicate
    EXPECT_EQ(mainView.messages, std::vector<std::u16string>{u"Taken"});
}

TEST_F(MainWindowControllerTest, SelectorMarksAndSwitchesWithoutWriting) {
    Current().autoSwitch = 1;
    mainView.autoSwitch = true;
    controller.SelectProfile(2);
    EXPECT_EQ(mainView.marked, (std::array<bool, 5>{false, false, true, false, false}));
    EXPECT_EQ(controller.SelectedProfile(), 2);
    EXPECT_EQ(store.CurrentProfile(), 2);
    EXPECT_FALSE(Wrote());
    EXPECT_FALSE(mainView.autoSwitch) << "the box follows the new profile";
    EXPECT_EQ(mainView.refreshes, 1);

    // A profile that cannot be loaded: its selector is marked and remembered,
    // but the profile and what the window shows of it stay.
    files.files[store.ProfilePath(4)] = std::vector<std::uint8_t>(kProfileFileSize, 0x33);
    controller.SelectProfile(4);
    EXPECT_EQ(mainView.marked, (std::array<bool, 5>{false, false, false, false, true}));
    EXPECT_EQ(controller.SelectedProfile(), 4);
    EXPECT_EQ(store.CurrentProfile(), 2);
    EXPECT_EQ(mainView.refreshes, 1);
    EXPECT_FALSE(Wrote());
}

TEST_F(MainWindowControllerTest, StartUpShowsTheCurrentProfileAndMarksOnlyItsSelector) {
    registry.PutValue(kSettingsKey, u"FirstRun", kRegBinary, {1, 0, 0, 0});
    config->profiles[0].active = 0;
    for (int i : {1, 3}) config->profiles[i].active = 1;
    config->profiles[1].autoSwitch = 1;
    SetTextField(config->profiles[1].programName, u"game.exe");
    const auto* table = reinterpret_cast<const std::uint8_t*>(&*config);
    registry.PutValue(kSettingsKey, u"ConfigInfo", kRegBinary,
                      std::vector<std::uint8_t>(table, table + sizeof *config));
    auto profile = std::make_unique<DeviceSettings>();
    ResetToDefaults(*profile);
    for (int i : {1, 3}) files.files[store.ProfilePath(i)] = EncodeProfileFile(*profile, 0);

    controller.LoadProfiles();
    EXPECT_EQ(store.CurrentProfile(), 1);
    EXPECT_EQ(controller.SelectedProfile(), 1);
    EXPECT_EQ(mainView.marked, (std::array<bool, 5>{false, true, false, false, false}))
        << "profile 4 stays active in the table, unmarked";
    EXPECT_EQ(config->profiles[3].active.get(), 1u);
    EXPECT_TRUE(mainView.autoSwitch);
    EXPECT_TRUE(mainView.programShown);
    EXPECT_EQ(mainView.programText, u"game.exe");
    EXPECT_FALSE(Wrote());
}

TEST_F(MainWindowControllerTest, TheProgramInFrontSwitchesToItsProfileAndWritesItWithoutProgress) {
    SetTextField(config->profiles[0].programName, u"self.exe");
    config->profiles[0].autoSwitch = 1;
    SetTextField(config->profiles[2].programName, u"NOTEPAD.EXE");
    config->profiles[2].autoSwitch = 1;
    SetTextField(config->profiles[4].programName, u"broken.exe");
    config->profiles[4].autoSwitch = 1;
    std::vector<std::uint8_t> damaged(kProfileFileSize, 0x33);  // not a profile: the switch is refused
    files.files[store.ProfilePath(4)] = damaged;
    struct Case {
        const char* what;
        const char16_t* foreground;
        bool dialogOpen;
        int current;  // afterwards; a switch writes
    } cases[] = {
        {"a bound program, its name in other letters", u"notepad.exe", false, 2},
        {"the same under a dialog of the window", u"notepad.exe", true, 0},
        {"an unbound program", u"explorer.exe", false, 0},
        {"the current profile's own program", u"self.exe", false, 0},
        {"a bound profile whose file is damaged", u"broken.exe", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.SetCurrentProfile(0);
        log.clear();
        mainView = CRecordingMainView();
        controller.FollowForegroundProgram(c.foreground, c.dialogOpen);
        const bool switched = c.current != 0;
        EXPECT_EQ(store.CurrentProfile(), c.current);
        EXPECT_EQ(Wrote(), switched);
        std::vector<std::string> lines = Lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "progress-open"), 0);
        EXPECT_EQ(mainView.autoSwitch, switched) << "the box of the profile switched to";
        EXPECT_EQ(mainView.marked[std::size_t(c.current)], switched);
        EXPECT_EQ(mainView.refreshes, switched ? 1 : 0);
        if (switched) {
            EXPECT_EQ(controller.SelectedProfile(), c.current);
        }
    }
}

TEST_F(MainWindowControllerTest, MacroNamesOfTheCurrentProfileReachTheBindings) {
    MacroRecord macro = MacroRecord::Build(0x42, u"Combo", 1, {MakeMacroEvent(EV_KEY_DOWN, 0x41)});
    registry.PutValue(MacroKeyPath(0x42), u"", kRegBinary, macro.Bytes());
    Current().macroIds[4] = 0x42;
    Current().macroIds[5] = 0x99;  // missing: the text stays
    const std::u16string before = GetTextField(settings->bindings[5].displayText);
    controller.RefreshMacroNames();
    EXPECT_EQ(GetTextField(settings->bindings[4].displayText), u"Combo");
    EXPECT_EQ(GetTextField(settings->bindings[5].displayText), before);
}

TEST_F(MainWindowControllerTest, AButtonBoundToAMacroThatIsGoneIsNamedBeforeTheWrite) {
    const std::u16string savedMissing = str_macro_missing, savedApply = str_macro_missing_apply;
    str_macro_missing = u"Missing";
    str_macro_missing_apply = u"Gone: %s";
    MacroRecord kept = MacroRecord::Build(0x42, u"Kept", 1, {MakeMacroEvent(EV_KEY_DOWN, 0x41)});
    registry.PutValue(MacroKeyPath(0x42), u"", kRegBinary, kept.Bytes());
    struct Case {
        const char* what;
        std::array<std::uint32_t, kButtonCount> ids;  // 0: not bound to a macro
        const char16_t* message;  // nullptr: none
    } cases[] = {
        {"every macro there", {0, 0, 0, 0x42, 0, 0, 0}, nullptr},
        {"one gone", {0, 0, 0, 0x42, 0x99, 0, 0}, u"Gone: 5"},
        {"two gone, one never stored", {0, 0, 0x77, 0x42, 0, 0, 0xABC}, u"Gone: 3, 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseDefaultProfile();
        mainView.messages.clear();
        log.clear();
        for (int i = 0; i < kButtonCount; ++i) {
            Current().macroIds[i] = c.ids[std::size_t(i)];
            if (c.ids[std::size_t(i)] == 0) continue;
            settings->bindings[i].type = FunctionType::Macro;
            SetTextField(settings->bindings[i].displayText, u"Old name");
        }
        controller.Apply();
        std::vector<std::u16string> expected;
        if (c.message) expected.push_back(c.message);
        EXPECT_EQ(mainView.messages, expected);
        EXPECT_TRUE(Wrote()) << "the rest is written";
        // The labels say which macros are missing (the button page's rule);
        // the bindings, and the profile file Apply saved, keep their names.
        const std::vector<std::uint8_t>& file = files.files[store.ProfilePath(store.CurrentProfile())];
        ASSERT_GE(file.size(), sizeof(DeviceSettings));
        DeviceSettings saved{};
        std::memcpy(&saved, file.data(), sizeof saved);
        for (int i = 0; i < kButtonCount; ++i) {
            if (c.ids[std::size_t(i)] == 0) continue;
            SCOPED_TRACE(i);
            const bool gone = c.ids[std::size_t(i)] != 0x42;
            if (gone) {
                EXPECT_EQ(GetTextField(saved.bindings[i].displayText), u"Old name") << "in the saved file";
            }
            controller.RefreshMacroNames();
            EXPECT_EQ(GetTextField(settings->bindings[i].displayText), gone ? u"Old name" : u"Kept");
        }
    }
    str_macro_missing = savedMissing;
    str_macro_missing_apply = savedApply;
}

TEST_F(MainWindowControllerTest, AWriteThatCannotReachTheMouseSaysItIsNotConnected) {
    const std::u16string saved = str_msg6;
    str_msg6 = u"Not connected";
    struct Case {
        const char* what;
        bool broken;
        bool reopenFails;
        bool wrote;
    } cases[] = {
        {"a sound handle", false, false, true},
        {"the device came back: opened once more, written", true, false, true},
        {"the device is gone for good", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenLink();
        mainView.messages.clear();
        device.handleBroken = c.broken;
        device.openFails = c.reopenFails;
        controller.Apply();
        std::vector<std::string> lines = Lines();
        bool liftSent = std::find(lines.begin(), lines.end(), "setting 0480000000000000") != lines.end();
        EXPECT_EQ(liftSent, c.wrote);
        EXPECT_EQ(mainView.messages,
                  c.wrote ? std::vector<std::u16string>{} : std::vector<std::u16string>{u"Not connected"});
        device.openFails = false;
    }
    str_msg6 = saved;
}

TEST_F(MainWindowControllerTest, WhatTheStoreHasToTellIsShownInItsInfoBox) {
    const std::vector<std::uint8_t> damaged(kProfileFileSize, 0x33);
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::u16string> notices;
    } cases[] = {
        {"start-up with the active profile damaged",
         [&] {
             config->profiles[0].active = 0;
             config->profiles[1].active = 1;
             const auto* table = reinterpret_cast<const std::uint8_t*>(&*config);
             registry.PutValue(kSettingsKey, u"ConfigInfo", kRegBinary,
                               std::vector<std::uint8_t>(table, table + sizeof *config));
             files.files[store.ProfilePath(0)] = EncodeProfileFile(*settings, 0);
             files.files[store.ProfilePath(1)] = damaged;
             controller.LoadProfiles();
         },
         {u"Invalid: " + store.ProfilePath(1)}},
        {"a damaged profile selected",
         [&] {
             files.files[store.ProfilePath(3)] = damaged;
             controller.SelectProfile(3);
         },
         {u"Invalid: " + store.ProfilePath(3)}},
        {"a damaged profile's program in front",
         [&] {
             SetTextField(config->profiles[3].programName, u"game.exe");
             config->profiles[3].autoSwitch = 1;
             files.files[store.ProfilePath(3)] = damaged;
             controller.FollowForegroundProgram(u"game.exe", false);
         },
         {u"Invalid: " + store.ProfilePath(3)}},
        {"Apply with the profile's file gone: the write's save says so, the progress still shown",
         [&] {
             files.files.erase(store.ProfilePath(0));
             std::vector<std::string> linesAtNotice;
             mainView.whileNoticeShown = [&] { linesAtNotice = Lines(); };
             controller.Apply();
             EXPECT_TRUE(Wrote());
             ASSERT_FALSE(linesAtNotice.empty());
             EXPECT_EQ(std::count(linesAtNotice.begin(), linesAtNotice.end(), "progress-open"), 1);
             EXPECT_EQ(std::count(linesAtNotice.begin(), linesAtNotice.end(), "progress-close"), 0);
         },
         {u"Missing: " + store.ProfilePath(0)}},
        {"Apply with the file there", [&] { controller.Apply(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseDefaultProfile();
        files.files[store.ProfilePath(0)] = EncodeProfileFile(*settings, 0);
        mainView = CRecordingMainView();
        mainView.shownSettings = &*settings;
        ResetController();
        log.clear();
        c.act();
        EXPECT_EQ(mainView.notices, c.notices);
        EXPECT_TRUE(mainView.messages.empty()) << "the store's notices go to their own box";
    }
}

TEST(MainWindowController, ExitIsRefusedWhileAnyModalDialogIsOpen) {
    struct Case {
        bool info, page, allowed;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        // The controller's own flag is covered where its dialogs run.
        CRecordingMainView view;
        DeviceFixture f;
        CMainWindowController controller{view, f.store, f.writer, f.registry, f.files, f.device};
        EXPECT_EQ(controller.CanExit(c.info, c.page), c.allowed);
    }
}

}  // namespace
