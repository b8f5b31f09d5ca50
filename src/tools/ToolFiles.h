// q7tctl's files: every file and folder a command names is read, written and
// listed here, through the profile-files port and std::filesystem's
// overloads that report instead of throwing, so that a folder where a file
// belongs, a missing folder or a denied file ends a command with status 1
// and the reason, never with an uncaught exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ProfileFiles.h"
#include "tools/FolderRegistry.h"

// A command-line path as the ports take it.
std::u16string ToolPath(const std::string& path);

// "PATH: it is a folder", "PATH: no such file", "PATH: its folder does not
// exist", "PATH: access denied", ...: why `path` could not be read or written.
std::string FileProblemText(const std::u16string& path, FileStatus status);

// The file's bytes, at most `limit` of them; false with `problem` set.
bool ReadToolFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes, std::string& problem);
// Replaces the file whole (the port's temporary file and rename); false with `problem` set.
bool WriteToolFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& problem);

// The folder of --macros DIR as the program's registry; null with `problem`
// when it cannot be listed.
std::unique_ptr<CFolderRegistry> OpenMacroFolder(const std::string& folder, std::string& problem);
// The reason of the folder registry's last failed file access, or "".
std::string FolderProblem(const CFolderRegistry& registry);

// A file can be written at `path` as far as the folders tell (not a folder
// itself, its folder there); false with `problem` set.
bool CheckFilePlace(const std::string& path, std::string& problem);
// The last part of a path ("0000002A.bin").
std::u16string FileNameOf(const std::string& path);

// The macro store and profile table a command works on: a folder (--store
// DIR), the program's registry (q7tctl.exe without it), or none (q7tctl
// elsewhere without it: an empty store in memory, whose writes are dropped:
// nothing is bound, and a profile that binds macros cannot be imported).
struct CommandStore {
    std::unique_ptr<IRegistry> owned;
    CFolderRegistry* folder = nullptr;
    bool keepsMacros = true;

    IRegistry& Registry() { return *owned; }
    // " (DIR/0000002A.bin: it is a folder, not a file)", or "".
    std::string Detail() const;
};
// `dir` empty: the program's store, where there is one.
bool OpenStore(const std::string& dir, CommandStore& store, std::string& problem);

// Splits off "--store DIR" (or the older "--macros DIR"), which comes last;
// false on a usage error.
bool TakeStoreOption(std::span<char* const>& args, std::string& dir);

// Removes a file; false with `problem` set (the system's reason).
bool RemoveToolFile(const std::u16string& path, std::string& problem);

// The folder q7tctl runs from, with its trailing separator; empty when unknown.
std::string ExecutableFolder();
