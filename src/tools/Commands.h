// q7tctl commands. Each command takes its own arguments (after the command
// word), prints UTF-8 to stdout and returns the exit status: 0 done, 1 a
// failure told on stderr with its reason, kUsageError for arguments it does
// not take (main then prints the command's usage on stderr).
#pragma once

#include <span>

#include <string>
#include "platform/Utf8.h"

constexpr int kUsageError = 2;

using CommandArgs = std::span<char* const>;

struct Command {
    const char* name;
    const char* usage;  // arguments, for the usage text
    const char* summary;  // what it does, after its name: "prints ..."
    const char* const* options;  // the options it takes, each with a value; null-ended
    int (*run)(CommandArgs args);
};

struct DeviceSettings;
// A readable listing of a settings record, one field a line.
void PrintSettings(const DeviceSettings& settings);

// The commands, defined in the *Commands.cpp files.
int RunTexts(CommandArgs args);
int RunXml(CommandArgs args);
int RunDefaults(CommandArgs args);
int RunProfile(CommandArgs args);
int RunPlan(CommandArgs args);
int RunMacro(CommandArgs args);
// profile export/import and macro text/from-text (ProfileTextCommands.cpp): 0 on
// success, 1 on bad input with FILE:LINE: message on stderr.
int RunProfileText(CommandArgs args);
int RunMacroText(CommandArgs args);
// backup and restore of the whole store (BackupCommands.cpp).
int RunBackup(CommandArgs args);
int RunRestore(CommandArgs args);
#ifdef _WIN32
// profile switch N and apply, asked of the running program (RemoteCommands.cpp).
int RunRemoteSwitch(CommandArgs args);
int RunRemoteApply(CommandArgs args);
#endif
