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
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/ForegroundSwitch.h"
#include "app/PeriodicWork.h"
#include "app/SupportInfo.h"
#include "device/ProfileStore.h"
#include "device/WriteSequence.h"
#include "platform/DeviceNotification.h"
#include "platform/DriverDevice.h"
#include "platform/ProfileFiles.h"
#include "platform/Registry.h"

// The answer to "Apply the changes to <profile>?" before the shown profile is left.
enum class EditsAnswer { Apply, Discard, Cancel };
// The answer when the shown profile, with edits on the page, was changed by
// another program since it was loaded: the page written over it, the
// profile as stored loaded in place of the edits, or neither.
enum class StoredAnswer { Overwrite, Reload, Cancel };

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
    // The modal questions and messages (str_resetinfo and the import's
    // `question` with OK and Cancel; an OK message; the file-open dialog for
    // a program; the file dialog for a profile's text, to read or, with
    // `save`, to write, offering `path`).
    virtual bool ConfirmReset() = 0;
    virtual bool ConfirmImport(const std::u16string& question) = 0;
    virtual void ShowMessage(const std::u16string& text) = 0;
    virtual bool ChooseProgramFile(std::u16string& path) = 0;
    virtual bool ChooseTextFile(bool save, std::u16string& path) = 0;
    // What the profile store has to tell: the system's "Info" message box.
    virtual void ShowNotice(const std::u16string& text) = 0;
    // The page holds edits of profile `profile` not yet applied (Apply lit,
    // that profile's selector marked); -1: none.
    virtual void ShowUnappliedEdits(int profile) = 0;
    // str_apply_changes for `profile` (a name), with Apply, Discard and Cancel.
    virtual EditsAnswer AskApplyEdits(const std::u16string& profile) = 0;
    // str_stored_changed for `profile`, with Overwrite, Reload and Cancel.
    virtual StoredAnswer AskStoredChanged(const std::u16string& profile) = 0;
    // The profile the mouse holds now (-1: none known) marked on its selector.
    virtual void ShowProfileOnMouse(int profile) = 0;
};

class CMainWindowController {
public:
    CMainWindowController(IMainWindowView& view, CProfileStore& profiles, CSettingsWriter& writer, IRegistry& registry,
                          IProfileFiles& files, IDriverDevice& device)
        : view_(view), profiles_(profiles), writer_(writer), registry_(registry), files_(files), device_(device) {}

    // Start-up: the first-run value, the profile table and the current
    // profile, shown.
    void LoadProfiles();
    // Profile `index` shown, once the edits of the one shown are settled.
    void SelectProfile(int index);
    // The profile name box's text into the settings, then the write with
    // progress; first, what another program changed in the stored profile
    // is taken (TakeStoredChanges), unless the user cancels.
    void Apply();
    // After the user confirms: the current profile back to defaults, written.
    void Reset();
    void OnAutoSwitchBox();
    void OnProgramButton();
    // Timer 18: the profile bound to `foregroundProgram` becomes current and
    // is written to the mouse without progress, since the user did not ask;
    // after a listed program left the front, the fallback profile, when one
    // is chosen (ProfileForTick); nothing while `dialogOpen` (see
    // ProfileToSwitchTo) or while the page holds unapplied edits, which it
    // would drop.
    void FollowForegroundProgram(std::u16string_view foregroundProgram, bool dialogOpen);
    // A profile chosen from the notification menu: once the edits of the
    // shown profile are settled, profile `index` is shown and applied as the
    // Apply button applies it, with progress.
    void ChooseProfile(int index);
    // The fallback profile of the automatic switch (nothing: off), read at
    // LoadProfiles; setting it stores it, false when the registry refused.
    std::optional<int> FallbackProfile() const { return fallback_; }
    bool SetFallbackProfile(std::optional<int> profile);
    // The profile last written to the mouse (at start-up the one the table
    // marks current), -1 when none; and how the last write ended.
    int ProfileOnMouse() const { return onMouse_; }
    LastWrite LastWriteResult() const { return lastWrite_; }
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
    // About's "Back up...": once the page's edits are settled, the whole
    // store (profiles, table, every macro) written to a text file the user names.
    void BackUpEverything();
    // About's "Restore...": a backup the user names, read and checked, and
    // after one question put in place of the whole store, the state before
    // kept beside it; then shown and written to the mouse. `removeFile`
    // deletes a profile file the backup has none of.
    void RestoreEverything(const std::function<bool(const std::u16string&)>& removeFile);
    // Whether the page differs from the profile as last loaded, applied or
    // discarded: its settings, the name box, the entry's auto-switch flag,
    // program and macros.
    bool HasUnappliedEdits();
    // After anything on the page may have changed: the unapplied-edits look
    // shown as HasUnappliedEdits says (the view hears only of a change).
    void RecheckEdits();
    // Before the shown profile is left (another profile, exit): with
    // unapplied edits, the user chooses to apply them, discard them (the
    // profile as last loaded or applied comes back) or stay. True when the
    // caller may go on.
    bool SettleEdits();
    // What another program (q7tctl) stored since the profiles were loaded:
    // the other profiles' entries taken as they stand; the shown profile,
    // when its file or entry changed, loaded again when the page holds no
    // edits, else, when `mayAsk`, as the user chooses (AskStoredChanged).
    // False when the user cancelled.
    bool TakeStoredChanges(bool mayAsk);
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

    // Asked from outside (q7tctl's profile switch and apply, once the
    // request's rules allowed it): profile `index` loaded as stored, shown
    // and written with progress; index -1: the page as it is written, after
    // what another program stored is taken where the page holds no edits.
    // No question is asked. True when the settings reached the mouse.
    bool ApplyRequested(int index);

private:
    // The profile as loaded, applied or discarded: what the page is compared with.
    struct AppliedState {
        DeviceSettings settings;
        ProfileEntry entry;
    };

    bool ChooseProgram(std::u16string& name, bool guardExit);
    // The write the user asked for, with progress; "not connected" when the
    // mouse cannot be reached. True when the settings reached the mouse.
    bool WriteAsked();
    // The page as it is now becomes the state compared with.
    void TakeAppliedState();
    // The page back to the applied state.
    void DiscardEdits();
    // The shown profile loaded again as stored, and shown.
    void ReloadShown();
    // The controls of the current profile's entry from the table.
    void ShowEntry();
    // The name the questions give the shown profile: its name box, or its tab's.
    std::u16string ShownProfileName();
    // A modal question of the controller's, exit refused while it is open.
    template <typename Ask>
    auto AskModal(Ask ask) {
        modalDialogOpen_ = true;
        auto answer = ask();
        modalDialogOpen_ = false;
        return answer;
    }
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
    int onMouse_ = -1;
    LastWrite lastWrite_ = LastWrite::None;
    int writes_ = 0;  // the writes that reached the mouse
    std::optional<int> fallback_;
    SwitchMemory switchMemory_;
    std::unique_ptr<AppliedState> applied_;
    int shownUnapplied_ = -1;
    bool modalDialogOpen_ = false;
    bool ended_ = false;
};
