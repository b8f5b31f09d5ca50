// What the main window's notification icon tells, against the simulated
// mouse: the tooltip and Show's balloon while the mouse is away and after it
// comes back, the close button's balloon once per user (an in-memory user
// registry), the driver retried when it refused the mouse at start-up, and
// the product's name painted in the title strip.
#include <windows.h>

#include <dbt.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MainWindowFixture.h"
#include "UiTestSupport.h"
#include "app/MainWindowRules.h"
#include "app/TrayNotice.h"
#include "app/win/CQ3MouseDlg.h"
#include "app/win/MainWindowLayout.h"
#include "device/DriverTransport.h"
#include "localization/TextTable.h"
#include "platform/ByteOrder.h"
#include "platform/fake/FakeDriverDevice.h"
#include "platform/fake/MemoryRegistry.h"
#include "platform/fake/Recording.h"
#include "virtual-mouse/SimulatedMouse.h"

namespace {

const wchar_t kMousePath[] = L"\\\\?\\USB#VID_3F1C&PID_6B02#5&2c1e&0&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const wchar_t kProduct[] = L"Q7T Gaming Mouse";
const wchar_t kRunning[] = L"Running here.";
const wchar_t kUnplugged[] = L"The mouse is away.";
const wchar_t kUnpluggedTip[] = L"Q7T Gaming Mouse (away)";
const wchar_t kClosed[] = L"Still here: Quit ends it.";

class TrayNoticeWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        const std::pair<std::u16string*, const char16_t*> texts[] = {
            {&str_program_title, u"Q7T Gaming Mouse"},      {&str_tray_running, u"Running here."},
            {&str_tray_unplugged, u"The mouse is away."},   {&str_tray_unplugged_tip, u"%s (away)"},
            {&str_tray_closed, u"Still here: %s ends it."}, {&str_exit, u"Quit"},
        };
        for (const auto& [key, text] : texts) {
            saved.push_back({key, *key});
            *key = text;
        }
        SetCursorPos(1270, 1010);
    }
    void TearDown() override {
        window.reset();
        for (auto& [key, text] : saved) *key = text;
    }

    const NOTIFYICONDATAW& Tray() const { return window->TrayIconData(); }
    void SendDeviceChange(WPARAM event) { MainWindowFixture::SendDeviceChange(event, kMousePath); }
    void ClickClose() {
        SendMessageW(Hwnd(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), LPARAM(window->CloseButton().Hwnd()));
    }

    std::vector<std::pair<std::u16string*, std::u16string>> saved;
};

