// profile export / import and macro text / from-text: profiles and macros as
// text, to back up, move to another PC or edit by hand. The profile's parts
// go through profiles/ProfileTransfer.h and the files port, as in the
// program. With --macros DIR the macro store is a folder of records named by
// identifier (0000002A.bin) and the profile table is DIR/config.bin;
// q7tctl.exe without it uses the program's own store and table in the
// registry.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/ProfileStore.h"
#include "macros/MacroStore.h"
#include "macros/MacroText.h"
#include "platform/ProfileFiles.h"
#include "platform/Utf8.h"
#include "platform/fake/MemoryRegistry.h"
#include "profiles/ProfileTransfer.h"
#include "tools/Commands.h"

#ifdef _WIN32
#include "platform/win/Win32Registry.h"
#endif

namespace fs = std::filesystem;

namespace {

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Through the profile-files port: a temporary file beside the target,
// renamed over it, so a failed write never leaves half a record where a
// whole one was.
bool WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    return SystemProfileFiles().WriteWhole(FromUtf8(path.string()), std::span<const std::uint8_t>(data, size)) ==
           FileStatus::Ok;
}

int CannotRead(const std::string& path) {
    std::fprintf(stderr, "q7tctl: cannot read %s\n", path.c_str());
    return 1;
}

int BadInput(const std::string& file, int line, const std::string& message) {
    if (line > 0)
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", file.c_str(), message.c_str());
    return 1;
}

std::optional<std::uint32_t> IdentifierOfFileName(const std::string& name) {
    if (name.size() != 12 || name.compare(8, 4, ".bin") != 0) return std::nullopt;
    return ReadHex(std::string_view(name).substr(0, 8));
}

std::string MacroFileName(std::uint32_t identifier) {
    std::string name = HexIdentifier(identifier);
    for (char& c : name)
        if (c >= 'a' && c <= 'f') c = char(c - 'a' + 'A');
    return name + ".bin";
}

// The macro store and the profile table that a command works on.
class CMacroPlace {
public:
    virtual ~CMacroPlace() = default;
    virtual IRegistry& Registry() = 0;
    // The profile table, when there is one.
    virtual std::optional<std::vector<std::uint8_t>> Table() = 0;
    // Writes the imported macros and the table; false with a message when it fails.
    virtual bool Write(const std::vector<MacroRecord>& macros, const ConfigInfo& table, std::string& message) = 0;
    // Whether macros can be written here at all.
    virtual bool Writable() const { return true; }
};

