// About's "Back up..." and "Restore...": the whole store to one text file
// and back, through the same ports as the rest of the controller.
#include "app/MainWindowController.h"
#include "localization/TextTable.h"
#include "platform/Utf8.h"
#include "profiles/Backup.h"

void CMainWindowController::BackUpEverything() {
    // The backup holds the store: edits on the page go in once applied.
    if (!SettleEdits()) return;
    std::u16string path = u"Q7T backup.txt";
    if (!view_.ChooseTextFile(true, path) || ended_) return;
    const BackupPlace place{registry_, files_, profiles_.ProgramFolder(), {}};
    std::vector<std::string> warnings;
    std::string problem;
    if (!BackupToFile(place, path, warnings, problem)) {
        view_.ShowMessage(FormatMessageTemplate(str_backup_failed, FromUtf8(problem)));
        return;
    }
    std::string left;
    for (const std::string& line : warnings) left.append("\n").append(line);
    view_.ShowMessage(FormatMessageTemplate(str_backup_done, path) + FromUtf8(left));
}

void CMainWindowController::RestoreEverything(const std::function<bool(const std::u16string&)>& removeFile) {
    std::u16string path;
    if (!view_.ChooseTextFile(false, path) || ended_) return;
    // One question for the whole store; the page's edits go with it.
    if (!AskModal([&] { return view_.ConfirmImport(str_restore_confirm); }) || ended_) return;
    const BackupPlace place{registry_, files_, profiles_.ProgramFolder(), removeFile};
    const RestoreOutcome outcome = RestoreFromFile(place, path);
    if (!outcome.restored) {
        view_.ShowMessage(FormatMessageTemplate(str_restore_failed, FromUtf8(TextErrorText(outcome.error))));
        return;
    }
    // The restored table names the current profile: shown, then written, so
    // that the mouse holds what the store now says.
    LoadProfiles();
    view_.RedrawFromSettings();
    if (WriteAsked()) TakeAppliedState();
    view_.ShowMessage(FormatMessageTemplate(str_restore_done, outcome.previousState));
}
