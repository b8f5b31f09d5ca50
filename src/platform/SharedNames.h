// Names that more than one of our binaries must spell alike: the program, its
// launcher, the virtual mouse, the DevBridge stand-in and the tests find each
// other's windows and devices by them.
#pragma once

#include <cstdint>
#include <string_view>

// The main window's title; a second instance and the virtual mouse find it by this.
constexpr char16_t kMainWindowTitle[] = u"Velda Q7T Mouse Driver Program";
constexpr char16_t kInstanceMutexName[] = u"Q7TConfig";

// The log-on launcher: its mutex (one launcher waits for the mouse at a time)
// and the class of its hidden message-only window, which the virtual mouse
// finds to tell it of a plug as Windows tells registered windows.
constexpr char16_t kLauncherMutexName[] = u"Q7TMouseLauncher";
constexpr char16_t kLauncherWindowClass[] = u"Q7TMouseLauncherWindow";

// What the mouse's USB hardware ID and device-interface paths contain.
constexpr char16_t kMouseHardwareId[] = u"VID_3F1C&PID_6B02";

// Window messages one binary posts to a window of another (WM_USER is 0x400).
// HookTap.dll to the window that receives keys: wParam the virtual-key code,
// lParam its flags (0x80: released).
constexpr unsigned kWmHookKey = 0x400 + 10;  // WM_HOOK_KEY (1034)
// SkinPop.dll to the menu's owner: wParam the chosen item's id, lParam its group.
constexpr unsigned kWmMenuChoice = 0x400 + 257;  // WM_MENU_CHOICE (1281)
// The button page to SkinPop.dll's open menu: start on the entry at list
// position wParam (its submenu opened when it lies in one), as for the keys.
constexpr unsigned kWmMenuStartAt = 0x400 + 258;
// The button page to SkinPop.dll's open menu, sent (same process): lParam a
// MenuMarks, the marks that say whether each entry works from the mouse
// alone or needs the program running. Answered 1 when taken.
constexpr unsigned kWmMenuMarks = 0x400 + 259;
enum MenuMark : std::uint8_t { kMarkNone = 0, kMarkMouse = 1, kMarkProgram = 2 };
struct MenuMarks {
    std::uint32_t size;  // sizeof(MenuMarks): a menu takes only a layout it knows
    std::uint32_t count;  // entries in `marks`: the length of the list the menu was made from
    const std::uint8_t* marks;  // a MenuMark per list position
    const char16_t* texts[2];  // what kMarkMouse and kMarkProgram say (tooltip, screen readers)
};

// Tool dialog titles: the main window closes these when the mouse goes away
// or the program exits.
constexpr char16_t kComboDialogTitle[] = u"VeldaQ7TComboDlg";
constexpr char16_t kMacroDialogTitle[] = u"VeldaQ7TMacro";
constexpr char16_t kInfoDialogTitle[] = u"VeldaQ7TInfoDlg";
constexpr char16_t kProgressDialogTitle[] = u"VeldaQ7TProcessDlg";
constexpr std::u16string_view kToolDialogTitles[] = {kComboDialogTitle, kMacroDialogTitle, kInfoDialogTitle,
                                                     kProgressDialogTitle};

// GUID_DEVINTERFACE_USB_DEVICE {A5DCBF10-6530-11D2-901F-00C04FB951ED}: the
// interface class of the device notifications the main window registers for.
struct InterfaceClassId {
    std::uint32_t data1;
    std::uint16_t data2, data3;
    std::uint8_t data4[8];
};
constexpr InterfaceClassId kUsbDeviceInterface = {
    0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
