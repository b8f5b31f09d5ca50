// What reaches the main window from outside: the mouse plugged in and out,
// the notification icon, its menu and the task bar made again, and the
// mouse's program-action events with the balloon that tells a failure.
#include <windows.h>

#include <dbt.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/MainWindowRules.h"
#include "controls/win/CXPMenu.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"

namespace {

const wchar_t kMousePath[] = L"\\\\?\\USB#VID_3F1C&PID_6B02#5&2c1e&0&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

TEST_F(MainWindowTest, PluggingAndUnplugging) {
    Start();
    ASSERT_TRUE(IsWindowVisible(Hwnd()));

    SendDeviceChange(DBT_DEVICEREMOVECOMPLETE,
                     L"\\\\?\\USB#VID_046D&PID_C52B#1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
    EXPECT_TRUE(IsWindowVisible(Hwnd())) << "another device";
    EXPECT_EQ(SendMessageW(Hwnd(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0), TRUE) << "no data: nothing read";

    // Removal: tool dialogs closed, window hidden, handle kept.
    HostWindow tool;
    ASSERT_TRUE(tool.Open(40, 40));
    SetWindowTextW(tool.Hwnd(), L"VeldaQ7TComboDlg");
    tool.watched = {WM_CLOSE};
    SendDeviceChange(DBT_DEVICEREMOVECOMPLETE, kMousePath);
    Pump();
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    EXPECT_EQ(tool.Take(WM_CLOSE).size(), 1u) << "the combination-key dialog is told to close";
    EXPECT_TRUE(device.IsOpen());
    tool.DestroyWindow();

    // Arrival while the driver refuses: the reconnect timer is started, the window stays hidden.
    mouse.SetPlugged(false);
    device.openFails = true;
    SendDeviceChange(DBT_DEVICEARRIVAL, L"\\\\?\\usb#vid_3f1c&pid_6b02#7#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    SendMessageW(Hwnd(), WM_TIMER, kReconnectTimer, 0);  // still refused
    mouse.SetPlugged(true);
    device.openFails = false;
    log.clear();
    SendMessageW(Hwnd(), WM_TIMER, kReconnectTimer, 0);
    std::vector<std::uint32_t> sent = Commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], DRV_REGISTER);
    EXPECT_EQ(sent[1], DRV_ENABLE);
    EXPECT_FALSE(KillTimer(Hwnd(), kReconnectTimer)) << "the timer stopped itself";

    // Show from the tray brings the window back.
    SendMessageW(Hwnd(), kWmTrayNotify, 0, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
}

TEST_F(MainWindowTest, AnUnplugClosesEveryToolDialogAndNoOtherWindow) {
    Start();
    struct Case {
        const wchar_t* title;
        bool closed;
    } cases[] = {
        {L"VeldaQ7TComboDlg", true},   {L"VeldaQ7TMacro", true},   {L"VeldaQ7TInfoDlg", true},
        {L"VeldaQ7TProcessDlg", true}, {L"Another window", false},
    };
    std::vector<std::unique_ptr<HostWindow>> windows;
    for (const Case& c : cases) {
        windows.push_back(std::make_unique<HostWindow>());
        ASSERT_TRUE(windows.back()->Open(40, 40));
        SetWindowTextW(windows.back()->Hwnd(), c.title);
        windows.back()->watched = {WM_CLOSE};
    }
    SendDeviceChange(DBT_DEVICEREMOVECOMPLETE, kMousePath);
    Pump();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].title);
        EXPECT_EQ(windows[i]->Take(WM_CLOSE).size(), cases[i].closed ? 1u : 0u);
        windows[i]->DestroyWindow();
    }
}

// Explorer started again: the icon it held is gone, and the shell's
// broadcast brings it back.
TEST_F(MainWindowTest, TheNotificationIconComesBackWhenTheTaskBarIsMadeAgain) {
    TestMainDlg& w = Start();
    NOTIFYICONDATAW icon = w.TrayIconData();
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &icon)) << "the shell held the icon";
    ASSERT_FALSE(Shell_NotifyIconW(NIM_DELETE, &icon)) << "and now holds none";
    SendMessageW(Hwnd(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(w.TrayIconAdded());
    EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &icon)) << "the icon is back";
}

TEST_F(MainWindowTest, ArrivalOfAReadyMouseEnablesItAtOnce) {
    Start();
    SendDeviceChange(DBT_DEVICEREMOVECOMPLETE, kMousePath);
    log.clear();
    SendDeviceChange(DBT_DEVICEARRIVAL, kMousePath);
    std::vector<std::uint32_t> sent = Commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], DRV_REGISTER);
    EXPECT_EQ(sent[1], DRV_ENABLE);
    EXPECT_FALSE(KillTimer(Hwnd(), kReconnectTimer)) << "no reconnect timer when both requests were taken";
}

