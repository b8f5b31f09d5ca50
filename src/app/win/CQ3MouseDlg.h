// CQ3MouseDlg: the program's only top-level window. A borderless, skinned
// dialog (template 102) that hosts the four pages, the profile selector, the
// profile name box, Apply and Reset and the automatic-switching controls; it
// owns the notification icon, the driver link and the reaction to the mouse
// being plugged in or out. It lives hidden in the notification area and is
// shown only while the mouse is connected.
//
// Everything it touches outside the window comes in through its ports, so
// that tests can run it against a fake driver device, an in-memory registry
// and a temporary program folder.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EventActions.h"
#include "app/MainWindowController.h"
#include "app/win/CMainWindowSkin.h"
#include "app/win/CTrayIcon.h"
#include "app/win/CWriteProgress.h"
#include "buttons/win/CADVDlg.h"
#include "buttons/win/CButtonDlg.h"
#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CIrrButton.h"
#include "controls/win/KeyboardFocus.h"
#include "device/ProfileStore.h"
#include "device/WriteSequence.h"
#include "device/win/CUSBDriver.h"
#include "lighting/win/CLedSetDlg.h"
#include "macros/win/CMacroDlg.h"
#include "platform/TimerIds.h"
#include "platform/win/ScopedHandles.h"
#include "platform/win/Win32PointerSettings.h"
#include "platform/win/Win32Registry.h"
#include "platform/win/Win32UserMessages.h"
#include "ui/Dialog.h"

constexpr UINT IDD_MAIN_WINDOW = 102;
// Posted to itself after what may have edited the page: the edits looked at
// once the message that made them is done.
constexpr UINT kWmCheckEdits = WM_APP + 2;  // WM_CHECK_EDITS
constexpr UINT IDI_MAIN_ICON = 128;

struct MainWindowPorts {
    IDriverDevice& device;
    IPauses& pauses;
    IRegistry& registry;
    IProfileFiles& files;
    // The process-wide records the window and its pages edit.
    DeviceSettings& settings;
    ConfigInfo& config;
    // Program folder with its trailing backslash.
    std::u16string programFolder;
    // Null: "Info" boxes owned by the window.
    IUserMessages* messages = nullptr;
    // Null: the Windows pointer options, announced to the window.
    IPointerSettings* pointer = nullptr;
    // Null: the mouse's program actions play, open and run through the system.
    IEventActionRunner* actions = nullptr;
    // Empty: the program that owns the foreground window.
    std::function<std::u16string()> foregroundProgram = nullptr;
    // Null: the user's own registry (HKEY_CURRENT_USER), for what is told once per user.
    IRegistry* userRegistry = nullptr;
};

class CQ3MouseDlg : public CDialog, private IMainWindowView {
public:
    explicit CQ3MouseDlg(const MainWindowPorts& ports, HWND parent = nullptr);
    ~CQ3MouseDlg() override;

    void ShowPage(int page);
    void RefreshControls() override;
    void EnableProfileControls(bool enable);
    void RefreshMacroNames();
    void CloseToolDialogs();
    void Show(bool bringToTop = true);
    // Ends the program unless a modal dialog of the window is open.
    void Exit();

    // What tests and the window's own handlers look at.
    CUSBDriver& Driver() { return m_driver; }
    CProfileStore& Profiles() { return m_profiles; }
    int SelectedProfile() const { return m_controller.SelectedProfile(); }
    int CurrentPage() const { return m_page; }
    bool Initialized() const { return m_initialized; }
    bool Ended() const { return m_controller.Ended(); }
    bool ModalDialogOpen() const { return m_controller.ModalDialogOpen(); }
    bool TrayIconAdded() const { return m_trayIcon.Added(); }
    // The timers that run now (see PeriodicWorkFor).
    const PeriodicWork& RunningWork() const { return m_work; }
    const NOTIFYICONDATAW& TrayIconData() const { return m_trayIcon.Data(); }
    CProgressDlg* ProgressDialog() const { return m_progress.Dialog(); }

    CGDIBitmapBtn& MinimiseButton() { return m_controls.minimise; }
    CGDIBitmapBtn& CloseButton() { return m_controls.close; }
    CGDIBitmapBtn& Tab(int page) { return m_controls.tabs[page - 1]; }
    CGDIBitmapBtn& ApplyButton() { return m_controls.apply; }
    CGDIBitmapBtn& ResetButton() { return m_controls.reset; }
    CGDIBitmapBtn& AutoSwitchBox() { return m_controls.autoSwitch; }
    CGDIBitmapBtn& ProgramButton() { return m_controls.program; }
    CIrrButton& ProfileSelector(int index) { return m_controls.selectors[index]; }
    HWND NameBox() const { return m_controls.nameBox; }
    CButtonDlg* ButtonPage() const { return m_buttonPage.get(); }
    CADVDlg* PerformancePage() const { return m_performancePage.get(); }
    CLedSetDlg* LightingPage() const { return m_lightingPage.get(); }
    CMacroDlg* MacroPage() const { return m_macroPage.get(); }

    bool PreTranslateMessage(MSG& message) override;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The window is ended only by Exit; Enter and Escape never get this far.
    void OnOK() override {}
    void OnCancel() override {}

