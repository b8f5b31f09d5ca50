#include "app/MainWindowController.h"

#include <cstddef>
#include <cstring>

#include "app/ForegroundSwitch.h"
#include "app/MainWindowRules.h"
#include "device/DriverTransport.h"
#include "localization/TextTable.h"
#include "macros/MacroStore.h"
#include "platform/ByteOrder.h"
#include "platform/Utf8.h"
#include "profiles/ProfileTransfer.h"

namespace {
// The name of profile `index`'s tab.
std::u16string TabName(int index) {
    const std::u16string* names[kProfileCount] = {&str_profile1, &str_profile2, &str_profile3, &str_profile4,
                                                  &str_profile5};
    return index >= 0 && index < kProfileCount ? *names[index] : std::u16string();
}

// The labels of the buttons bound to macros: each macro's name, or that it is missing.
// A macro that is gone keeps its name in the binding: the label says it is
// missing (ButtonPage::LabelText), the saved profile still names it.
void NameMacros(IRegistry& registry, DeviceSettings& settings, const ProfileEntry& entry) {
    for (int i = 0; i < kButtonCount; ++i)
        if (std::optional<MacroRecord> macro = LoadMacro(registry, entry.macroIds[i].get()))
            SetTextField(settings.bindings[i].displayText, macro->Name());
}

// Only selector `index` marked.
std::array<bool, kProfileCount> OnlySelector(int index) {
    std::array<bool, kProfileCount> marked{};
    for (int i = 0; i < kProfileCount; ++i) marked[std::size_t(i)] = i == index;
    return marked;
}
}  // namespace

void CMainWindowController::ShowNotices(const ProfileNotices& notices) {
    for (const std::u16string& text : notices) view_.ShowNotice(text);
}

int CMainWindowController::Write(bool showProgress) {
    // Told while the progress is still shown, as the save finds it: the
    // message box then comes up in front, where the user sees it.
    const int written =
        writer_.WriteSettingsToDevice(showProgress, [this](const ProfileNotices& notices) { ShowNotices(notices); });
    lastWrite_ = written ? LastWrite::Written : LastWrite::Failed;
    if (written) ++writes_;
    if (written && onMouse_ != profiles_.CurrentProfile()) {
        onMouse_ = profiles_.CurrentProfile();
        view_.ShowProfileOnMouse(onMouse_);
    }
    return written;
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
    TakeAppliedState();
}

void CMainWindowController::TakeAppliedState() {
    int current = profiles_.CurrentProfile();
    if (current < 0) return;
    if (!applied_) applied_ = std::make_unique<AppliedState>();
    applied_->settings = profiles_.Settings();
    applied_->entry = profiles_.Config().profiles[current];
    // The page shows the settings it was given, its name box included.
    shownUnapplied_ = -1;
    view_.ShowUnappliedEdits(-1);
}

bool CMainWindowController::HasUnappliedEdits() {
    int current = profiles_.CurrentProfile();
    if (!applied_ || current < 0) return false;
    const DeviceSettings& now = profiles_.Settings();
    // The name is the name box's until Apply takes it; the rest of the record as it is.
    constexpr std::size_t kName = offsetof(DeviceSettings, profileName);
    constexpr std::size_t kAfterName = kName + sizeof(TextField);
    const auto* a = reinterpret_cast<const std::uint8_t*>(&now);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&applied_->settings);
    if (std::memcmp(a, b, kName) != 0 || std::memcmp(a + kAfterName, b + kAfterName, sizeof now - kAfterName) != 0)
        return true;
    if (view_.ProfileNameText() != GetTextField(applied_->settings.profileName)) return true;
    return !SameProfileFields(profiles_.Config().profiles[current], applied_->entry);
}

void CMainWindowController::RecheckEdits() {
    int shown = HasUnappliedEdits() ? profiles_.CurrentProfile() : -1;
    if (shown == shownUnapplied_) return;
    shownUnapplied_ = shown;
    view_.ShowUnappliedEdits(shown);
}

