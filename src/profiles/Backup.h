// Back up and restore everything the program keeps: the five profile files,
// the profile table (each entry's names, file, program, flags and macros) and
// every macro of the store, bound or not, as one text. The main window's
// "Back up..." and "Restore..." and q7tctl's backup and restore call these
// through the ports. The profiles are written as their exports
// (profiles/ProfileText.h), the macros as the macro blocks of that format:
//
//     q7t-backup 1
//
//     [profile 1]
//     entry-magic 0000bebe
//     entry-active 1
//     entry-auto-switch 0
//     entry-name "Profile 1"
//     entry-file "C:\\Program Files\\Q7T Mouse\\Profile\\Profile1.cfg"
//     entry-program ""
//     entry-macros 00000000 0000002a 00000000 00000000 00000000 00000000 00000000
//     q7t-profile 1
//     name "Profile 1"
//     ...
//
//     [profile 2]
//     ...
//     no-profile-file
//
//     [macros]
//     macro "Burst"
//     id 0000002a
//     ...
//     end
//
// A store without a profile table says "table none" after the version line
// and its sections hold no entry lines. The entry lines are the table; the
// profile text's auto-switch and program lines repeat them so that a section
// reads alone as an export. Backup then restore gives back the same table,
// macro records and profile files, byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/SettingsRecords.h"
#include "macros/MacroRecord.h"
#include "platform/ProfileFiles.h"
#include "platform/Registry.h"
#include "platform/TextLines.h"

constexpr std::string_view kBackupVersionLine = "q7t-backup 1";

// Where the store lives.
struct BackupPlace {
    IRegistry& registry;  // the profile table and the macro store
    IProfileFiles& files;  // the profile files, where the table names them
    // With its trailing separator: an entry that names no file has its
    // profile at "<folder>Profile\ProfileN.cfg", as the program puts it.
    std::u16string programFolder;
    // Removes a profile file the restored store has none of; empty: such a
    // file stays where it is (the table no longer counts it as saved).
    std::function<bool(const std::u16string& path)> removeFile;
};

struct BackupText {
    std::string text;
    // What was left out, one line each: a profile file that is not a profile.
    std::vector<std::string> warnings;
};
// The store as one text; nothing, with `problem` (English, naming the file or
// the value), when the table, a macro or a profile file cannot be read.
std::optional<BackupText> MakeBackupText(const BackupPlace& place, std::string& problem);

// What a backup holds, read and checked.
struct BackupContents {
    struct Profile {
        ProfileEntry entry{};  // meaningful when the backup has a table
        // The profile file's bytes; nothing: the store had none.
        std::optional<std::vector<std::uint8_t>> file;
    };
    bool hasTable = false;
    std::array<Profile, kProfileCount> profiles;
    std::vector<MacroRecord> macros;  // each identifier once
};
// Nothing, with `error` on the first wrong line, when any line is wrong or a
// part is missing: a damaged backup restores nothing.
std::unique_ptr<BackupContents> ParseBackupText(std::string_view text, TextError& error);

// The profile file of entry `index` of `table` (null: no table).
std::u16string BackupProfilePath(const BackupPlace& place, const ProfileEntry* entry, int index);

// Replaces the store with the backup: its table (or none), exactly its
// macros, its profile files (and removes the ones it has none of). Checked
// before the first write; a write that fails takes back the ones before it,
// so that either the whole backup is in place or the store is as it was.
// False with `problem` (English) when it failed.
bool RestoreBackup(const BackupPlace& place, const BackupContents& backup, std::string& problem);

// The name the state before a restore is kept under, beside the backup
// restored: "<folder><stem> (before restore).txt", then "(before restore 2)"
// and on, the first that `taken` does not claim.
std::u16string PreviousStatePath(const std::u16string& backupPath,
                                 const std::function<bool(const std::u16string&)>& taken);

// The store written to the backup file `path`; false with `problem`.
bool BackupToFile(const BackupPlace& place, const std::u16string& path, std::vector<std::string>& warnings,
                  std::string& problem);

struct RestoreOutcome {
    bool restored = false;
    // Why not: the file's line (0: the file as a whole) and what is wrong.
    TextError error;
    // Where the state before the restore was kept (also when a later step failed).
    std::u16string previousState;
};
// The backup file `path` read and checked, the store as it is now kept in a
// file beside it (PreviousStatePath), then the store replaced (RestoreBackup).
// Nothing is changed when the file is damaged or the state cannot be kept.
RestoreOutcome RestoreFromFile(const BackupPlace& place, const std::u16string& path);
