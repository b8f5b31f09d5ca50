// Start.exe, run at every log-on: starts Q7TMouse.exe from its own folder and
// ends. Without the mouse it does not start the program (which would only say
// that the mouse is not connected) but waits, on a hidden message-only window
// registered for USB device-interface arrivals, for the mouse: it starts the
// program then and ends. While it waits it sleeps in GetMessage: no timer, no
// wake-ups. One launcher waits at a time; a second one ends at once. What to
// do at each step is CLaunchRule's; exit code 0 always.
#include <windows.h>

#include <dbt.h>
#include <shellapi.h>

#include <cstdlib>
#include <span>
#include <string>

#include "device/DriverTransport.h"
#include "launcher/LaunchRules.h"
#include "platform/SharedNames.h"
#include "platform/win/ScopedHandles.h"
#include "platform/win/SystemDriverDevice.h"
#include "platform/win/WideText.h"

namespace {

void StartProgram() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);

    // Drive and directory of the launcher, with the trailing backslash.
    wchar_t drive[_MAX_DRIVE] = {};
    wchar_t dir[_MAX_DIR] = {};
    _wsplitpath_s(self, drive, _MAX_DRIVE, dir, _MAX_DIR, nullptr, 0, nullptr, 0);
    const std::wstring target = std::wstring(drive) + dir + L"Q7TMouse.exe";

    // The path goes as the file argument, not through a command line, so a
    // folder with spaces needs no quoting. A missing program is not reported.
    ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void OnDeviceChange(CLaunchRule& rule, WPARAM event, LPARAM data) {
    // Events from DBT_DEVICEARRIVAL (0x8000) on carry a DEV_BROADCAST_HDR,
    // which says its own size; the others carry none.
    std::span<const std::uint8_t> broadcast;
    if ((event & DBT_DEVICEARRIVAL) && data)
        broadcast = {reinterpret_cast<const std::uint8_t*>(data),
                     reinterpret_cast<const DEV_BROADCAST_HDR*>(data)->dbch_size};
    if (rule.DeviceChanged(event, broadcast) != LaunchStep::StartProgram) return;
    StartProgram();
    PostQuitMessage(0);
}

LRESULT CALLBACK LauncherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          LONG_PTR(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
        break;
    case WM_DEVICECHANGE:
        if (auto* rule = reinterpret_cast<CLaunchRule*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            OnDeviceChange(*rule, wParam, lParam);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The hidden window that hears device arrivals: message-only, so it is
// neither shown nor enumerated among the desktop's windows.
HWND CreateListeningWindow(HINSTANCE instance, CLaunchRule& rule) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = LauncherWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = WidePtr(kLauncherWindowClass);
    if (!RegisterClassExW(&windowClass)) return nullptr;
    return CreateWindowExW(0, WidePtr(kLauncherWindowClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                           &rule);
}

HDEVNOTIFY ListenForUsbDevices(HWND window) {
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = 32;  // the filter without a device name
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = ToGuid(kUsbDeviceInterface);
    return RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The first launcher of the session starts the program, now or when the mouse comes.
    const CScopedHandle waiting(CreateMutexW(nullptr, FALSE, WidePtr(kLauncherMutexName)));
    if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;

    CLaunchRule rule;
    auto mousePresent = [] { return IsMousePresent(*CreateSystemDriverDevice()); };
    if (rule.Start(mousePresent()) == LaunchStep::StartProgram) {
        StartProgram();
        return 0;
    }
    const CScopedWindow window(CreateListeningWindow(instance, rule));
    const CScopedDeviceNotify listening(window ? ListenForUsbDevices(window.Get()) : nullptr);
    if (rule.Listening(bool(listening), mousePresent()) == LaunchStep::StartProgram) {
        StartProgram();
        return 0;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
