#include "app/TrayNotice.h"

#include "app/MainWindowRules.h"
#include "localization/TextTable.h"

namespace {

TrayBalloon Balloon(std::u16string_view text) {
    return {FitTrayText(str_program_title, kBalloonTitleChars), FitTrayText(text, kBalloonTextChars)};
}

}  // namespace

std::u16string FitTrayText(std::u16string_view text, std::size_t room) {
    if (room == 0) return {};
    if (text.size() < room) return std::u16string(text);
    // The shell would cut it anywhere without saying so; the ellipsis says it.
    return std::u16string(text.substr(0, room - 2)) + u'\u2026';
}

std::u16string TrayTip(bool mouseConnected) {
    if (mouseConnected) return FitTrayText(str_program_title, kTrayTipChars);
    return FitTrayText(FormatMessageTemplate(str_tray_unplugged_tip, str_program_title), kTrayTipChars);
}

TrayBalloon StartBalloon() { return Balloon(str_tray_running); }

std::optional<TrayBalloon> BalloonOnShow(bool mouseConnected) {
    if (mouseConnected) return std::nullopt;
    return Balloon(str_tray_unplugged);
}

std::optional<TrayBalloon> BalloonOnClose(bool toldBefore) {
    if (toldBefore) return std::nullopt;
    // The menu item's own name, so that the text says what the menu shows.
    return Balloon(FormatMessageTemplate(str_tray_closed, str_exit));
}

bool CloseNoticeShown(IRegistry& userRegistry) {
    CScopedRegKey key(userRegistry);
    if (userRegistry.OpenKey(kUserSettingsKey, kKeyRead, key.Out()) != kRegOk) return false;
    std::uint8_t value[4] = {};
    std::uint32_t type = 0, size = sizeof value;
    if (userRegistry.QueryValue(key.Get(), kCloseNoticeValue, type, value, size) != kRegOk) return false;
    return type == kRegDword && size == sizeof value && (value[0] | value[1] | value[2] | value[3]) != 0;
}

bool RememberCloseNotice(IRegistry& userRegistry) {
    CScopedRegKey key(userRegistry);
    bool created = false;
    if (userRegistry.CreateKey(kUserSettingsKey, kKeyRead | kKeySetValue, key.Out(), created) != kRegOk) return false;
    const std::uint8_t one[4] = {1, 0, 0, 0};  // REG_DWORD is little-endian
    return userRegistry.SetValue(key.Get(), kCloseNoticeValue, kRegDword, one, sizeof one) == kRegOk;
}

std::vector<TrayMenuItem> TrayMenu(const ConfigInfo& config, int onMouse, bool mouseConnected) {
    const std::u16string* tabs[kProfileCount] = {&str_profile1, &str_profile2, &str_profile3, &str_profile4,
                                                 &str_profile5};
    std::vector<TrayMenuItem> items;
    for (int i = 0; i < kProfileCount; ++i) {
        std::u16string name = GetTextField(config.profiles[i].profileName);
        if (config.profiles[i].magic != kProfileEntryMagic || name.empty()) name = *tabs[i];
        items.push_back({kCommandFirstProfile + unsigned(i), name, 0, i == onMouse, mouseConnected, false});
    }
    items.push_back({kCommandShow, str_config, kShowItemIcon, false, true, true});
    items.push_back({kCommandAbout, str_about, 0, false, true, false});
    items.push_back({kCommandExit, str_exit, kExitItemIcon, false, true, false});
    return items;
}

std::optional<int> TrayMenuProfile(unsigned command) {
    if (command < kCommandFirstProfile || command >= kCommandFirstProfile + unsigned(kProfileCount))
        return std::nullopt;
    return int(command - kCommandFirstProfile);
}