    // The file-open dialog for a program to bind ("*.exe"); true with the
    // chosen path when confirmed.
    bool ChooseProgramFile(std::u16string& path) override;
    // Timer 18: switching profiles by the foreground program.
    void OnForegroundTimer();
    // Starts and stops the timers for what can be seen now: after every
    // message that may show, hide, activate or minimise the window, switch
    // its page or change a profile's program.
    void UpdatePeriodicWork();
    // WM_DEVICE_EVENT: the actions of a program-action event from the mouse.
    void OnDeviceEvent(WPARAM eventWord);
    // Tells the user that the action of `eventWord` could not be done.
    void OnEventActionFailed(WPARAM eventWord);
    // Whether one of the window's modal dialogs is open.
    bool OwnDialogOpen() const;
    // WM_COPYDATA: a request of q7tctl.exe (MainWindowRemote.cpp); the answer.
    LRESULT OnRemoteRequest(LPARAM lParam);

private:
    // Show without asking for the mouse first: for callers that just did.
    void ShowPresent(bool bringToTop);
    // IMainWindowView
    std::u16string ProfileNameText() override;
    bool AutoSwitchChecked() override { return m_controls.autoSwitch.GetCheck(); }
    void SetAutoSwitchChecked(bool checked) override { m_controls.autoSwitch.SetCheck(checked); }
    void SetProgramText(const std::u16string& text) override;
    void SetProgramButtonVisible(bool shown) override;
    void MarkProfileSelectors(const std::array<bool, kProfileCount>& marked) override;
    void RedrawFromSettings() override;
    bool ConfirmReset() override;
    bool ConfirmImport(const std::u16string& question) override;
    void ShowUnappliedEdits(int profile) override;
    EditsAnswer AskApplyEdits(const std::u16string& profile) override;
    StoredAnswer AskStoredChanged(const std::u16string& profile) override;
    // After a message to one of the window's own windows that may edit the
    // page (input, a command): kWmCheckEdits posted, once.
    void CheckEditsAfter(const MSG& message);
    void ShowMessage(const std::u16string& text) override;
    bool ChooseTextFile(bool save, std::u16string& path) override;
    void ShowNotice(const std::u16string& text) override { m_messages.ShowInfo(text); }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    // The four pages in tab order, null where not made yet.
    std::array<CSkinPage*, 4> Pages() const {
        return {m_buttonPage.get(), m_performancePage.get(), m_lightingPage.get(), m_macroPage.get()};
    }
    void CreatePages();
    void CreatePage(int page);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnButton(HWND button);
    // The notification icon's clicks and its menu's commands, the profile on
    // the mouse, the fallback button and About (MainWindowTray.cpp).
    void OnTrayNotify(LPARAM mouseMessage);
    void OnTrayCommand(unsigned command);
    void ShowProfileOnMouse(int profile) override;
    void OnFallbackButton();
    void ShowFallback();
    void OnAbout();
    void HideWindow(int showCommand);
    // The close button hides the window; the first time for this user the
    // notification icon says where the program went.
    void OnCloseButton();
    // Start-up: the driver device opened and the mouse enabled on a thread of
    // their own while the controls are made; then the notifications of the
    // mouse plugged in or out asked for.
    void OpenDeviceWhileCreatingControls();
    void RegisterDeviceNotifications();
    void OnDeviceChange(WPARAM event, LPARAM data);
    // Opens the driver device and enables the mouse; true when both were taken.
    bool ReconnectDevice();
    void OnReconnectTimer();
    bool IsMousePresent();
    bool IsOwnWindow(HWND hwnd) const;
    // A profile tab's right-click menu: its profile exported to a text file,
    // or replaced by the profile of one. At the pointer, or at `at` (screen).
    void OnProfileMenu(int index, std::optional<POINT> at = std::nullopt);
    // WM_CONTEXTMENU: a profile tab's menu asked for from the keyboard
    // (lParam -1: the Menu key, Shift+F10), at the tab. False for another window.
    bool OnContextMenu(HWND control, LPARAM at);
    // The first activation puts the focus on the chosen page tab, shown.
    void PlaceStartFocus();

    IDriverDevice& m_device;
    DeviceSettings& m_settings;
    ConfigInfo& m_config;
    IRegistry& m_registry;
    CWin32UserMessages m_ownMessages;
    CWin32PointerSettings m_ownPointer;
    IUserMessages& m_messages;
    IPointerSettings& m_pointer;
    CWin32Registry m_ownUserRegistry{HKEY_CURRENT_USER};
    IRegistry& m_userRegistry;
    CUSBDriver m_driver;
    CProfileStore m_profiles;
    CWriteProgress m_progress;
    CSettingsWriter m_writer;
    CMainWindowController m_controller;
    std::u16string m_programFolder;
    IEventActionRunner* m_actions;
    std::function<std::u16string()> m_foregroundProgram;

    CScopedIcon m_icon;  // destroyed after the window, which shows it
    CMainWindowSkin m_skin;
    MainWindowControls m_controls;

    std::unique_ptr<CButtonDlg> m_buttonPage;
    std::unique_ptr<CADVDlg> m_performancePage;
    std::unique_ptr<CLedSetDlg> m_lightingPage;
    std::unique_ptr<CMacroDlg> m_macroPage;

    CTrayIcon m_trayIcon;
    PeriodicWork m_work;
    bool m_active = false;  // the window is the active one of the system's front
    CForegroundNameCache m_foregroundNames;
    CScopedDeviceNotify m_deviceNotify;
    WINDOWPLACEMENT m_placement{};
    int m_page = 0;
    bool m_initialized = false;
    bool m_editCheckPosted = false;
    bool m_startFocusPlaced = false;
};
