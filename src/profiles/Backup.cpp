#include "profiles/Backup.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "device/ProfileStore.h"
#include "macros/MacroStore.h"
#include "macros/MacroText.h"
#include "platform/Utf8.h"
#include "profiles/ProfileTransfer.h"
#include "profiles/ProfileWords.h"

namespace {

// A backup far beyond this is none: five profiles and a full macro store are
// a few megabytes at most.
constexpr std::size_t kLargestBackup = 64u << 20;

// A registry value as it stands, to put back when a later write fails.
struct RawValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
};

std::optional<RawValue> ReadRaw(IRegistry& registry, std::u16string_view path, std::u16string_view name, long& result) {
    CScopedRegKey key(registry);
    result = registry.OpenKey(path, kKeyRead, key.Out());
    if (result != kRegOk) return std::nullopt;
    RawValue value;
    std::uint32_t size = 0;
    result = registry.QueryValue(key.Get(), name, value.type, nullptr, size);
    value.bytes.assign(size, 0);
    if (result == kRegOk && size) result = registry.QueryValue(key.Get(), name, value.type, value.bytes.data(), size);
    if (result != kRegOk) return std::nullopt;
    value.bytes.resize(size);
    return value;
}

bool WriteRaw(IRegistry& registry, std::u16string_view path, std::u16string_view name, const RawValue& value) {
    CScopedRegKey key(registry);
    bool created = false;
    if (registry.OpenKey(path, kMacroKeyAccess, key.Out()) != kRegOk &&
        registry.CreateKey(path, kMacroKeyAccess, key.Out(), created) != kRegOk)
        return false;
    return registry.SetValue(key.Get(), name, value.type, value.bytes.data(), std::uint32_t(value.bytes.size())) ==
           kRegOk;
}

bool DeleteRaw(IRegistry& registry, std::u16string_view path, std::u16string_view name) {
    CScopedRegKey key(registry);
    long opened = registry.OpenKey(path, kMacroKeyAccess, key.Out());
    if (opened == kRegNotFound) return true;
    if (opened != kRegOk) return false;
    long result = registry.DeleteValue(key.Get(), name);
    return result == kRegOk || result == kRegNotFound;
}

std::u16string MacroBase() {
    std::u16string base(kMacroBaseKey);
    base.pop_back();
    return base;
}

// The identifiers of the macro store's keys; false when the base key is
// there but cannot be listed.
bool StoredIdentifiers(IRegistry& registry, std::vector<std::uint32_t>& ids) {
    CScopedRegKey base(registry);
    long opened = registry.OpenKey(MacroBase(), kKeyRead, base.Out());
    if (opened == kRegNotFound) return true;
    if (opened != kRegOk) return false;
    std::u16string name;
    for (std::uint32_t i = 0; registry.EnumKey(base.Get(), i, name) == kRegOk; ++i)
        if (std::optional<std::uint32_t> id = ReadHex(ToUtf8(name)); id && name.size() == 8) ids.push_back(*id);
    std::sort(ids.begin(), ids.end());
    return true;
}

std::string EntryLines(const ProfileEntry& e) {
    std::string t = "entry-magic " + HexIdentifier(e.magic) + "\n";
    t += "entry-active " + std::to_string(e.active.get()) + "\n";
    t += "entry-auto-switch " + std::to_string(e.autoSwitch.get()) + "\n";
    t += "entry-name " + QuoteText(GetTextField(e.profileName)) + "\n";
    t += "entry-file " + QuoteText(GetTextField(e.profileFile)) + "\n";
    t += "entry-program " + QuoteText(GetTextField(e.programName)) + "\n";
    t += "entry-macros";
    for (const LE32& id : e.macroIds) {
        t += ' ';
        t += HexIdentifier(id);
    }
    t += '\n';
    return t;
}

// Reads the lines of a backup, section by section.
class CBackupReader {
public:
    explicit CBackupReader(TextError& error) : error_(error) {}

