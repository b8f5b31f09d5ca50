#include "app/MainWindowController.h"

#include "app/ForegroundSwitch.h"
#include "app/MainWindowRules.h"
#include "device/DriverTransport.h"
#include "localization/TextTable.h"
#include "macros/MacroStore.h"
#include "platform/ByteOrder.h"
#include "platform/Utf8.h"
#include "profiles/ProfileTransfer.h"

namespace {
// dbt.h: the events and the broadcast layout the main window reads.
constexpr std::uintptr_t kDeviceArrival = 0x8000;  // DBT_DEVICEARRIVAL
constexpr std::uintptr_t kDeviceRemoveComplete = 0x8004;  // DBT_DEVICEREMOVECOMPLETE
constexpr std::uint32_t kDeviceInterfaceType = 5;  // DBT_DEVTYP_DEVICEINTERFACE
constexpr std::size_t kBroadcastSize = 0;  // dbch_size
constexpr std::size_t kBroadcastType = 4;  // dbch_devicetype
constexpr std::size_t kInterfaceName = 28;  // dbcc_name, after the class GUID at 12

// Only selector `index` marked.
std::array<bool, kProfileCount> OnlySelector(int index) {
    std::array<bool, kProfileCount> marked{};
    for (int i = 0; i < kProfileCount; ++i) marked[std::size_t(i)] = i == index;
    return marked;
}
}  // namespace

MouseNotification DecodeDeviceNotification(std::uintptr_t event, std::span<const std::uint8_t> b) {
    if (event != kDeviceArrival && event != kDeviceRemoveComplete) return MouseNotification::None;
    if (b.size() <= kInterfaceName || ReadLE32(&b[kBroadcastType]) != kDeviceInterfaceType)
        return MouseNotification::None;
    // The name runs to the end of the structure as the system gave its size.
    std::size_t size = ReadLE32(&b[kBroadcastSize]);
    if (size > b.size()) size = b.size();
    std::u16string path;
    for (std::size_t at = kInterfaceName; at + 1 < size; at += 2) {
        char16_t c = char16_t(b[at] | b[at + 1] << 8);
        if (c == 0) break;
        path.push_back(c);
    }
    if (!IsMouseDevicePath(path)) return MouseNotification::None;
    return event == kDeviceArrival ? MouseNotification::Arrived : MouseNotification::Removed;
}

void CMainWindowController::ShowNotices(const ProfileNotices& notices) {
    for (const std::u16string& text : notices) view_.ShowNotice(text);
}

int CMainWindowController::Write(bool showProgress) {
    // Told while the progress is still shown, as the save finds it: the
    // message box then comes up in front, where the user sees it.
    return writer_.WriteSettingsToDevice(showProgress, [this](const ProfileNotices& notices) { ShowNotices(notices); });
}

void CMainWindowController::ShowChange(const ProfileChange& change) {
    if (change.autoSwitchBox) view_.SetAutoSwitchChecked(*change.autoSwitchBox);
    if (change.programButton) {
        view_.SetProgramText(change.programButton->programName);
        view_.SetProgramButtonVisible(change.programButton->shown);
    }
    view_.MarkProfileSelectors(change.selectors);
    selected_ = change.current;
    if (change.writeToDevice) Write(false);
    if (change.refreshControls) view_.RefreshControls();
}

void CMainWindowController::LoadProfiles() {
    profiles_.EnsureFirstRunValue();
    ProfileNotices notices;
    ProfileChange change = profiles_.LoadConfigInfo(notices);
    ShowNotices(notices);
    // Entries a stored table still marks active stay so until the next
    // switch, but only the current profile's selector is marked.
    change.selectors = OnlySelector(change.current);
    ShowChange(change);
}

void CMainWindowController::SelectProfile(int index) {
    // The clicked selector stays marked even when its profile cannot be loaded.
    view_.MarkProfileSelectors(OnlySelector(index));
    selected_ = index;
    ProfileNotices notices;
    std::optional<ProfileChange> change = profiles_.SwitchProfile(index, false, notices);
    ShowNotices(notices);
    if (change) ShowChange(*change);
}