class CFolderPlace : public CMacroPlace {
public:
    explicit CFolderPlace(fs::path dir) : dir_(std::move(dir)) {}
    bool Open(std::string& message) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir_, error)) {
            std::string name = entry.path().filename().string();
            std::optional<std::uint32_t> id = IdentifierOfFileName(name);
            std::string bytes;
            if (id && ReadFile(entry.path().string(), bytes))
                registry_.PutValue(MacroKeyPath(*id), u"", kRegBinary,
                                   std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        if (error) message = std::string("cannot read the folder ") + dir_.string();
        return !error;
    }
    IRegistry& Registry() override { return registry_; }
    std::optional<std::vector<std::uint8_t>> Table() override {
        std::string bytes;
        if (!ReadFile((dir_ / "config.bin").string(), bytes)) return std::nullopt;
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    bool Write(const std::vector<MacroRecord>& macros, const ConfigInfo& table, std::string& message) override {
        for (const MacroRecord& m : macros) {
            // An older file of the same identifier may be named in lower case.
            fs::path path = dir_ / MacroFileName(m.Identifier());
            fs::path lower = dir_ / (HexIdentifier(m.Identifier()) + ".bin");
            std::error_code error;
            if (lower != path && fs::exists(lower, error)) path = lower;
            if (!WriteFile(path, m.Bytes().data(), m.SizeField())) {
                message = std::string("cannot write ") + path.string();
                return false;
            }
        }
        if (!WriteFile(dir_ / "config.bin", reinterpret_cast<const std::uint8_t*>(&table), sizeof table)) {
            message = std::string("cannot write ") + (dir_ / "config.bin").string();
            return false;
        }
        return true;
    }

private:
    fs::path dir_;
    CMemoryRegistry registry_;
};

// No store: nothing is bound, and a text with macros cannot be imported.
class CNoPlace : public CMacroPlace {
public:
    IRegistry& Registry() override { return registry_; }
    std::optional<std::vector<std::uint8_t>> Table() override { return std::nullopt; }
    bool Write(const std::vector<MacroRecord>&, const ConfigInfo&, std::string&) override { return true; }
    bool Writable() const override { return false; }

private:
    CMemoryRegistry registry_;
};

#ifdef _WIN32
class CRegistryPlace : public CMacroPlace {
public:
    IRegistry& Registry() override { return registry_; }
    std::optional<std::vector<std::uint8_t>> Table() override {
        CScopedRegKey key(registry_);
        if (registry_.OpenKey(kSettingsKey, kKeyRead, key.Out()) != kRegOk) return std::nullopt;
        std::vector<std::uint8_t> bytes(sizeof(ConfigInfo) * 2);
        std::uint32_t type = 0, size = std::uint32_t(bytes.size());
        if (registry_.QueryValue(key.Get(), u"ConfigInfo", type, bytes.data(), size) != kRegOk || type != kRegBinary)
            return std::nullopt;
        bytes.resize(size);
        return bytes;
    }
    bool Write(const std::vector<MacroRecord>& macros, const ConfigInfo& table, std::string& message) override {
        for (const MacroRecord& m : macros)
            if (!SaveMacro(registry_, m)) {
                message = std::string("cannot store macro ") + HexIdentifier(m.Identifier()) + " in the registry";
                return false;
            }
        CScopedRegKey key(registry_);
        bool created = false;
        if (registry_.CreateKey(kSettingsKey, kSettingsKeyAccess, key.Out(), created) != kRegOk ||
            registry_.SetValue(key.Get(), u"ConfigInfo", kRegBinary, reinterpret_cast<const std::uint8_t*>(&table),
                               sizeof table) != kRegOk) {
            message = "cannot store the profile table in the registry";
            return false;
        }
        return true;
    }

private:
    CWin32Registry registry_;
};
#endif

// Splits off "--macros DIR"; false on a usage error.
bool TakeMacrosOption(CommandArgs& args, std::string& dir) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (std::strcmp(args[i], "--macros") != 0) continue;
        if (i + 2 != args.size() || !dir.empty()) return false;
        dir = args[i + 1];
        args = args.first(i);
        return true;
    }
    return true;
}