std::u16string CMainWindowController::ShownProfileName() {
    std::u16string name = view_.ProfileNameText();
    return name.empty() ? TabName(profiles_.CurrentProfile()) : name;
}

bool CMainWindowController::SettleEdits() {
    if (!HasUnappliedEdits()) return true;
    EditsAnswer answer = AskModal([&] { return view_.AskApplyEdits(ShownProfileName()); });
    if (ended_) return false;
    switch (answer) {
    case EditsAnswer::Apply: Apply(); return !HasUnappliedEdits();
    case EditsAnswer::Discard: DiscardEdits(); return true;
    case EditsAnswer::Cancel: break;
    }
    RecheckEdits();
    return false;
}

void CMainWindowController::ShowEntry() {
    const ProfileEntry& entry = profiles_.Config().profiles[profiles_.CurrentProfile()];
    view_.SetAutoSwitchChecked(entry.autoSwitch != 0);
    view_.SetProgramText(GetTextField(entry.programName));
    view_.SetProgramButtonVisible(entry.autoSwitch != 0);
}

void CMainWindowController::DiscardEdits() {
    int current = profiles_.CurrentProfile();
    if (!applied_ || current < 0) return;
    profiles_.Settings() = applied_->settings;
    CopyProfileFields(applied_->entry, profiles_.Config().profiles[current]);
    ShowEntry();
    view_.RedrawFromSettings();
    TakeAppliedState();
    // What another program stored meanwhile now shows.
    TakeStoredChanges(false);
}

void CMainWindowController::ReloadShown() {
    ProfileNotices notices;
    bool reloaded = profiles_.ReloadCurrentProfile(notices);
    ShowNotices(notices);
    if (!reloaded) return;
    NameMacros(registry_, profiles_.Settings(), profiles_.Config().profiles[profiles_.CurrentProfile()]);
    ShowEntry();
    view_.RedrawFromSettings();
    TakeAppliedState();
}

bool CMainWindowController::TakeStoredChanges(bool mayAsk) {
    profiles_.TakeStoredEntries();
    if (!profiles_.StoredProfileChanged()) return true;
    if (HasUnappliedEdits()) {
        if (!mayAsk) return true;
        StoredAnswer answer = AskModal([&] { return view_.AskStoredChanged(ShownProfileName()); });
        if (ended_ || answer == StoredAnswer::Cancel) return false;
        if (answer == StoredAnswer::Overwrite) return true;
    }
    ReloadShown();
    return true;
}

void CMainWindowController::LoadProfiles() {
    profiles_.EnsureFirstRunValue();
    ProfileNotices notices;
    ProfileChange change = profiles_.LoadConfigInfo(notices);
    ShowNotices(notices);
    // Entries a stored table still marks active stay so until the next
    // switch, but only the current profile's selector is marked.
    change.selectors = OnlySelector(change.current);
    // The mouse holds what was last written, and the table stores the
    // profile current at that write.
    onMouse_ = change.current;
    fallback_ = LoadFallbackProfile(registry_);
    ShowChange(change);
    view_.ShowProfileOnMouse(onMouse_);
}

void CMainWindowController::SelectProfile(int index) {
    if (!SettleEdits()) {
        // Staying: the clicked selector gives its mark back.
        view_.MarkProfileSelectors(OnlySelector(profiles_.CurrentProfile()));
        return;
    }
    // The clicked selector stays marked even when its profile cannot be loaded.
    view_.MarkProfileSelectors(OnlySelector(index));
    selected_ = index;
    ProfileNotices notices;
    std::optional<ProfileChange> change = profiles_.SwitchProfile(index, false, notices);
    ShowNotices(notices);
    if (change) ShowChange(*change);
}

