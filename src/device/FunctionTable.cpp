#include "device/FunctionTable.h"

#include <algorithm>

#include "device/SettingsRecords.h"
#include "localization/TextTable.h"

namespace {

#define Q7T_FUNCTION(type, key, code) \
    { type, #key, &key, code }
constexpr FunctionInfo kFunctions[] = {
    Q7T_FUNCTION(FunctionType::Click, str_click, 0x00F00001),
    Q7T_FUNCTION(FunctionType::Menu, str_menu, 0x00F10001),
    Q7T_FUNCTION(FunctionType::Middle, str_middle, 0x00F20001),
    {FunctionType::Combination, nullptr, nullptr, 0},
    {FunctionType::Macro, nullptr, nullptr, 0},
    Q7T_FUNCTION(FunctionType::Forward, str_pre, 0x00F40001),
    Q7T_FUNCTION(FunctionType::ScrollUp, str_scrollup, 0x00010004),
    Q7T_FUNCTION(FunctionType::OneKeyStart, str_onekeystart, 0),
    Q7T_FUNCTION(FunctionType::Back, str_back, 0x00F30001),
    {FunctionType::AdvancedAction, nullptr, nullptr, 0},
    Q7T_FUNCTION(FunctionType::ScrollDown, str_scrolldw, 0x00020004),
    Q7T_FUNCTION(FunctionType::MediaPlayPause, str_PL, 0x00CD0003),
    Q7T_FUNCTION(FunctionType::MediaStop, str_stop, 0x00B70003),
    Q7T_FUNCTION(FunctionType::MediaPrevious, str_pre_media, 0x00B60003),
    Q7T_FUNCTION(FunctionType::MediaNext, str_next_media, 0x00B50003),
    Q7T_FUNCTION(FunctionType::VolumeUp, str_vol_up, 0x00E90003),
    Q7T_FUNCTION(FunctionType::VolumeDown, str_vol_dw, 0x00EA0003),
    Q7T_FUNCTION(FunctionType::Mute, str_mute, 0x00E20003),
    Q7T_FUNCTION(FunctionType::Cut, str_cut, 0x001B0100),  // Ctrl+X
    Q7T_FUNCTION(FunctionType::Copy, str_copy, 0x00060100),  // Ctrl+C
    Q7T_FUNCTION(FunctionType::Paste, str_past, 0x00190100),  // Ctrl+V
    Q7T_FUNCTION(FunctionType::Undo, str_undo, 0x001D0100),  // Ctrl+Z
    Q7T_FUNCTION(FunctionType::SelectAll, str_all, 0x00040100),  // Ctrl+A
    Q7T_FUNCTION(FunctionType::Find, str_find, 0x00090100),  // Ctrl+F
    Q7T_FUNCTION(FunctionType::New, str_new, 0x00110100),  // Ctrl+N
    Q7T_FUNCTION(FunctionType::Print, str_print, 0x00130100),  // Ctrl+P
    Q7T_FUNCTION(FunctionType::Save, str_save, 0x00160100),  // Ctrl+S
    Q7T_FUNCTION(FunctionType::CloseWindow, str_close, 0x003D0400),  // Alt+F4
    Q7T_FUNCTION(FunctionType::LockScreen, str_lock, 0x000F0800),  // Win+L
    Q7T_FUNCTION(FunctionType::Run, str_run, 0x00150800),  // Win+R
    Q7T_FUNCTION(FunctionType::ShowDesktop, str_show, 0x00070800),  // Win+D
    Q7T_FUNCTION(FunctionType::ZoomIn, str_zoomin, 0),
    Q7T_FUNCTION(FunctionType::ZoomOut, str_zoomout, 0),
    Q7T_FUNCTION(FunctionType::ScreenshotScreen, str_screenshot_screen, 0x01C90006),
    Q7T_FUNCTION(FunctionType::ScreenshotWindow, str_screenshot_win, 0x01CA0006),
    Q7T_FUNCTION(FunctionType::ScreenshotArea, str_screenshot_area, 0x01CB0006),
    Q7T_FUNCTION(FunctionType::Disable, str_disable, 0),
    Q7T_FUNCTION(FunctionType::StartKey, str_win8_start, 0x00000800),  // Win alone
    Q7T_FUNCTION(FunctionType::Minimize, str_win8_classic, 0x00100800),  // Win+M
    Q7T_FUNCTION(FunctionType::SwitchWindow, str_win8_switch, 0x002B0400),  // Alt+Tab
    Q7T_FUNCTION(FunctionType::Search, str_win8_find, 0x00140800),  // Win+Q
    Q7T_FUNCTION(FunctionType::MagnifierIn, str_win8_winp, 0x00570800),  // Win+Keypad plus
    Q7T_FUNCTION(FunctionType::MagnifierOut, str_win8_winm, 0x00560800),  // Win+Keypad minus
    Q7T_FUNCTION(FunctionType::DoubleClick, str_dbclick, 0),
};
#undef Q7T_FUNCTION

constexpr bool InTypeOrder() {
    for (std::size_t i = 1; i < std::size(kFunctions); ++i)
        if (kFunctions[i - 1].type >= kFunctions[i].type) return false;
    return true;
}
static_assert(InTypeOrder(), "FindFunction searches by type order");

}  // namespace

std::span<const FunctionInfo> FunctionTable() { return kFunctions; }

const FunctionInfo* FindFunction(std::uint32_t type) {
    const FunctionInfo* end = std::end(kFunctions);
    const FunctionInfo* it = std::lower_bound(std::begin(kFunctions), end, type,
                                              [](const FunctionInfo& f, std::uint32_t t) { return f.type < t; });
    return it != end && it->type == type ? it : nullptr;
}

std::optional<std::uint32_t> DeviceCodeForBinding(const ButtonBinding& b) {
    std::uint32_t type = b.type;
    if (type == FunctionType::Combination) return b.data.combination.combinationCode.get();
    if (type == FunctionType::AdvancedAction) return b.data.action.actionCode.get();
    const FunctionInfo* f = FindFunction(type);
    if (f && f->deviceCode != 0) return f->deviceCode;
    return std::nullopt;
}

std::u16string FunctionName(std::uint32_t type) {
    const FunctionInfo* f = FindFunction(type);
    return f && f->text ? *f->text : std::u16string();
}

const char* FunctionNameKey(std::uint32_t type) {
    const FunctionInfo* f = FindFunction(type);
    return f ? f->textKey : nullptr;
}

Residence FunctionResidence(std::uint32_t type) {
    constexpr std::uint32_t kProgramActionClass = 0x06;
    if (type == FunctionType::AdvancedAction) return Residence::Program;
    const FunctionInfo* f = FindFunction(type);
    return f && (f->deviceCode & 0xFF) == kProgramActionClass ? Residence::Program : Residence::Mouse;
}