    std::unique_ptr<BackupContents> Read(std::string_view text) {
        if (!SplitTextLines(text, lines_, error_)) return nullptr;
        if (lines_.empty() || lines_[0].text != kBackupVersionLine)
            return Fail(lines_.empty() ? 0 : lines_[0].number,
                        "not a backup: it starts with " + std::string(kBackupVersionLine));
        result_ = std::make_unique<BackupContents>();
        std::size_t at = 1;
        result_->hasTable = !(at < lines_.size() && lines_[at].text == "table none");
        if (!result_->hasTable) ++at;
        for (int p = 0; p < kProfileCount; ++p)
            if (!Section("[profile " + std::to_string(p + 1) + "]", at) || !ProfileSection(p, at)) return nullptr;
        if (!Section("[macros]", at) || !MacroSection(at)) return nullptr;
        return std::move(result_);
    }

private:
    std::unique_ptr<BackupContents> Fail(int line, std::string message) {
        error_ = {line, std::move(message)};
        return nullptr;
    }
    bool Wrong(int line, std::string message) {
        error_ = {line, std::move(message)};
        return false;
    }
    int LastLine() const { return lines_.empty() ? 0 : lines_.back().number; }

    bool Section(const std::string& header, std::size_t& at) {
        if (at >= lines_.size()) return Wrong(LastLine(), "the backup ends before " + header);
        if (lines_[at].text != header) return Wrong(lines_[at].number, header + " belongs here");
        ++at;
        return true;
    }
    bool SectionEnds(std::size_t at) const { return at >= lines_.size() || lines_[at].text.front() == '['; }

    bool ProfileSection(int p, std::size_t& at) {
        BackupContents::Profile& profile = result_->profiles[std::size_t(p)];
        if (result_->hasTable) {
            std::set<std::string> seen;
            for (; !SectionEnds(at) && lines_[at].text.rfind("entry-", 0) == 0; ++at)
                if (!EntryLine(lines_[at], profile.entry, seen)) return false;
            if (seen.size() != 7)
                return Wrong(at < lines_.size() ? lines_[at].number : LastLine(),
                             "the profile table's entry is not whole (entry-magic ... entry-macros)");
        }
        if (!SectionEnds(at) && lines_[at].text == "no-profile-file") {
            ++at;
            return SectionEnds(at) || Wrong(lines_[at].number, "nothing belongs after no-profile-file");
        }
        std::size_t first = at;
        std::string text;
        for (; !SectionEnds(at); ++at) text += lines_[at].text + "\n";
        if (first == at) return Wrong(at < lines_.size() ? lines_[at].number : LastLine(), "the profile is missing");
        TextError inner;
        std::unique_ptr<ImportedProfile> imported = ParseProfileText(text, inner);
        if (!imported) {
            std::size_t index = inner.line > 0 ? first + std::size_t(inner.line) - 1 : first;
            return Wrong(lines_[std::min(index, at - 1)].number, inner.message);
        }
        profile.file = EncodeProfileFile(imported->profile.settings, imported->profile.trailingByte);
        return true;
    }

    bool EntryLine(const TextLine& line, ProfileEntry& e, std::set<std::string>& seen) {
        std::string_view rest = line.text;
        std::string word(TakeWord(rest));
        if (!seen.insert(word).second) return Wrong(line.number, word + " is given twice");
        std::string message;
        auto number = [&](LE32& field) {
            std::optional<std::int64_t> n = ReadNumber(rest, 0, 0xFFFFFFFF);
            if (n) field = std::uint32_t(*n);
            return n || Wrong(line.number, word + " is a number");
        };
        auto text = [&](TextField& field) {
            std::u16string value;
            if (!ReadQuoted(rest, value, word, message)) return Wrong(line.number, message);
            SetTextField(field, value);
            return true;
        };
        if (word == "entry-magic") {
            std::optional<std::uint32_t> magic = ReadHex(rest);
            if (magic) e.magic = *magic;
            return magic || Wrong(line.number, "entry-magic is hex digits");
        }
        if (word == "entry-active") return number(e.active);
        if (word == "entry-auto-switch") return number(e.autoSwitch);
        if (word == "entry-name") return text(e.profileName);
        if (word == "entry-file") return text(e.profileFile);
        if (word == "entry-program") return text(e.programName);
        if (word == "entry-macros") {
            for (LE32& id : e.macroIds) {
                std::optional<std::uint32_t> value = ReadHex(TakeWord(rest));
                if (!value) return Wrong(line.number, "entry-macros holds seven identifiers");
                id = *value;
            }
            return rest.empty() || Wrong(line.number, "entry-macros holds seven identifiers");
        }
        return Wrong(line.number, "unknown entry line " + word);
    }

