// The main window's life: start-up with and without the mouse, showing,
// hiding and minimising, the hand-over to the running instance, Exit and
// the modal dialogs that hold it off; and the application's loading of the
// keyboard-hook library.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MainWindowFixture.h"
#include "app/MainWindowRules.h"
#include "app/win/CQ3MouseApp.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"

namespace {

TEST_F(MainWindowTest, StartsCentredAndShownWithTabOneAndTheButtonPage) {
    TestMainDlg& w = Start();
    ASSERT_TRUE(w.Initialized());
    wchar_t title[64] = {};
    GetWindowTextW(Hwnd(), title, 64);
    EXPECT_STREQ(title, L"Velda Q7T Mouse Driver Program");
    RECT r{};
    GetWindowRect(Hwnd(), &r);
    EXPECT_EQ(r.right - r.left, 822);
    EXPECT_EQ(r.bottom - r.top, 544);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXFULLSCREEN) - 822) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYFULLSCREEN) - 544) / 2);
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
    LONG_PTR ex = GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_APPWINDOW);
    EXPECT_FALSE(ex & WS_EX_TOOLWINDOW);

    EXPECT_EQ(w.CurrentPage(), 1);
    for (int tab = 1; tab <= 4; ++tab) EXPECT_EQ(w.Tab(tab).GetCheck(), tab == 1) << tab;
    EXPECT_TRUE(IsWindowVisible(w.ButtonPage()->Hwnd()));
    // The other pages are made when first shown.
    EXPECT_EQ(w.PerformancePage(), nullptr);
    EXPECT_EQ(w.LightingPage(), nullptr);
    EXPECT_EQ(w.MacroPage(), nullptr);

    // Driver: registered and enabled; persistence: first-run value, table, profile 1 file.
    EXPECT_TRUE(mouse.Registered());
    EXPECT_TRUE(mouse.Enabled());
    std::uint32_t type = 0;
    std::vector<std::uint8_t> value;
    EXPECT_TRUE(registry.GetValue(kSettingsKey, u"FirstRun", type, value));
    EXPECT_TRUE(registry.GetValue(kSettingsKey, u"ConfigInfo", type, value));
    EXPECT_EQ(ReadWholeFile(ProfileFile(1)).size(), 22589u);
    EXPECT_EQ(w.SelectedProfile(), 0);
    EXPECT_TRUE(w.ProfileSelector(0).GetCheck());

    // The notification icon and its balloon.
    const NOTIFYICONDATAW& tray = w.TrayIconData();
    EXPECT_EQ(tray.hWnd, Hwnd());
    EXPECT_EQ(tray.uCallbackMessage, 1132u);
    EXPECT_EQ(tray.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO));
    EXPECT_STREQ(tray.szInfoTitle, L"Q7T Mouse");
    EXPECT_STREQ(tray.szTip, L"Q7T Mouse");
    EXPECT_EQ(FromWide(tray.szInfo), str_tray_running);
    EXPECT_EQ(tray.uTimeout, 5000u);
    EXPECT_EQ(tray.dwInfoFlags, DWORD(NIIF_INFO));
    EXPECT_NE(tray.hIcon, nullptr);
}

TEST_F(MainWindowTest, StartWithoutTheMouseStaysHiddenInTheNotificationArea) {
    mouse.SetPlugged(false);
    TestMainDlg& w = Start();
    EXPECT_TRUE(w.Initialized());
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    LONG_PTR ex = GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(ex & WS_EX_APPWINDOW);
    EXPECT_EQ(w.TrayIconData().hWnd, Hwnd()) << "the notification icon is there";
}

TEST_F(MainWindowTest, ShowHideAndTheRunningInstanceHandOver) {
    TestMainDlg& w = Start();
    SendMessageW(Hwnd(), kWmHideConfig, 0, 0);
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    SendMessageW(Hwnd(), kWmShowConfig, 0, 0);
    EXPECT_TRUE(IsWindowVisible(Hwnd()));

    Click(Hwnd(), w.CloseButton().Hwnd());
    EXPECT_FALSE(IsWindowVisible(Hwnd())) << "the close button only hides";
    EXPECT_FALSE(w.Ended());

    // A second start posts the double click to this window, which shows itself.
    EXPECT_TRUE(CQ3MouseApp::HandOverToRunningInstance());
    Pump();
    EXPECT_TRUE(IsWindowVisible(Hwnd()));

    // Without the mouse, Show does nothing.
    SendMessageW(Hwnd(), kWmHideConfig, 0, 0);
    mouse.SetPlugged(false);
    SendMessageW(Hwnd(), WM_COMMAND, kCommandShow, 0);
    SendMessageW(Hwnd(), kWmShowConfig, 0, 0);
    EXPECT_FALSE(IsWindowVisible(Hwnd()));

    window.reset();
    EXPECT_FALSE(CQ3MouseApp::HandOverToRunningInstance()) << "no running window";
}