TEST_F(TrayNoticeWindowTest, TheTooltipAndShowSayWhenTheMouseIsAway) {
    Start();
    ASSERT_TRUE(IsWindowVisible(Hwnd()));
    EXPECT_STREQ(Tray().szTip, kProduct);
    EXPECT_STREQ(Tray().szInfoTitle, kProduct) << "the start-up balloon";
    EXPECT_STREQ(Tray().szInfo, kRunning);
    EXPECT_EQ(Tray().dwInfoFlags, DWORD(NIIF_INFO));

    mouse.SetPlugged(false);
    SendDeviceChange(DBT_DEVICEREMOVECOMPLETE);
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    EXPECT_STREQ(Tray().szTip, kUnpluggedTip);

    // A double-click on the icon, then the menu's Show after another balloon:
    // each tells that the mouse is away, and the window stays hidden.
    const std::pair<const char*, std::function<void()>> asks[] = {
        {"double-click", [&] { SendMessageW(Hwnd(), kWmTrayNotify, 0, WM_LBUTTONDBLCLK); }},
        {"menu Show", [&] { SendMessageW(Hwnd(), WM_COMMAND, kCommandShow, 0); }},
    };
    for (const auto& [what, ask] : asks) {
        SCOPED_TRACE(what);
        ClickClose();  // a balloon of its own first (the first close), so that the next is seen to come
        ASSERT_STRNE(Tray().szInfo, kUnplugged);
        ask();
        EXPECT_FALSE(IsWindowVisible(Hwnd()));
        EXPECT_STREQ(Tray().szInfoTitle, kProduct);
        EXPECT_STREQ(Tray().szInfo, kUnplugged);
        EXPECT_EQ(Tray().dwInfoFlags, DWORD(NIIF_INFO));
        user.PutValue(kUserSettingsKey, kCloseNoticeValue, kRegDword, {0, 0, 0, 0});  // told again next close
    }

    mouse.SetPlugged(true);
    SendDeviceChange(DBT_DEVICEARRIVAL);
    EXPECT_STREQ(Tray().szTip, kProduct) << "the tooltip is back";
    SendMessageW(Hwnd(), kWmTrayNotify, 0, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(IsWindowVisible(Hwnd())) << "Show works again";
    EXPECT_STREQ(Tray().szInfo, kUnplugged) << "no balloon when the window shows";
}

TEST_F(TrayNoticeWindowTest, TheFirstCloseTellsWhereTheProgramWentOncePerUser) {
    Start();
    ClickClose();
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    EXPECT_FALSE(window->Ended());
    EXPECT_STREQ(Tray().szInfoTitle, kProduct);
    EXPECT_STREQ(Tray().szInfo, kClosed);
    std::uint32_t type = 0;
    std::vector<std::uint8_t> value;
    ASSERT_TRUE(user.GetValue(kUserSettingsKey, kCloseNoticeValue, type, value)) << "remembered for this user";
    EXPECT_EQ(type, kRegDword);
    EXPECT_EQ(value, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_FALSE(registry.HasKey(kUserSettingsKey) &&
                 registry.GetValue(kUserSettingsKey, kCloseNoticeValue, type, value))
        << "not in the machine's settings";

    // The next start of the program, for the same user: no balloon on close.
    window.reset();
    Start();
    ASSERT_STREQ(Tray().szInfo, kRunning);
    ClickClose();
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    EXPECT_STREQ(Tray().szInfo, kRunning);

    // Another user has not been told.
    window.reset();
    user = CMemoryRegistry();
    Start();
    ClickClose();
    EXPECT_STREQ(Tray().szInfo, kClosed);
}

// The log-on launcher starts the program as the mouse arrives, while the
// driver may still refuse it: the program keeps trying and enables it.
TEST_F(TrayNoticeWindowTest, ADriverThatRefusesTheMouseAtStartIsTriedAgain) {
    device.openFails = true;
    Start();
    EXPECT_FALSE(mouse.Enabled());
    device.openFails = false;
    log.clear();
    SendMessageW(Hwnd(), WM_TIMER, kReconnectTimer, 0);
    EXPECT_EQ(Commands(), (std::vector<std::uint32_t>{DRV_REGISTER, DRV_ENABLE}));
    EXPECT_TRUE(mouse.Enabled());
    EXPECT_FALSE(KillTimer(Hwnd(), kReconnectTimer)) << "the timer stopped itself";
}

TEST_F(TrayNoticeWindowTest, NoRetryWhenTheMouseWasTakenOrIsAway) {
    struct Case {
        const char* what;
        bool plugged;
        bool openFails;
    } cases[] = {{"taken", true, false}, {"away", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mouse.SetPlugged(c.plugged);
        device.openFails = c.openFails;
        Start();
        EXPECT_FALSE(KillTimer(Hwnd(), kReconnectTimer));
        window.reset();
    }
}

TEST_F(TrayNoticeWindowTest, TheTitleStripNamesTheProductFromTheLanguageFile) {
    Start();
    auto lit = [&] {
        const Pixels shown = Capture(Hwnd());
        int n = 0;
        for (int y = kCaptionTextRect.top; y < kCaptionTextRect.bottom; ++y)
            for (int x = kCaptionTextRect.left; x < kCaptionTextRect.right; ++x) n += shown.At(x, y) == kCaptionText;
        return n;
    };
    const int named = lit();
    EXPECT_GT(named, 40);
    str_program_title = u"Q7T Gaming Mouse Q7T Gaming Mouse";
    RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(lit(), named + 40) << "a longer name paints more";
}

}  // namespace
