// What the main window's notification icon says: its tooltip and its
// balloons (at start-up, when the window is asked for while the mouse is away,
// and the first time the close button hides the window), every text from the
// text table and cut to the room the shell gives it. Also the per-user note
// that the close button's balloon was shown. Used by the main window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "device/SettingsRecords.h"
#include "platform/Registry.h"

// The room NOTIFYICONDATAW gives each text, its terminating null included.
constexpr std::size_t kTrayTipChars = 128;  // szTip
constexpr std::size_t kBalloonTitleChars = 64;  // szInfoTitle
constexpr std::size_t kBalloonTextChars = 256;  // szInfo

struct TrayBalloon {
    std::u16string title;
    std::u16string text;
    bool operator==(const TrayBalloon&) const = default;
};

// The product's name, or while the mouse is away that it is not connected.
std::u16string TrayTip(bool mouseConnected);
// The balloon at start-up: the program runs from the notification area.
TrayBalloon StartBalloon();
// Show or a double-click on the icon: with the mouse the window shows and no
// balloon is needed; without it a balloon says the mouse is not connected.
std::optional<TrayBalloon> BalloonOnShow(bool mouseConnected);
// The close button hid the window: the first time for this user, a balloon
// says that the program goes on in the notification area and how to exit.
std::optional<TrayBalloon> BalloonOnClose(bool toldBefore);

// One item of the notification icon's menu.
struct TrayMenuItem {
    unsigned command;  // kCommand* of MainWindowRules.h
    std::u16string text;
    unsigned icon;  // the item's icon resource, 0 for none
    bool checked;  // the profile on the mouse
    bool enabled;
    bool separatorBefore;
    bool operator==(const TrayMenuItem&) const = default;
};

// The menu: the five profiles by name (a profile without a name by its
// tab's), the one on the mouse (`onMouse`, -1: none known) checked, each
// one usable only while the mouse is connected, since choosing it writes to
// the mouse; then Show, About and Exit.
std::vector<TrayMenuItem> TrayMenu(const ConfigInfo& config, int onMouse, bool mouseConnected);
// The profile (0..4) a command of that menu chooses, or nothing for another command.
std::optional<int> TrayMenuProfile(unsigned command);

// A text cut to `room` characters with its terminating null, ending with an
// ellipsis where it was cut.
std::u16string FitTrayText(std::u16string_view text, std::size_t room);

// The value under the user's own settings key (HKEY_CURRENT_USER, so each
// person who uses the machine is told once) that notes the close button's
// balloon was shown.
constexpr char16_t kUserSettingsKey[] = u"Software\\VELDA\\Q7TMouse";
constexpr char16_t kCloseNoticeValue[] = u"CloseNoticeShown";
// Whether the note is there (a DWORD other than 0); false when it cannot be read.
bool CloseNoticeShown(IRegistry& userRegistry);
// Writes the note (DWORD 1), creating the key; false when the registry refused.
bool RememberCloseNotice(IRegistry& userRegistry);
