// CQ3MouseApp: starts the configuration program. It finds the program
// folder, loads the language, refuses to run without the mouse, lets only one
// instance run (a second start brings the first one's window forward),
// loads the keyboard-hook library and runs the main window modally; the
// whole run happens inside InitInstance.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "device/SettingsRecords.h"
#include "platform/win/HookTap.h"
#include "platform/win/ScopedHandles.h"
#include "ui/Graphics.h"
#include "ui/Window.h"

class CQ3MouseApp {
public:
    CQ3MouseApp() = default;
    // Takes the keyboard hook out and clears the process's entries before
    // the hook library is let go.
    virtual ~CQ3MouseApp();

    // Always FALSE: the process ends when it returns.
    BOOL InitInstance();
    // Shuts GDI+ down and leaves COM.
    int ExitInstance();

    // 1 when the library loaded (its exports may still be missing), else 0.
    int LoadHookTap(const wchar_t* library = L"HookTap.dll");

    // Posts the double click on the notification icon to the running
    // instance's main window; false when there is no such window.
    static bool HandOverToRunningInstance();

    const std::u16string& ProgramFolder() const { return m_programFolder; }

protected:
    // The "Load HookTap.dll failed" warning box.
    virtual void ShowHookTapWarning();

private:
    std::u16string m_programFolder;
    std::unique_ptr<GraphicsSession> m_graphics;
    CScopedModule m_hookTap;
    CWindow m_hiddenWindow;
    CScopedHandle m_mutex;  // held while the program runs: the mark of the one instance
    // The records the main window and its pages edit, for the whole run.
    DeviceSettings m_settings{};
    ConfigInfo m_config{};
    bool m_comJoined = false;
};
