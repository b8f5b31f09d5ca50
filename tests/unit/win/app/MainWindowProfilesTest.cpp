// The main window's profiles: Apply and Reset, with and without the mouse,
// selecting a profile, binding a program to a profile, and the switch to a
// bound program's profile when that program comes to the front.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "MainWindowFixture.h"
#include "TestText.h"
#include "localization/TextTable.h"

namespace {

TEST_F(MainWindowTest, ApplyWritesTheMouseTheProfileFileAndTheRegistry) {
    TestMainDlg& w = Start();
    SetWindowTextW(w.NameBox(), L"Work");
    log.clear();
    Click(Hwnd(), w.ApplyButton().Hwnd());

    EXPECT_TRUE(mouse.GetState().buttonTableWritten);
    EXPECT_TRUE(mouse.GetState().dpiTableWritten);
    EXPECT_EQ(mouse.GetState().liftHeight, 128);
    EXPECT_EQ(pointer.speeds, std::vector<int>{10});
    EXPECT_EQ(w.ProgressDialog(), nullptr) << "the progress dialog is gone after the write";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const ProtocolStep& s) {
        return s.kind == ProtocolStep::Pause && s.value == 700;
    })) << "the progress dialog's last pause";

    std::vector<std::uint8_t> file = ReadWholeFile(ProfileFile(1));
    ASSERT_EQ(file.size(), 22589u);
    DeviceSettings stored{};
    std::memcpy(&stored, file.data(), sizeof stored);
    EXPECT_EQ(GetTextField(stored.profileName), u"Work");
    std::uint32_t type = 0;
    std::vector<std::uint8_t> value;
    ASSERT_TRUE(registry.GetValue(kSettingsKey, u"ConfigInfo", type, value));
    EXPECT_EQ(value.size(), sizeof(ConfigInfo));
    EXPECT_EQ(std::memcmp(value.data(), config.get(), sizeof(ConfigInfo)), 0);
}

TEST_F(MainWindowTest, ApplyWithoutTheMouseSendsNothingAndSaysItIsNotConnected) {
    const std::u16string savedText = str_msg6;
    str_msg6 = u"Not connected";
    TestMainDlg& w = Start();
    mouse.SetPlugged(false);
    std::size_t before = Requests();
    InfoAnswer told;
    ArmAnswer(told);
    Click(Hwnd(), w.ApplyButton().Hwnd());
    EXPECT_EQ(Requests(), before);
    EXPECT_EQ(told.shown, 1);
    EXPECT_EQ(Narrow(told.text), "Not connected");
    str_msg6 = savedText;
}

TEST_F(MainWindowTest, ResetCancelledSendsNothingAndConfirmedWritesTheDefaults) {
    TestMainDlg& w = Start();
    config->profiles[0].macroIds[2] = 0x1234;
    settings->liftHeight = 140;
    SetTextField(settings->profileName, u"Edited");
    std::size_t before = Requests();

    InfoAnswer cancel;
    bool flagWhileOpen = false;
    cancel.during = [&] { flagWhileOpen = w.ModalDialogOpen(); };
    ArmAnswer(cancel);
    Click(Hwnd(), w.ResetButton().Hwnd());
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_EQ(Narrow(cancel.text), "Reset all settings?");
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(w.ModalDialogOpen());
    EXPECT_EQ(Requests(), before) << "cancelled: nothing sent";
    EXPECT_EQ(settings->liftHeight.get(), 140u);

    InfoAnswer confirm;
    confirm.ok = true;
    ArmAnswer(confirm);
    Click(Hwnd(), w.ResetButton().Hwnd());
    EXPECT_EQ(confirm.shown, 1);
    EXPECT_GT(Requests(), before);
    EXPECT_EQ(mouse.GetState().liftHeight, 128);
    EXPECT_EQ(config->profiles[0].macroIds[2].get(), 0u);
    EXPECT_EQ(GetTextField(settings->profileName), u"Profile 1");
    wchar_t name[64] = {};
    GetWindowTextW(w.NameBox(), name, 64);
    EXPECT_STREQ(name, L"Profile 1");
}

TEST_F(MainWindowTest, SelectingAProfileLoadsItWithoutWritingTheMouse) {
    TestMainDlg& w = Start();
    std::size_t before = Requests();
    Click(Hwnd(), w.ProfileSelector(2).Hwnd());
    EXPECT_EQ(w.SelectedProfile(), 2);
    EXPECT_EQ(w.Profiles().CurrentProfile(), 2);
    for (int k = 0; k < kProfileCount; ++k) EXPECT_EQ(w.ProfileSelector(k).GetCheck(), k == 2) << k;
    EXPECT_EQ(ReadWholeFile(ProfileFile(3)).size(), 22589u) << "created with defaults on first use";
    EXPECT_EQ(Requests(), before);
    wchar_t name[64] = {};
    GetWindowTextW(w.NameBox(), name, 64);
    EXPECT_STREQ(name, L"Profile 3");

    // Apply now stores profile 3 and leaves profile 1's file as it was.
    std::vector<std::uint8_t> first = ReadWholeFile(ProfileFile(1));
    SetWindowTextW(w.NameBox(), L"Games");
    Click(Hwnd(), w.ApplyButton().Hwnd());
    EXPECT_EQ(ReadWholeFile(ProfileFile(1)), first);
    std::vector<std::uint8_t> third = ReadWholeFile(ProfileFile(3));
    ASSERT_EQ(third.size(), 22589u);
    DeviceSettings stored{};
    std::memcpy(&stored, third.data(), sizeof stored);
    EXPECT_EQ(GetTextField(stored.profileName), u"Games");
}