TEST_F(MainWindowTest, TheNotificationMenuOffersTheProfilesThenShowAboutAndExitWithTheirIcons) {
    TestMainDlg& w = Start();
    struct Seen {
        int items = -1;
        UINT ids[9] = {};
        UINT states[9] = {};
        DWORD icons[9] = {};
        std::wstring texts[9];
    };
    static Seen seen;
    seen = Seen{};
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (!popup) return;
        KillTimer(nullptr, id);
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        seen.items = GetMenuItemCount(menu);
        for (int i = 0; i < 9 && i < seen.items; ++i) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_ID | MIIM_DATA | MIIM_FTYPE | MIIM_STATE;
            GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
            seen.ids[i] = info.wID;
            seen.states[i] = info.fState;
            if (auto* item = reinterpret_cast<const XPMenuItem*>(info.dwItemData)) {
                seen.icons[i] = item->normalIcon | (item->highlightIcon << 16);
                seen.texts[i] = item->text;
            }
        }
        PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        EndMenu();
    });
    str_config = u"Configure";
    str_exit = u"Exit";
    SendMessageW(Hwnd(), kWmTrayNotify, 0, WM_RBUTTONUP);
    Pump();
    // The five profiles, a separator, Show, About, Exit.
    ASSERT_EQ(seen.items, 9);
    for (int i = 0; i < kProfileCount; ++i) {
        EXPECT_EQ(seen.ids[i], kCommandFirstProfile + UINT(i));
        EXPECT_EQ((seen.states[i] & MFS_CHECKED) != 0, i == 0) << "profile 1 is on the mouse";
    }
    EXPECT_EQ(seen.ids[6], kCommandShow);
    EXPECT_EQ(seen.ids[7], kCommandAbout);
    EXPECT_EQ(seen.ids[8], kCommandExit);
    EXPECT_EQ(seen.icons[6], DWORD(153 | 153 << 16));
    EXPECT_EQ(seen.icons[8], DWORD(152 | 152 << 16));
    EXPECT_EQ(seen.texts[6], L"Configure");
    EXPECT_EQ(seen.texts[8], L"Exit");
    EXPECT_FALSE(w.Ended()) << "cancelled: nothing chosen";
    str_config.clear();
    str_exit.clear();
}

TEST_F(MainWindowTest, ProgramActionEventsPlayOpenAndRunTheBoundTargets) {
    TestMainDlg& w = Start();
    SetTextField(settings->bindings[3].data.action.targetPath, u"C:\\My Files\\a b.txt");
    struct Case {
        WPARAM word;
        std::vector<std::u16string> calls;
    };
    const Case cases[] = {
        {0x4000E300, {u"open \"C:\\My Files\\a b.txt\""}},
        {0x4000D300, {u"open C:\\My Files\\a b.txt"}},
        {0x4000C300, {u"sound C:\\My Files\\a b.txt"}},
        {0x4000CA00, {u"run GrabView.exe -t window -p"}},
        {0x0000D300, {}},
        {0x4000D200, {}},  // binding 2 has no path
    };
    for (const Case& c : cases) {
        actions.calls.clear();
        EXPECT_EQ(SendMessageW(w.Hwnd(), kWmDeviceEvent, c.word, 0), 1);
        EXPECT_EQ(actions.calls, c.calls) << std::hex << c.word;
    }
}

// Told from the notification icon, which takes no focus from a game.
TEST_F(MainWindowTest, AProgramActionThatCannotBeDoneIsToldInAWarningBalloon) {
    const std::u16string savedTemplate = str_action_failed;
    str_action_failed = u"Button %s: %s failed";
    TestMainDlg& w = Start();
    SetTextField(settings->bindings[3].data.action.targetPath, u"C:\\gone.wav");
    struct Case {
        WPARAM word;
        bool fails;
        const wchar_t* balloon;  // what the icon's balloon says afterwards (null: the start-up balloon's text)
        DWORD icon;
    } cases[] = {
        // Done, or nothing to do: the start-up balloon stays the last one.
        {0x4000C300, false, nullptr, NIIF_INFO},
        {0x4000D200, true, nullptr, NIIF_INFO},  // binding 2 has no path
        {0x4000C300, true, L"Button 4: C:\\gone.wav failed", NIIF_WARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        actions.fails = c.fails;
        EXPECT_EQ(SendMessageW(w.Hwnd(), kWmDeviceEvent, c.word, 0), 1);
        const NOTIFYICONDATAW& tray = w.TrayIconData();
        EXPECT_EQ(std::wstring(tray.szInfo), c.balloon ? c.balloon : Wide(str_tray_running));
        EXPECT_EQ(tray.dwInfoFlags & NIIF_ICON_MASK, c.icon);
        EXPECT_STREQ(tray.szInfoTitle, L"Q7T Mouse");
    }
    actions.fails = false;

    // A screenshot program that started and then failed (its status other
    // than 0) is told the same way, by the screenshot's name.
    SendMessageW(w.Hwnd(), kWmActionFailed, 0x4000C900, 1);
    EXPECT_STREQ(w.TrayIconData().szInfo,
                 (L"Button " + Wide(str_screenshot_screen) + L": GrabView.exe -t desktop -p failed").c_str());
    EXPECT_EQ(w.TrayIconData().dwInfoFlags & NIIF_ICON_MASK, DWORD(NIIF_WARNING));
    str_action_failed = savedTemplate;
}

}  // namespace
