// What the main window's buttons do, without the window: Apply, Reset, the
// profile selection, the auto-switch box and its program, the profile that
// follows the program in front, the macro names of the current profile, the
// exit guard, the export and import of a profile from its tab's menu and the
// decoding of device notifications. The window implements IMainWindowView
// and turns its messages into calls here; the profile store returns what each
// load, switch or save changed and what it has to tell, and the controller
// shows it, so calls go one way: window, controller, store. The native tests
// drive it on the fakes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/PeriodicWork.h"
#include "device/ProfileStore.h"
#include "device/WriteSequence.h"
#include "platform/DriverDevice.h"
#include "platform/ProfileFiles.h"
#include "platform/Registry.h"

class IMainWindowView {
public:
    virtual ~IMainWindowView() = default;
    // The text of the profile name box.
    virtual std::u16string ProfileNameText() = 0;
    virtual bool AutoSwitchChecked() = 0;
    virtual void SetAutoSwitchChecked(bool checked) = 0;
    virtual void SetProgramText(const std::u16string& text) = 0;
    virtual void SetProgramButtonVisible(bool shown) = 0;
    // Marks the profile selectors that are true and unmarks the others.
    virtual void MarkProfileSelectors(const std::array<bool, kProfileCount>& marked) = 0;
    // The name box, the program button and every page from the records.
    virtual void RefreshControls() = 0;
    // RefreshControls, then the whole window repainted.
    virtual void RedrawFromSettings() = 0;
    // The modal questions and messages (str_resetinfo and str_import_confirm
    // with OK and Cancel; an OK message; the file-open dialog for a program;
    // the file dialog for a profile's text, to read or, with `save`, to
    // write, offering `path`).
    virtual bool ConfirmReset() = 0;
    virtual bool ConfirmImport() = 0;
    virtual void ShowMessage(const std::u16string& text) = 0;
    virtual bool ChooseProgramFile(std::u16string& path) = 0;
    virtual bool ChooseTextFile(bool save, std::u16string& path) = 0;
    // What the profile store has to tell: the system's "Info" message box.
    virtual void ShowNotice(const std::u16string& text) = 0;
};

// A device notification as the main window sees it.
enum class MouseNotification { None, Arrived, Removed };

// Decodes WM_DEVICECHANGE: `event` is wParam, `broadcast` the bytes lParam
// points at, as long as its size field says. Only a device-interface
// arrival or removal whose path holds the mouse's hardware ID counts.
MouseNotification DecodeDeviceNotification(std::uintptr_t event, std::span<const std::uint8_t> broadcast);

class CMainWindowController {
public:
    CMainWindowController(IMainWindowView& view, CProfileStore& profiles, CSettingsWriter& writer, IRegistry& registry,
                          IProfileFiles& files, IDriverDevice& device)
        : view_(view), profiles_(profiles), writer_(writer), registry_(registry), files_(files), device_(device) {}

    // Start-up: the first-run value, the profile table and the current
    // profile, shown.
    void LoadProfiles();
    void SelectProfile(int index);
    // The profile name box's text into the settings, then the write with progress.
    void Apply();
    // After the user confirms: the current profile back to defaults, written.
    void Reset();
    void OnAutoSwitchBox();
    void OnProgramButton();
    // Timer 18: the profile bound to `foregroundProgram` becomes current and
    // is written to the mouse without progress, since the user did not ask;
    // nothing while `dialogOpen` (see ProfileToSwitchTo).
    void FollowForegroundProgram(std::u16string_view foregroundProgram, bool dialogOpen);
    // The names of the current profile's macros into the bindings' texts; a
    // button bound to a macro that cannot be loaded says it is missing.
    void RefreshMacroNames();
    // A profile tab's menu: profile `index` written to a text file the user
    // names, the profile's macros that could not be read told afterwards.
    void ExportProfile(int index);
    // A text file the user names read, and after the user confirms, put in
    // place of profile `index` (new macro identifiers from `tickCount`); the
    // current profile's controls then show it. A file that cannot be read,
    // is no profile (with the line of the fault) or cannot be stored is told.
    void ImportProfile(int index, std::uint32_t tickCount);
    // The buttons, numbered from 1 and joined by ", ", bound to a macro that
    // cannot be loaded; empty when there is none.
    std::u16string MissingMacroButtons();
    // The timers the window runs, seen as it is, for the profiles as they are now.
    PeriodicWork PeriodicWorkFor(const WindowSight& sight) const {
        return ::PeriodicWorkFor(sight, profiles_.Config());
    }

    // Exit is refused while a modal dialog of the window is open: one of the
    // controller's own, an information message, or a page's dialog.
    bool CanExit(bool infoMessageShowing, bool pageDialogOpen) const {
        return !modalDialogOpen_ && !infoMessageShowing && !pageDialogOpen;
    }
    // The window ended while a modal dialog of the controller was open: what
    // the dialog answered is dropped.
    void SetEnded() { ended_ = true; }
    bool Ended() const { return ended_; }

    int SelectedProfile() const { return selected_; }
    bool ModalDialogOpen() const { return modalDialogOpen_; }

private:
    bool ChooseProgram(std::u16string& name, bool guardExit);
    // The write the user asked for, with progress; "not connected" when the
    // mouse cannot be reached.
    void WriteAsked();
    // What a load or a switch of profiles changed, on screen and in the mouse.
    void ShowChange(const ProfileChange& change);
    void ShowNotices(const ProfileNotices& notices);
    // A write, with what its save of the profile file has to tell.
    int Write(bool showProgress);

    IMainWindowView& view_;
    CProfileStore& profiles_;
    CSettingsWriter& writer_;
    IRegistry& registry_;
    IProfileFiles& files_;
    IDriverDevice& device_;
    int selected_ = 0;
    bool modalDialogOpen_ = false;
    bool ended_ = false;
};