TEST_F(MainWindowTest, MinimiseAndIconicPainting) {
    TestMainDlg& w = Start();
    Click(Hwnd(), w.MinimiseButton().Hwnd());
    EXPECT_TRUE(IsIconic(Hwnd()));
    EXPECT_EQ(SendMessageW(Hwnd(), WM_QUERYDRAGICON, 0, 0), LRESULT(w.TrayIconData().hIcon));
    SendMessageW(Hwnd(), WM_COMMAND, kCommandShow, 0);
    EXPECT_FALSE(IsIconic(Hwnd()));
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
}

TEST_F(MainWindowTest, ExitIsRefusedWhileAModalDialogIsOpen) {
    TestMainDlg& w = Start();
    // During the Reset question.
    InfoAnswer cancel;
    cancel.during = [&] { SendMessageW(Hwnd(), WM_CLOSE, 0, 0); };
    ArmAnswer(cancel);
    Click(Hwnd(), w.ResetButton().Hwnd());
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_FALSE(w.Ended());

    // During the auto-switch file dialog.
    w.duringFileDialog = [&] { SendMessageW(Hwnd(), WM_COMMAND, kCommandExit, 0); };
    Click(Hwnd(), w.AutoSwitchBox().Hwnd());
    EXPECT_EQ(w.fileDialogs, 1);
    EXPECT_FALSE(w.Ended());

    // Otherwise Exit ends the window: driver unregistered, pages and icon gone.
    w.duringFileDialog = nullptr;
    SendMessageW(Hwnd(), WM_COMMAND, kCommandExit, 0);
    EXPECT_TRUE(w.Ended());
    EXPECT_FALSE(mouse.Registered());
    EXPECT_EQ(Commands().back(), DRV_UNREGISTER);
    EXPECT_EQ(w.ButtonPage(), nullptr);
    EXPECT_EQ(w.MacroPage(), nullptr);
    EXPECT_FALSE(w.TrayIconAdded());
    EXPECT_EQ(w.Hwnd(), nullptr) << "a modeless run ends by destroying the window";
}

TEST_F(MainWindowTest, ExitDuringTheProgramButtonsFileDialogStoresNothingAfterwards) {
    TestMainDlg& w = Start();
    w.chosenFile = u"C:\\a.exe";
    Click(Hwnd(), w.AutoSwitchBox().Hwnd());
    ASSERT_EQ(GetTextField(config->profiles[0].programName), u"a.exe");
    // This file dialog holds off nothing: the window ends while it is open,
    // once the binding not yet applied is (the exit asks).
    InfoAnswer applyBinding;
    applyBinding.ok = true;
    ArmAnswer(applyBinding);
    w.chosenFile = u"C:\\b.exe";
    w.duringFileDialog = [&] { SendMessageW(w.Hwnd(), WM_CLOSE, 0, 0); };
    Click(Hwnd(), w.ProgramButton().Hwnd());
    EXPECT_TRUE(w.Ended());
    EXPECT_EQ(GetTextField(config->profiles[0].programName), u"a.exe");
}

TEST(CQ3MouseAppTest, LoadHookTapWarnsOnceWhenTheLibraryIsMissing) {
    struct App : CQ3MouseApp {
        int warnings = 0;
        void ShowHookTapWarning() override { ++warnings; }
    };
    App missing;
    EXPECT_EQ(missing.LoadHookTap(L"" Q7T_TEST_APP_DIR L"\\bin\\NoSuchHook.dll"), 0);
    EXPECT_EQ(missing.warnings, 1);
    EXPECT_EQ(HookTap().installhook, nullptr);
    EXPECT_EQ(HookTap().SetHookStatus, nullptr);

    App present;
    EXPECT_EQ(present.LoadHookTap(L"" Q7T_TEST_APP_DIR L"\\bin\\HookTap.dll"), 1);
    EXPECT_EQ(present.warnings, 0);
    EXPECT_NE(HookTap().installhook, nullptr);
    EXPECT_NE(HookTap().removehook, nullptr);
    EXPECT_NE(HookTap().SetHookStatus, nullptr);
    EXPECT_NE(HookTap().SetReciveWindow, nullptr);
    HookTap().removehook();  // this test process keeps no hook
}

}  // namespace