void CMainWindowController::Apply() {
    if (!TakeStoredChanges(true)) return;
    SetTextField(profiles_.Settings().profileName, view_.ProfileNameText());
    // A button bound to a macro that is gone would do nothing once written:
    // the user hears which ones first, and their labels say so.
    if (std::u16string missing = MissingMacroButtons(); !missing.empty()) {
        RefreshMacroNames();
        view_.RefreshControls();
        view_.ShowMessage(FormatMessageTemplate(str_macro_missing_apply, missing));
    }
    if (WriteAsked()) TakeAppliedState();
}

bool CMainWindowController::ApplyRequested(int index) {
    if (index >= 0) {
        view_.MarkProfileSelectors(OnlySelector(index));
        selected_ = index;
        ProfileNotices notices;
        std::optional<ProfileChange> change = profiles_.SwitchProfile(index, false, notices);
        ShowNotices(notices);
        if (!change) return false;
        ShowChange(*change);
    } else {
        TakeStoredChanges(false);
    }
    SetTextField(profiles_.Settings().profileName, view_.ProfileNameText());
    if (!Write(true)) return false;
    TakeAppliedState();
    return true;
}

bool CMainWindowController::WriteAsked() {
    if (Write(true)) return true;
    // The user asked for the write: a mouse that cannot be reached (its
    // device gone, and not opened again) is said, never passed over.
    if (!device_.IsOpen() || !IsMousePresent(device_)) view_.ShowMessage(str_msg6);
    return false;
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
    if (WriteAsked()) TakeAppliedState();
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
    std::optional<int> entry = ProfileForTick(profiles_.Config(), profiles_.CurrentProfile(), foregroundProgram,
                                              dialogOpen || HasUnappliedEdits(), fallback_, switchMemory_);
    if (!entry) return;
    ProfileNotices notices;
    std::optional<ProfileChange> change = profiles_.SwitchProfile(*entry, true, notices);
    ShowNotices(notices);
    if (change) ShowChange(*change);
}

void CMainWindowController::RefreshMacroNames() {
    int current = profiles_.CurrentProfile();
    if (current < 0) return;
    NameMacros(registry_, profiles_.Settings(), profiles_.Config().profiles[current]);
    // The applied state names the same macros, or a macro renamed would count as an edit.
    if (applied_) NameMacros(registry_, applied_->settings, applied_->entry);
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
        view_.ShowMessage(FormatMessageTemplate(str_text_error, FromUtf8(TextErrorText(error))));
        return;
    }
    // The current profile's import waits on the page for Apply; another
    // profile's goes to its file, and to the mouse when it is applied.
    std::u16string question = index == profiles_.CurrentProfile()
                                  ? str_import_confirm
                                  : FormatMessageTemplate(str_import_other_confirm, TabName(index));
    if (!view_.ConfirmImport(question) || ended_) return;
    if (!ImportProfileText(profiles_, registry_, files_, index, *imported, tickCount))
        view_.ShowMessage(FormatMessageTemplate(str_file_error, profiles_.ProfilePath(index)));
    if (index == profiles_.CurrentProfile()) {
        view_.SetAutoSwitchChecked(profiles_.Config().profiles[index].autoSwitch != 0);
        view_.RedrawFromSettings();
    }
}

void CMainWindowController::ChooseProfile(int index) {
    if (index < 0 || index >= kProfileCount) return;
    const int writesBefore = writes_;
    if (!SettleEdits()) return;
    if (index != profiles_.CurrentProfile()) {
        ProfileNotices notices;
        std::optional<ProfileChange> change = profiles_.SwitchProfile(index, false, notices);
        ShowNotices(notices);
        if (!change) return;
        ShowChange(*change);
    } else if (writes_ != writesBefore) {
        return;  // the answer to the edits' question has just applied it
    }
    Apply();
}

bool CMainWindowController::SetFallbackProfile(std::optional<int> profile) {
    if (!StoreFallbackProfile(registry_, profile)) return false;
    fallback_ = profile;
    return true;
}
