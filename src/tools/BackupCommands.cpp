// backup and restore: the whole store (the five profiles, the profile table
// and every macro) to one text file and back, as the program's "Back up..."
// and "Restore..." do it (profiles/Backup.h). With --store DIR the store is a
// folder (tools/FolderRegistry.h) whose profiles, when its table names none,
// lie in DIR/Profile/; q7tctl.exe without it works on the program's own store
// (the registry, and the profiles where its table names them, else in the
// Profile folder beside q7tctl.exe, which the setup puts beside the program).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Utf8.h"
#include "profiles/Backup.h"
#include "tools/Commands.h"
#include "tools/ToolFiles.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "q7tctl: %s\n", message.c_str());
    return 1;
}

// The store of --store DIR, or the program's; false when there is none.
bool OpenBackupStore(CommandArgs& args, CommandStore& store, std::u16string& folder, std::string& problem) {
    std::string dir;
    if (!TakeStoreOption(args, dir) || args.size() != 1) return false;
    if (!OpenStore(dir, store, problem)) return true;
    if (!store.keepsMacros) {
        problem = "name the store with --store DIR: there is no program's store here";
        return true;
    }
    if (!dir.empty()) {
        folder = ToolPath(dir);
        if (folder.back() != u'/' && folder.back() != u'\\') folder += u'/';
    } else {
        folder = ToolPath(ExecutableFolder());
    }
    return true;
}

}  // namespace

int RunBackup(CommandArgs args) {
    CommandStore store;
    std::u16string folder;
    std::string problem;
    if (!OpenBackupStore(args, store, folder, problem)) return kUsageError;
    if (!problem.empty()) return Fail(problem);
    if (!CheckFilePlace(args[0], problem)) return Fail(problem);
    BackupPlace place{store.Registry(), SystemProfileFiles(), folder, {}};
    std::optional<BackupText> backup = MakeBackupText(place, problem);
    if (!backup) return Fail(problem + store.Detail());
    for (const std::string& warning : backup->warnings) std::fprintf(stderr, "q7tctl: warning: %s\n", warning.c_str());
    if (!WriteToolFile(args[0], std::vector<std::uint8_t>(backup->text.begin(), backup->text.end()), problem))
        return Fail(problem);
    return 0;
}

int RunRestore(CommandArgs args) {
    CommandStore store;
    std::u16string folder;
    std::string problem;
    if (!OpenBackupStore(args, store, folder, problem)) return kUsageError;
    if (!problem.empty()) return Fail(problem);
    std::vector<std::uint8_t> probe;
    if (!ReadToolFile(args[0], 1, probe, problem)) return Fail(problem);
    BackupPlace place{store.Registry(), SystemProfileFiles(), folder, [](const std::u16string& path) {
                          std::string why;
                          return RemoveToolFile(path, why);
                      }};
    RestoreOutcome outcome = RestoreFromFile(place, ToolPath(args[0]));
    if (!outcome.previousState.empty())
        std::printf("the state before the restore is kept in %s\n", ToUtf8(outcome.previousState).c_str());
    if (outcome.restored) return 0;
    if (outcome.error.line > 0) {
        std::fprintf(stderr, "%s:%d: %s\n", args[0], outcome.error.line, outcome.error.message.c_str());
        std::fputs("q7tctl: nothing was restored\n", stderr);
        return 1;
    }
    return Fail(outcome.error.message + store.Detail() +
                (outcome.previousState.empty() ? "; nothing was restored" : "; the store is as it was"));
}