    bool MacroSection(std::size_t& at) {
        std::set<std::uint32_t> ids;
        while (at < lines_.size()) {
            const TextLine& header = lines_[at++];
            std::string_view rest = header.text;
            if (TakeWord(rest) != "macro") return Wrong(header.number, "a macro block belongs here");
            std::u16string name;
            std::string message;
            if (!ReadQuotedField(rest, kMacroNameUnits - 1, "a macro name", name, message))
                return Wrong(header.number, message);
            MacroText macro;
            for (;; ++at) {
                if (at >= lines_.size()) return Wrong(header.number, "the macro has no end line");
                if (lines_[at].text == "end") break;
                if (!ReadMacroLine(lines_[at].text, macro, message)) return Wrong(lines_[at].number, message);
            }
            ++at;
            if (!macro.identifier || *macro.identifier == kNoMacro)
                return Wrong(header.number, "a stored macro has its id line");
            if (macro.rows.empty()) return Wrong(header.number, "the macro has no rows");
            if (!ids.insert(*macro.identifier).second)
                return Wrong(header.number, "a second macro of id " + HexIdentifier(*macro.identifier));
            result_->macros.push_back(BuildRecordFromText(macro, *macro.identifier, name));
        }
        return true;
    }

    TextError& error_;
    std::vector<TextLine> lines_;
    std::unique_ptr<BackupContents> result_;
};

// Everything a restore may change, as it was, to take it back.
struct StoreState {
    std::optional<RawValue> table;
    std::map<std::uint32_t, RawValue> macros;
    std::map<std::u16string, std::optional<std::vector<std::uint8_t>>> files;
};

bool ReadFileState(IProfileFiles& files, const std::u16string& path, StoreState& state, std::string& problem) {
    if (state.files.count(path)) return true;
    std::vector<std::uint8_t> bytes;
    switch (files.Read(path, kLargestBackup, bytes)) {
    case FileStatus::Ok: state.files[path] = std::move(bytes); return true;
    case FileStatus::NotFound: state.files[path] = std::nullopt; return true;
    default: problem = "cannot read " + ToUtf8(path); return false;
    }
}

void PutBack(const BackupPlace& place, const StoreState& old, const std::set<std::uint32_t>& written) {
    for (std::uint32_t id : written)
        if (!old.macros.count(id)) DeleteMacro(place.registry, id);
    for (const auto& [id, value] : old.macros) WriteRaw(place.registry, MacroKeyPath(id), u"", value);
    if (old.table)
        WriteRaw(place.registry, kSettingsKey, kConfigInfoValue, *old.table);
    else
        DeleteRaw(place.registry, kSettingsKey, kConfigInfoValue);
    for (const auto& [path, bytes] : old.files) {
        if (bytes)
            place.files.WriteWhole(path, *bytes);
        else if (place.removeFile)
            place.removeFile(path);
    }
}

}  // namespace

std::u16string BackupProfilePath(const BackupPlace& place, const ProfileEntry* entry, int index) {
    std::u16string file = entry ? GetTextField(entry->profileFile) : std::u16string();
    if (!file.empty()) return file;
    return place.programFolder + u"Profile\\Profile" + char16_t(u'1' + index) + u".cfg";
}