std::unique_ptr<CMacroPlace> OpenPlace(const std::string& dir, std::string& message) {
    if (!dir.empty()) {
        auto folder = std::make_unique<CFolderPlace>(dir);
        if (!folder->Open(message)) return nullptr;
        return folder;
    }
#ifdef _WIN32
    return std::make_unique<CRegistryPlace>();
#else
    return std::make_unique<CNoPlace>();
#endif
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The profile table's entry of a profile file: the one whose file has its
// name, else "ProfileN.cfg" as the program names them, else the first
// active entry, else profile 1.
int EntryOf(const ConfigInfo& table, const std::string& profilePath) {
    std::string name = Lower(fs::path(profilePath).filename().string());
    for (int i = 0; i < kProfileCount; ++i) {
        std::string file = ToUtf8(GetTextField(table.profiles[i].profileFile));
        std::size_t slash = file.find_last_of("\\/");
        if (!file.empty() && Lower(file.substr(slash == std::string::npos ? 0 : slash + 1)) == name) return i;
    }
    for (int i = 0; i < kProfileCount; ++i)
        if (name == std::string("profile") + std::to_string(i + 1) + ".cfg") return i;
    for (int i = 0; i < kProfileCount; ++i)
        if (IsActiveProfile(table.profiles[i])) return i;
    return 0;
}

int ExportProfile(const std::string& profilePath, CMacroPlace& place) {
    auto profile = std::make_unique<ProfileParts>();
    // One byte more than a profile holds, so that a longer file is refused.
    switch (ReadProfileParts(SystemProfileFiles(), FromUtf8(profilePath), kProfileFileSize + 1, *profile)) {
    case ProfileFileRead::CannotRead: return CannotRead(profilePath);
    case ProfileFileRead::NotAProfile: return BadInput(profilePath, 0, "not a profile file");
    case ProfileFileRead::Ok: break;
    }
    IRegistry& registry = place.Registry();
    if (std::optional<std::vector<std::uint8_t>> tableBytes = place.Table()) {
        auto table = std::make_unique<ConfigInfo>();
        DecodeConfigInfo(*tableBytes, *table);
        TakeTableEntry(table->profiles[EntryOf(*table, profilePath)], *profile);
    } else {
        FindMacrosByName(registry, *profile);
    }
    ProfileExport exported = ProfileToText(*profile, [&](std::uint32_t id) { return LoadMacro(registry, id); });
    std::fwrite(exported.text.data(), 1, exported.text.size(), stdout);
    for (const std::string& missing : exported.missing) std::fprintf(stderr, "q7tctl: warning: %s\n", missing.c_str());
    return 0;
}

int ImportProfile(const std::string& textPath, const std::string& profilePath, CMacroPlace& place) {
    std::string text;
    if (!ReadFile(textPath, text)) return CannotRead(textPath);
    TextError error;
    std::unique_ptr<ImportedProfile> imported = ParseProfileText(text, error);
    if (!imported) return BadInput(textPath, error.line, error.message);
    if (!imported->macros.empty() && !place.Writable())
        return BadInput(textPath, 0, "the text carries macros: name a folder for them with --macros DIR");

    IRegistry& registry = place.Registry();
    PlaceMacros(
        *imported, [&](std::uint32_t id) { return LoadMacro(registry, id); }, 1);

    auto table = std::make_unique<ConfigInfo>();
    std::memset(table.get(), 0, sizeof *table);
    std::optional<std::vector<std::uint8_t>> tableBytes = place.Table();
    if (tableBytes) DecodeConfigInfo(*tableBytes, *table);
    ProfileEntry& entry = table->profiles[EntryOf(*table, profilePath)];
    if (!tableBytes) {
        // A new table names this profile and marks it current, so that a
        // plan of the same folder binds its macros.
        entry.magic = kProfileEntryMagic;
        entry.active = 1;
        SetTextField(entry.profileName, GetTextField(imported->profile.settings.profileName));
        SetTextField(entry.profileFile, FromUtf8(profilePath));
    }
    PutTableEntry(imported->profile, entry);

    std::string message;
    if (!place.Write(imported->macros, *table, message)) {
        std::fprintf(stderr, "q7tctl: %s\n", message.c_str());
        return 1;
    }
    std::vector<std::uint8_t> file = EncodeProfileFile(imported->profile.settings, imported->profile.trailingByte);
    if (!WriteFile(profilePath, file.data(), file.size())) {
        std::fprintf(stderr, "q7tctl: cannot write %s\n", profilePath.c_str());
        return 1;
    }
    return 0;
}

int PrintMacroText(const std::string& path) {
    std::string bytes;
    if (!ReadFile(path, bytes)) return CannotRead(path);
    MacroRecord record(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!record.IsWhole()) return BadInput(path, 0, "not a macro record");
    std::string text = MacroRecordText(record);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int MacroFromText(const std::string& textPath, const std::string& recordPath) {
    std::string text;
    if (!ReadFile(textPath, text)) return CannotRead(textPath);
    TextError error;
    std::optional<MacroText> macro = ParseMacroText(text, error);
    if (!macro) return BadInput(textPath, error.line, error.message);
    std::optional<std::uint32_t> id = macro->identifier;
    if (!id) id = IdentifierOfFileName(fs::path(recordPath).filename().string());
    if (!id || *id == 0)
        return BadInput(textPath, 1,
                        std::string("the macro has no id line and ") + recordPath + " is not named by one");
    MacroRecord record = BuildRecordFromText(*macro, *id, macro->name.value_or(u""));
    if (!WriteFile(recordPath, record.Bytes().data(), record.SizeField())) {
        std::fprintf(stderr, "q7tctl: cannot write %s\n", recordPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int RunProfileText(CommandArgs args) {
    std::string dir;
    if (args.empty() || !TakeMacrosOption(args, dir)) return kUsageError;
    bool exporting = std::strcmp(args[0], "export") == 0 && args.size() == 2;
    bool importing = std::strcmp(args[0], "import") == 0 && args.size() == 3;
    if (!exporting && !importing) return kUsageError;
    std::string message;
    std::unique_ptr<CMacroPlace> place = OpenPlace(dir, message);
    if (!place) {
        std::fprintf(stderr, "q7tctl: %s\n", message.c_str());
        return 1;
    }
    return exporting ? ExportProfile(args[1], *place) : ImportProfile(args[1], args[2], *place);
}

int RunMacroText(CommandArgs args) {
    if (args.size() == 2 && std::strcmp(args[0], "text") == 0) return PrintMacroText(args[1]);
    if (args.size() == 3 && std::strcmp(args[0], "from-text") == 0) return MacroFromText(args[1], args[2]);
    return kUsageError;
}