void CMainWindowController::Apply() {
    SetTextField(profiles_.Settings().profileName, view_.ProfileNameText());
    // A button bound to a macro that is gone would do nothing once written:
    // the user hears which ones first, and their labels say so.
    if (std::u16string missing = MissingMacroButtons(); !missing.empty()) {
        RefreshMacroNames();
        view_.RefreshControls();
        view_.ShowMessage(FormatMessageTemplate(str_macro_missing_apply, missing));
    }
    WriteAsked();
}

void CMainWindowController::WriteAsked() {
    if (Write(true)) return;
    // The user asked for the write: a mouse that cannot be reached (its
    // device gone, and not opened again) is said, never passed over.
    if (!device_.IsOpen() || !IsMousePresent(device_)) view_.ShowMessage(str_msg6);
}

std::u16string CMainWindowController::MissingMacroButtons() {
    int current = profiles_.CurrentProfile();
    if (current < 0) return {};
    const ProfileEntry& entry = profiles_.Config().profiles[current];
    std::u16string buttons;
    for (int i = 0; i < kButtonCount; ++i) {
        if (profiles_.Settings().bindings[i].type != FunctionType::Macro) continue;
        if (LoadMacro(registry_, entry.macroIds[i].get())) continue;
        if (!buttons.empty()) buttons += u", ";
        buttons += char16_t(u'1' + i);  // numbered as on the button page
    }
    return buttons;
}

void CMainWindowController::Reset() {
    modalDialogOpen_ = true;
    bool confirmed = view_.ConfirmReset();
    modalDialogOpen_ = false;
    if (!confirmed || ended_ || !IsMousePresent(device_)) return;
    ResetCurrentProfile(profiles_.Settings(), profiles_.Config(), profiles_.CurrentProfile());
    view_.SetAutoSwitchChecked(false);
    view_.RedrawFromSettings();
    WriteAsked();
}

// The file dialog for a program; its file name, or false when none was chosen
// or the window ended meanwhile. Only the auto-switch box guards exit with it.
bool CMainWindowController::ChooseProgram(std::u16string& name, bool guardExit) {
    modalDialogOpen_ = guardExit;
    std::u16string path;
    bool chosen = view_.ChooseProgramFile(path);
    modalDialogOpen_ = false;
    if (!chosen || ended_) return false;
    name = ProgramFileName(path);
    return true;
}

void CMainWindowController::OnAutoSwitchBox() {
    int current = profiles_.CurrentProfile();
    if (view_.AutoSwitchChecked()) {
        ClearProgram(profiles_.Config(), current);
        view_.SetProgramButtonVisible(false);
        view_.SetAutoSwitchChecked(false);
        return;
    }
    view_.SetAutoSwitchChecked(true);
    std::u16string name;
    bool chosen = ChooseProgram(name, true);
    if (ended_) return;
    ProgramChoice choice = chosen ? ::ChooseProgram(profiles_.Config(), current, name, true) : ProgramChoice::NoProfile;
    if (choice == ProgramChoice::Stored) {
        view_.SetProgramText(name);
        view_.SetProgramButtonVisible(true);
        return;
    }
    if (choice == ProgramChoice::Duplicate) view_.ShowMessage(str_msg7);
    view_.SetAutoSwitchChecked(false);
}

void CMainWindowController::OnProgramButton() {
    std::u16string name;
    if (!ChooseProgram(name, false)) return;
    switch (::ChooseProgram(profiles_.Config(), profiles_.CurrentProfile(), name, false)) {
    case ProgramChoice::Stored: view_.SetProgramText(name); break;
    case ProgramChoice::Duplicate: view_.ShowMessage(str_msg7); break;
    case ProgramChoice::NoProfile: break;
    }
}