std::optional<BackupText> MakeBackupText(const BackupPlace& place, std::string& problem) {
    BackupText out;
    std::string& t = out.text;
    t = std::string(kBackupVersionLine) + "\n";
    t += "# Q7TMouse: the five profiles, the profile table and every stored macro.\n";
    auto table = std::make_unique<ConfigInfo>();
    ProfileTableRead read = ReadProfileTable(place.registry, *table);
    if (read == ProfileTableRead::CannotRead) {
        problem = "cannot read the profile table";
        return std::nullopt;
    }
    const bool hasTable = read == ProfileTableRead::Ok;
    if (!hasTable) t += "table none\n";
    std::vector<std::uint32_t> ids;
    if (!StoredIdentifiers(place.registry, ids)) {
        problem = "cannot list the macro store";
        return std::nullopt;
    }
    MacroLookup stored = [&](std::uint32_t id) { return LoadMacro(place.registry, id); };
    for (int p = 0; p < kProfileCount; ++p) {
        const ProfileEntry& entry = table->profiles[p];
        t += "\n[profile " + std::to_string(p + 1) + "]\n";
        if (hasTable) t += EntryLines(entry);
        std::u16string path = BackupProfilePath(place, hasTable ? &entry : nullptr, p);
        auto parts = std::make_unique<ProfileParts>();
        switch (ReadProfileParts(place.files, path, kProfileFileSize + 1, *parts)) {
        case ProfileFileRead::Ok: break;
        case ProfileFileRead::NotAProfile:
            out.warnings.push_back(ToUtf8(path) + " is not a profile file: left out");
            t += "# " + ToUtf8(path) + " was not a profile file\nno-profile-file\n";
            continue;
        case ProfileFileRead::CannotRead: {
            std::vector<std::uint8_t> probe;
            if (place.files.Read(path, 1, probe) != FileStatus::NotFound) {
                problem = "cannot read " + ToUtf8(path);
                return std::nullopt;
            }
            t += "no-profile-file\n";
            continue;
        }
        }
        TakeTableEntry(entry, *parts);
        t += ProfileToText(*parts, stored).text;
    }
    t += "\n[macros]\n";
    for (std::uint32_t id : ids) {
        std::optional<MacroRecord> macro = LoadMacro(place.registry, id);
        if (!macro) {
            out.warnings.push_back("macro " + HexIdentifier(id) + " is not a whole macro record: left out");
            continue;
        }
        t += MacroBlockText(*macro);
    }
    return out;
}

std::unique_ptr<BackupContents> ParseBackupText(std::string_view text, TextError& error) {
    return CBackupReader(error).Read(text);
}

