// profile export / import and macro text / from-text: profiles and macros as
// text, to back up, move to another PC or edit by hand. The profile's parts
// go through profiles/ProfileTransfer.h on the ports, as in the program: an
// import is the program's own flow. With --macros DIR the registry is a
// folder of records named by identifier (0000002A.bin) with the profile
// table in DIR/config.bin (tools/FolderRegistry.h); q7tctl.exe without it
// uses the program's own store and table in the registry.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device/ProfileStore.h"
#include "macros/MacroStore.h"
#include "macros/MacroText.h"
#include "platform/TextFormat.h"
#include "platform/Utf8.h"
#include "profiles/ProfileTransfer.h"
#include "tools/Commands.h"
#include "tools/ToolFiles.h"

namespace {

// A text far beyond this is no profile or macro text.
constexpr std::size_t kLargestText = 64u << 20;

int Fail(const std::string& message) {
    std::fprintf(stderr, "q7tctl: %s\n", message.c_str());
    return 1;
}

int BadInput(const std::string& file, int line, const std::string& message) {
    if (line > 0)
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", file.c_str(), message.c_str());
    return 1;
}

bool ReadText(const std::string& path, std::string& text, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    if (!ReadToolFile(path, kLargestText + 1, bytes, problem)) return false;
    if (bytes.size() > kLargestText) {
        problem = path + " is larger than any profile or macro text (" + std::to_string(kLargestText) + " bytes)";
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// The profile table's entry of a profile file: the one whose file has its
// name, else "ProfileN.cfg" as the program names them, else the first
// active entry, else profile 1.
int EntryOf(const ConfigInfo& table, const std::string& profilePath) {
    std::u16string name = AsciiLower(FileNameOf(profilePath));
    for (int i = 0; i < kProfileCount; ++i) {
        std::u16string file = GetTextField(table.profiles[i].profileFile);
        std::size_t slash = file.find_last_of(u"\\/");
        if (!file.empty() && AsciiLower(file.substr(slash == std::u16string::npos ? 0 : slash + 1)) == name) return i;
    }
    for (int i = 0; i < kProfileCount; ++i)
        if (name == u"profile" + FromUtf8(std::to_string(i + 1)) + u".cfg") return i;
    for (int i = 0; i < kProfileCount; ++i)
        if (IsActiveProfile(table.profiles[i])) return i;
    return 0;
}

int ExportProfile(const std::string& profilePath, CommandStore& store) {
    auto profile = std::make_unique<ProfileParts>();
    // One byte more than a profile holds, so that a longer file is refused.
    switch (ReadProfileParts(SystemProfileFiles(), ToolPath(profilePath), kProfileFileSize + 1, *profile)) {
    case ProfileFileRead::CannotRead: {
        std::string problem;
        std::vector<std::uint8_t> bytes;
        ReadToolFile(profilePath, 1, bytes, problem);
        return Fail(problem.empty() ? "cannot read " + profilePath : problem);
    }
    case ProfileFileRead::NotAProfile: return BadInput(profilePath, 0, "not a profile file");
    case ProfileFileRead::Ok: break;
    }
    IRegistry& registry = store.Registry();
    auto table = std::make_unique<ConfigInfo>();
    switch (ReadProfileTable(registry, *table)) {
    case ProfileTableRead::CannotRead: return Fail("cannot read the profile table" + store.Detail());
    case ProfileTableRead::Ok: TakeTableEntry(table->profiles[EntryOf(*table, profilePath)], *profile); break;
    case ProfileTableRead::Missing: FindMacrosByName(registry, *profile); break;
    }
    ProfileExport exported = ProfileToText(*profile, [&](std::uint32_t id) { return LoadMacro(registry, id); });
    std::fwrite(exported.text.data(), 1, exported.text.size(), stdout);
    for (const std::string& missing : exported.missing) std::fprintf(stderr, "q7tctl: warning: %s\n", missing.c_str());
    return 0;
}

int ImportProfile(const std::string& textPath, const std::string& profilePath, CommandStore& store) {
    std::string text, problem;
    if (!ReadText(textPath, text, problem)) return Fail(problem);
    TextError error;
    std::unique_ptr<ImportedProfile> imported = ParseProfileText(text, error);
    if (!imported) return BadInput(textPath, error.line, error.message);
    bool bindsMacros = !imported->macros.empty();
    if (bindsMacros && !store.keepsMacros)
        return BadInput(textPath, 0, "the profile binds macros: name a folder for them with --macros DIR");
    if (!CheckFilePlace(profilePath, problem)) return Fail(problem);

    IRegistry& registry = store.Registry();
    auto table = std::make_unique<ConfigInfo>();
    ProfileTableRead read = ReadProfileTable(registry, *table);
    if (read == ProfileTableRead::CannotRead) return Fail("cannot read the profile table" + store.Detail());
    int entry = EntryOf(*table, profilePath);
    if (read == ProfileTableRead::Missing) {
        // A new table names this profile and marks it current, so that a
        // plan of the same folder binds its macros.
        ProfileEntry& e = table->profiles[entry];
        e.magic = kProfileEntryMagic;
        e.active = 1;
        SetTextField(e.profileName, GetTextField(imported->profile.settings.profileName));
        SetTextField(e.profileFile, ToolPath(profilePath));
    }
    ImportTarget target{entry, ToolPath(profilePath), false};
    if (!WriteImportedProfile(registry, SystemProfileFiles(), target, *imported, 1, *table, problem))
        return Fail(problem + store.Detail());
    return 0;
}

int PrintMacroText(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!ReadToolFile(path, kLargestText, bytes, problem)) return Fail(problem);
    MacroRecord record(std::move(bytes));
    if (!record.IsWhole()) return BadInput(path, 0, "not a macro record");
    std::string text = MacroRecordText(record);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int MacroFromText(const std::string& textPath, const std::string& recordPath) {
    std::string text, problem;
    if (!ReadText(textPath, text, problem)) return Fail(problem);
    TextError error;
    std::optional<MacroText> macro = ParseMacroText(text, error);
    if (!macro) return BadInput(textPath, error.line, error.message);
    std::optional<std::uint32_t> id = macro->identifier;
    if (!id) id = MacroFileIdentifier(FileNameOf(recordPath));
    if (!id || *id == 0)
        return BadInput(textPath, 1,
                        std::string("the macro has no id line and ") + recordPath + " is not named by one");
    MacroRecord record = BuildRecordFromText(*macro, *id, macro->name.value_or(u""));
    std::vector<std::uint8_t> bytes(record.Bytes().begin(), record.Bytes().begin() + record.SizeField());
    if (!WriteToolFile(recordPath, bytes, problem)) return Fail(problem);
    return 0;
}

}  // namespace

int RunProfileText(CommandArgs args) {
    std::string dir;
    if (args.empty() || !TakeStoreOption(args, dir)) return kUsageError;
    bool exporting = std::strcmp(args[0], "export") == 0 && args.size() == 2;
    bool importing = std::strcmp(args[0], "import") == 0 && args.size() == 3;
    if (!exporting && !importing) return kUsageError;
    std::string problem;
    CommandStore store;
    if (!OpenStore(dir, store, problem)) return Fail(problem);
    return exporting ? ExportProfile(args[1], store) : ImportProfile(args[1], args[2], store);
}

int RunMacroText(CommandArgs args) {
    if (args.size() == 2 && std::strcmp(args[0], "text") == 0) return PrintMacroText(args[1]);
    if (args.size() == 3 && std::strcmp(args[0], "from-text") == 0) return MacroFromText(args[1], args[2]);
    return kUsageError;
}