void CMainWindowController::FollowForegroundProgram(std::u16string_view foregroundProgram, bool dialogOpen) {
    std::optional<int> entry =
        ProfileToSwitchTo(profiles_.Config(), profiles_.CurrentProfile(), foregroundProgram, dialogOpen);
    if (!entry) return;
    ProfileNotices notices;
    std::optional<ProfileChange> change = profiles_.SwitchProfile(*entry, true, notices);
    ShowNotices(notices);
    if (change) ShowChange(*change);
}

void CMainWindowController::RefreshMacroNames() {
    int current = profiles_.CurrentProfile();
    if (current < 0) return;
    const ProfileEntry& entry = profiles_.Config().profiles[current];
    for (int i = 0; i < kButtonCount; ++i) {
        // A macro that is gone keeps its name in the binding: the label says
        // it is missing (ButtonPage::LabelText), the saved profile still names it.
        if (std::optional<MacroRecord> macro = LoadMacro(registry_, entry.macroIds[i].get()))
            SetTextField(profiles_.Settings().bindings[i].displayText, macro->Name());
    }
}

void CMainWindowController::ExportProfile(int index) {
    // The current profile goes out with the name its box shows, as Apply would store it.
    if (index == profiles_.CurrentProfile()) SetTextField(profiles_.Settings().profileName, view_.ProfileNameText());
    std::u16string problem;
    std::optional<ProfileExport> exported = ExportProfileText(profiles_, registry_, files_, index, problem);
    if (!exported) {
        // A tab never opened has no file yet: nothing is wrong with any file.
        const bool unused = files_.OpenExisting(profiles_.ProfilePath(index)) == FileStatus::NotFound;
        view_.ShowMessage(unused ? FormatMessageTemplate(str_export_unused, std::u16string(1, char16_t(u'1' + index)))
                                 : FormatMessageTemplate(str_file_error, problem));
        return;
    }
    std::u16string path = u"Profile" + std::u16string(1, char16_t(u'1' + index)) + u".txt";
    if (!view_.ChooseTextFile(true, path) || ended_) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(exported->text.data());
    if (files_.WriteWhole(path, std::span(bytes, exported->text.size())) != FileStatus::Ok) {
        view_.ShowMessage(FormatMessageTemplate(str_file_error, path));
        return;
    }
    if (!exported->missing.empty()) {
        std::string missing;
        for (const std::string& line : exported->missing) missing.append("\n").append(line);
        view_.ShowMessage(FormatMessageTemplate(str_export_missing, FromUtf8(missing)));
    }
}

void CMainWindowController::ImportProfile(int index, std::uint32_t tickCount) {
    std::u16string path;
    if (!view_.ChooseTextFile(false, path) || ended_) return;
    // A profile's text is a few kilobytes; a file far beyond that is no profile.
    constexpr std::size_t kLargestText = 4 << 20;
    std::vector<std::uint8_t> bytes;
    if (files_.Read(path, kLargestText, bytes) != FileStatus::Ok) {
        view_.ShowMessage(FormatMessageTemplate(str_file_error, path));
        return;
    }
    TextError error;
    std::unique_ptr<ImportedProfile> imported = ParseProfileText(std::string(bytes.begin(), bytes.end()), error);
    if (!imported) {
        std::string where;
        if (error.line > 0) where.append("line ").append(std::to_string(error.line)).append(": ");
        view_.ShowMessage(FormatMessageTemplate(str_text_error, FromUtf8(where + error.message)));
        return;
    }
    if (!view_.ConfirmImport() || ended_) return;
    if (!ImportProfileText(profiles_, registry_, files_, index, *imported, tickCount))
        view_.ShowMessage(FormatMessageTemplate(str_file_error, profiles_.ProfilePath(index)));
    if (index == profiles_.CurrentProfile()) {
        view_.SetAutoSwitchChecked(profiles_.Config().profiles[index].autoSwitch != 0);
        view_.RedrawFromSettings();
    }
}