bool RestoreBackup(const BackupPlace& place, const BackupContents& backup, std::string& problem) {
    IRegistry& registry = place.registry;
    // Everything read and checked before the first write.
    StoreState old;
    long result = kRegOk;
    old.table = ReadRaw(registry, kSettingsKey, kConfigInfoValue, result);
    if (!old.table && result != kRegNotFound) {
        problem = "cannot read the profile table";
        return false;
    }
    std::vector<std::uint32_t> ids;
    if (!StoredIdentifiers(registry, ids)) {
        problem = "cannot list the macro store";
        return false;
    }
    for (std::uint32_t id : ids) {
        std::optional<RawValue> value = ReadRaw(registry, MacroKeyPath(id), u"", result);
        if (!value) {
            problem = "cannot read macro " + HexIdentifier(id);
            return false;
        }
        old.macros[id] = std::move(*value);
    }
    std::array<std::u16string, kProfileCount> paths;
    for (int p = 0; p < kProfileCount; ++p) {
        paths[std::size_t(p)] =
            BackupProfilePath(place, backup.hasTable ? &backup.profiles[std::size_t(p)].entry : nullptr, p);
        if (!ReadFileState(place.files, paths[std::size_t(p)], old, problem)) return false;
    }

    std::set<std::uint32_t> written;
    auto failed = [&](std::string why) {
        PutBack(place, old, written);
        problem = std::move(why);
        return false;
    };
    std::set<std::uint32_t> kept;
    for (const MacroRecord& macro : backup.macros) {
        written.insert(macro.Identifier());
        kept.insert(macro.Identifier());
        if (!SaveMacro(registry, macro)) return failed("cannot store macro " + HexIdentifier(macro.Identifier()));
    }
    for (std::uint32_t id : ids)
        if (!kept.count(id) && !DeleteMacro(registry, id)) return failed("cannot remove macro " + HexIdentifier(id));
    if (backup.hasTable) {
        auto table = std::make_unique<ConfigInfo>();
        for (int p = 0; p < kProfileCount; ++p) table->profiles[p] = backup.profiles[std::size_t(p)].entry;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(table.get());
        if (!WriteRaw(registry, kSettingsKey, kConfigInfoValue,
                      RawValue{kRegBinary, std::vector<std::uint8_t>(bytes, bytes + sizeof *table)}))
            return failed("cannot write the profile table");
    } else if (!DeleteRaw(registry, kSettingsKey, kConfigInfoValue)) {
        return failed("cannot remove the profile table");
    }
    for (int p = 0; p < kProfileCount; ++p) {
        const std::u16string& path = paths[std::size_t(p)];
        const std::optional<std::vector<std::uint8_t>>& file = backup.profiles[std::size_t(p)].file;
        if (file) {
            std::size_t slash = path.find_last_of(u"\\/");
            if (slash != std::u16string::npos && slash > 0) place.files.CreateFolder(path.substr(0, slash));
            if (place.files.WriteWhole(path, *file) != FileStatus::Ok) return failed("cannot write " + ToUtf8(path));
        } else if (old.files[path] && place.removeFile && !place.removeFile(path)) {
            return failed("cannot remove " + ToUtf8(path));
        }
    }
    return true;
}

std::u16string PreviousStatePath(const std::u16string& backupPath,
                                 const std::function<bool(const std::u16string&)>& taken) {
    std::size_t slash = backupPath.find_last_of(u"\\/");
    std::size_t nameAt = slash == std::u16string::npos ? 0 : slash + 1;
    std::size_t dot = backupPath.find_last_of(u'.');
    std::u16string stem = dot != std::u16string::npos && dot > nameAt ? backupPath.substr(0, dot) : backupPath;
    for (int n = 1;; ++n) {
        std::u16string path = stem;
        path += u" (before restore";
        if (n > 1) path += u' ' + FromUtf8(std::to_string(n));
        path += u").txt";
        if (!taken(path)) return path;
    }
}

bool BackupToFile(const BackupPlace& place, const std::u16string& path, std::vector<std::string>& warnings,
                  std::string& problem) {
    std::optional<BackupText> backup = MakeBackupText(place, problem);
    if (!backup) return false;
    warnings = backup->warnings;
    std::vector<std::uint8_t> bytes(backup->text.begin(), backup->text.end());
    if (place.files.WriteWhole(path, bytes) == FileStatus::Ok) return true;
    problem = "cannot write " + ToUtf8(path);
    return false;
}

RestoreOutcome RestoreFromFile(const BackupPlace& place, const std::u16string& path) {
    RestoreOutcome outcome;
    std::vector<std::uint8_t> bytes;
    if (place.files.Read(path, kLargestBackup + 1, bytes) != FileStatus::Ok) {
        outcome.error.message = "cannot read " + ToUtf8(path);
        return outcome;
    }
    if (bytes.size() > kLargestBackup) {
        outcome.error.message = "larger than any backup";
        return outcome;
    }
    std::unique_ptr<BackupContents> backup =
        ParseBackupText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), outcome.error);
    if (!backup) return outcome;
    std::vector<std::string> warnings;
    std::u16string previous = PreviousStatePath(
        path, [&](const std::u16string& p) { return place.files.OpenExisting(p) != FileStatus::NotFound; });
    if (!BackupToFile(place, previous, warnings, outcome.error.message)) {
        outcome.error.message = "the state before the restore cannot be kept: " + outcome.error.message;
        return outcome;
    }
    outcome.previousState = previous;
    outcome.restored = RestoreBackup(place, *backup, outcome.error.message);
    return outcome;
}