TEST_F(MainWindowTest, AutoSwitchBindsAProgramOnceAcrossProfiles) {
    TestMainDlg& w = Start();
    w.chosenFile = u"C:\\Tools\\edit.exe";
    Click(Hwnd(), w.AutoSwitchBox().Hwnd());
    EXPECT_TRUE(w.AutoSwitchBox().GetCheck());
    EXPECT_TRUE(IsWindowVisible(w.ProgramButton().Hwnd()));
    EXPECT_EQ(w.ProgramButton().Text(), L"edit.exe");
    EXPECT_EQ(GetTextField(config->profiles[0].programName), u"edit.exe");
    EXPECT_EQ(config->profiles[0].autoSwitch.get(), 1u);

    // Profile 2 cannot have the same program. Leaving profile 1 asks about
    // the binding not yet applied: applied.
    InfoAnswer applyBinding;
    applyBinding.ok = true;
    ArmAnswer(applyBinding);
    Click(Hwnd(), w.ProfileSelector(1).Hwnd());
    EXPECT_EQ(applyBinding.shown, 1);
    EXPECT_FALSE(w.AutoSwitchBox().GetCheck());
    InfoAnswer duplicate;
    duplicate.ok = true;
    ArmAnswer(duplicate);
    Click(Hwnd(), w.AutoSwitchBox().Hwnd());
    EXPECT_EQ(duplicate.shown, 1);
    EXPECT_EQ(Narrow(duplicate.text), "Program already bound");
    EXPECT_FALSE(w.AutoSwitchBox().GetCheck());
    EXPECT_EQ(GetTextField(config->profiles[1].programName), u"");

    // A cancelled file dialog leaves the box unchecked.
    w.chosenFile.reset();
    Click(Hwnd(), w.AutoSwitchBox().Hwnd());
    EXPECT_FALSE(w.AutoSwitchBox().GetCheck());

    // Back on profile 1: the program button changes the program, not the word.
    Click(Hwnd(), w.ProfileSelector(0).Hwnd());
    EXPECT_TRUE(w.AutoSwitchBox().GetCheck());
    w.chosenFile = u"D:\\other.exe";
    Click(Hwnd(), w.ProgramButton().Hwnd());
    EXPECT_EQ(w.ProgramButton().Text(), L"other.exe");
    EXPECT_EQ(GetTextField(config->profiles[0].programName), u"other.exe");
    EXPECT_EQ(config->profiles[0].autoSwitch.get(), 1u);

    // Unchecking clears the binding.
    Click(Hwnd(), w.AutoSwitchBox().Hwnd());
    EXPECT_FALSE(w.AutoSwitchBox().GetCheck());
    EXPECT_FALSE(IsWindowVisible(w.ProgramButton().Hwnd()));
    EXPECT_EQ(GetTextField(config->profiles[0].programName), u"");
    EXPECT_EQ(config->profiles[0].autoSwitch.get(), 0u);
}

TEST_F(MainWindowTest, TheForegroundProgramSwitchesToItsProfileAndWritesItWithoutProgress) {
    TestMainDlg& w = Start();
    ASSERT_EQ(w.Profiles().CurrentProfile(), 0);
    config->profiles[2].autoSwitch = 1;
    SetTextField(config->profiles[2].programName, u"Notepad.exe");
    config->profiles[3].autoSwitch = 1;
    SetTextField(config->profiles[3].programName, u"game.exe");
    // Bound as the program stores them: a switch reads the table afresh.
    ASSERT_TRUE(w.Profiles().SaveConfigInfo());

    // Another program in front: nothing.
    log.clear();
    SendMessageW(w.Hwnd(), WM_TIMER, kForegroundTimer, 0);
    EXPECT_EQ(w.Profiles().CurrentProfile(), 0);
    EXPECT_EQ(Requests(), 0u);

    // The bound program in front, its name in other letters: profile 3, written to the mouse.
    foreground = u"notepad.exe";
    SendMessageW(w.Hwnd(), WM_TIMER, kForegroundTimer, 0);
    EXPECT_EQ(w.Profiles().CurrentProfile(), 2);
    EXPECT_EQ(w.SelectedProfile(), 2);
    EXPECT_TRUE(w.ProfileSelector(2).GetCheck());
    EXPECT_FALSE(w.ProfileSelector(0).GetCheck());
    EXPECT_TRUE(mouse.GetState().buttonTableWritten);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ProfileFile(3))));
    EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const ProtocolStep& s) {
        return s.kind == ProtocolStep::Pause && s.value == 700;
    })) << "no progress dialog";

    // Still in front: already current, nothing more is written.
    std::size_t written = Requests();
    SendMessageW(w.Hwnd(), WM_TIMER, kForegroundTimer, 0);
    EXPECT_EQ(Requests(), written);

    // While the Reset question is open another bound program comes to the
    // front: no switch under the dialog; the next tick after it switches.
    foreground = u"game.exe";
    InfoAnswer cancel;
    int duringDialog = -1;
    cancel.during = [&] {
        SendMessageW(w.Hwnd(), WM_TIMER, kForegroundTimer, 0);
        duringDialog = w.Profiles().CurrentProfile();
    };
    ArmAnswer(cancel);
    Click(Hwnd(), w.ResetButton().Hwnd());
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_EQ(duringDialog, 2);
    SendMessageW(w.Hwnd(), WM_TIMER, kForegroundTimer, 0);
    EXPECT_EQ(w.Profiles().CurrentProfile(), 3);
}

}  // namespace
