// A folder of macro records as the program's registry, for q7tctl's
// --macros DIR: the macro key of an identifier is the record file
// DIR/<identifier in eight hex digits>.bin (its default value the file's
// bytes), and the settings key's "ConfigInfo" value is the profile table,
// DIR/config.bin. The profile transfer, the dry run and the macro store's
// functions work on it as on the registry, so that q7tctl's import is the
// program's. Files go through the profile-files port (a write replaces a
// file whole); the caller lists the folder once and removes files (what
// takes back a failed import), because the port does neither.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ProfileFiles.h"
#include "platform/Registry.h"

// "0000002A.bin": the name a macro record file is written under.
std::u16string MacroFileName(std::uint32_t identifier);
// The identifier a file name gives: eight hex digits in any case, then ".bin".
std::optional<std::uint32_t> MacroFileIdentifier(std::u16string_view name);

constexpr char16_t kTableFileName[] = u"config.bin";

class CFolderRegistry : public IRegistry {
public:
    using RemoveFile = std::function<bool(const std::u16string& path)>;
    // `names`: the names of what the folder holds (files and folders alike).
    CFolderRegistry(IProfileFiles& files, std::u16string folder, const std::vector<std::u16string>& names,
                    RemoveFile remove);

    long OpenKey(std::u16string_view path, std::uint32_t access, RegKey& key) override;
    long CreateKey(std::u16string_view path, std::uint32_t access, RegKey& key, bool& created) override;
    long QueryValue(RegKey key, std::u16string_view name, std::uint32_t& type, std::uint8_t* data,
                    std::uint32_t& size) override;
    long SetValue(RegKey key, std::u16string_view name, std::uint32_t type, const std::uint8_t* data,
                  std::uint32_t size) override;
    long EnumKey(RegKey key, std::uint32_t index, std::u16string& name) override;
    long DeleteKey(RegKey key, std::u16string_view subkey) override;
    long DeleteValue(RegKey key, std::u16string_view name) override;
    void CloseKey(RegKey key) override;

    // The file of the last access that failed, and why, for messages.
    struct FileProblem {
        std::u16string path;
        FileStatus status;
    };
    const std::optional<FileProblem>& LastProblem() const { return problem_; }

    std::u16string PathOf(std::u16string_view fileName) const;

private:
    // What a key of the program's registry is here.
    struct Node {
        enum Kind { Settings, MacroBase, Macro } kind;
        std::uint32_t identifier = 0;
    };
    std::optional<Node> Find(std::u16string_view path) const;
    bool Exists(const Node& node) const;
    // The file holding a value, or nothing for a value the folder does not keep.
    std::optional<std::u16string> ValueFile(const Node& node, std::u16string_view name) const;
    long Fail(const std::u16string& path, FileStatus status);

    IProfileFiles& files_;
    std::u16string folder_;
    RemoveFile remove_;
    std::map<std::uint32_t, std::u16string> records_;  // identifier -> file name as found
    std::set<std::uint32_t> emptyKeys_;  // macro keys made but not yet given a record
    std::map<std::u16string, std::vector<std::uint8_t>> read_;  // files read, by path
    std::map<RegKey, Node> handles_;
    RegKey nextHandle_ = 0x100;
    std::optional<FileProblem> problem_;
};
