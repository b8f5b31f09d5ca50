#include "tools/FolderRegistry.h"

#include <algorithm>
#include <cstring>

#include "device/ProfileStore.h"
#include "macros/MacroStore.h"
#include "platform/TextFormat.h"
#include "platform/TextLines.h"
#include "platform/Utf8.h"

namespace {

constexpr long kRegInvalidHandle = 6;  // ERROR_INVALID_HANDLE
constexpr long kRegReadFault = 30;  // ERROR_READ_FAULT
constexpr long kRegWriteFault = 29;  // ERROR_WRITE_FAULT
// A record or a table far beyond this is no record and no table.
constexpr std::size_t kLargestFile = 4 << 20;

std::u16string Lower(std::u16string_view text) {
    std::u16string out = AsciiLower(text);
    while (!out.empty() && out.back() == u'\\') out.pop_back();
    return out;
}

long RegistryResult(FileStatus status, bool writing) {
    switch (status) {
    case FileStatus::Ok: return kRegOk;
    case FileStatus::NotFound: return kRegNotFound;
    case FileStatus::AccessDenied: return kRegAccessDenied;
    default: return writing ? kRegWriteFault : kRegReadFault;
    }
}

}  // namespace

std::u16string MacroFileName(std::uint32_t identifier) { return FromUtf8(MacroRecordFileName(identifier)); }

std::optional<std::uint32_t> MacroFileIdentifier(std::u16string_view name) {
    std::string narrow;
    for (char16_t c : name) {
        if (c > 0x7F) return std::nullopt;  // no record's name
        narrow += char(c);
    }
    return MacroIdentifierOfFileName(narrow);
}

CFolderRegistry::CFolderRegistry(IProfileFiles& files, std::u16string folder, const std::vector<std::u16string>& names,
                                 RemoveFile remove)
    : files_(files), folder_(std::move(folder)), remove_(std::move(remove)) {
    while (folder_.size() > 1 && (folder_.back() == u'/' || folder_.back() == u'\\')) folder_.pop_back();
    for (const std::u16string& name : names) {
        std::optional<std::uint32_t> id = MacroFileIdentifier(name);
        // Of two files of one identifier (0000002A.bin, 0000002a.bin), the
        // upper-case one, which q7tctl writes.
        if (id && (!records_.count(*id) || name == MacroFileName(*id))) records_[*id] = name;
    }
}

std::u16string CFolderRegistry::PathOf(std::u16string_view fileName) const {
    return folder_ + u"/" + std::u16string(fileName);
}

std::optional<CFolderRegistry::Node> CFolderRegistry::Find(std::u16string_view path) const {
    std::u16string p = Lower(path);
    std::u16string settings = Lower(kSettingsKey);
    std::u16string base = Lower(kMacroBaseKey);
    if (p == settings) return Node{Node::Settings};
    if (p == base) return Node{Node::MacroBase};
    if (p.size() == base.size() + 1 + 8 && p.compare(0, base.size() + 1, base + u'\\') == 0) {
        std::optional<std::uint32_t> id = MacroFileIdentifier(p.substr(base.size() + 1) + u".bin");
        if (id) return Node{Node::Macro, *id};
    }
    return std::nullopt;
}

bool CFolderRegistry::Exists(const Node& node) const {
    return node.kind != Node::Macro || records_.count(node.identifier) || emptyKeys_.count(node.identifier);
}

std::optional<std::u16string> CFolderRegistry::ValueFile(const Node& node, std::u16string_view name) const {
    if (node.kind == Node::Settings && Lower(name) == u"configinfo") return PathOf(kTableFileName);
    if (node.kind != Node::Macro || !name.empty()) return std::nullopt;
    auto found = records_.find(node.identifier);
    return PathOf(found != records_.end() ? found->second : MacroFileName(node.identifier));
}

long CFolderRegistry::Fail(const std::u16string& path, FileStatus status) {
    problem_ = FileProblem{path, status};
    return RegistryResult(status, false);
}

long CFolderRegistry::OpenKey(std::u16string_view path, std::uint32_t, RegKey& key) {
    key = kNoRegKey;
    std::optional<Node> node = Find(path);
    if (!node || !Exists(*node)) return kRegNotFound;
    key = nextHandle_++;
    handles_[key] = *node;
    return kRegOk;
}

long CFolderRegistry::CreateKey(std::u16string_view path, std::uint32_t, RegKey& key, bool& created) {
    key = kNoRegKey;
    created = false;
    std::optional<Node> node = Find(path);
    if (!node) return kRegAccessDenied;  // the folder keeps nothing else
    if (!Exists(*node)) {
        emptyKeys_.insert(node->identifier);
        created = true;
    }
    key = nextHandle_++;
    handles_[key] = *node;
    return kRegOk;
}

long CFolderRegistry::QueryValue(RegKey key, std::u16string_view name, std::uint32_t& type, std::uint8_t* data,
                                 std::uint32_t& size) {
    auto handle = handles_.find(key);
    if (handle == handles_.end()) return kRegInvalidHandle;
    std::optional<std::u16string> path = ValueFile(handle->second, name);
    if (!path) return kRegNotFound;
    auto cached = read_.find(*path);
    if (cached == read_.end()) {
        std::vector<std::uint8_t> bytes;
        if (FileStatus status = files_.Read(*path, kLargestFile, bytes); status != FileStatus::Ok)
            return Fail(*path, status);
        cached = read_.emplace(*path, std::vector<std::uint8_t>(bytes.begin(), bytes.end())).first;
    }
    const std::vector<std::uint8_t>& bytes = cached->second;
    type = kRegBinary;
    std::uint32_t length = std::uint32_t(bytes.size());
    if (data != nullptr && size < length) {
        size = length;
        return kRegMoreData;
    }
    if (data != nullptr && length != 0) std::memcpy(data, bytes.data(), length);
    size = length;
    return kRegOk;
}

long CFolderRegistry::SetValue(RegKey key, std::u16string_view name, std::uint32_t type, const std::uint8_t* data,
                               std::uint32_t size) {
    auto handle = handles_.find(key);
    if (handle == handles_.end()) return kRegInvalidHandle;
    std::optional<std::u16string> path = ValueFile(handle->second, name);
    if (!path || type != kRegBinary) return kRegAccessDenied;  // a file keeps bytes only
    read_.erase(*path);
    FileStatus status = files_.WriteWhole(*path, std::span<const std::uint8_t>(data, size));
    if (status != FileStatus::Ok) {
        problem_ = FileProblem{*path, status};
        return RegistryResult(status, true);
    }
    const Node& node = handle->second;
    if (node.kind == Node::Macro) {
        records_.emplace(node.identifier, path->substr(folder_.size() + 1));
        emptyKeys_.erase(node.identifier);
    }
    return kRegOk;
}

long CFolderRegistry::EnumKey(RegKey key, std::uint32_t index, std::u16string& name) {
    auto handle = handles_.find(key);
    if (handle == handles_.end()) return kRegInvalidHandle;
    if (handle->second.kind != Node::MacroBase) return kRegNoMoreItems;
    std::set<std::uint32_t> identifiers(emptyKeys_);
    for (const auto& [id, file] : records_) identifiers.insert(id);
    if (index >= identifiers.size()) return kRegNoMoreItems;
    name = MacroKeyName(*std::next(identifiers.begin(), std::ptrdiff_t(index)));
    return kRegOk;
}

long CFolderRegistry::DeleteKey(RegKey key, std::u16string_view subkey) {
    auto handle = handles_.find(key);
    if (handle == handles_.end()) return kRegInvalidHandle;
    std::optional<std::uint32_t> id = MacroFileIdentifier(std::u16string(subkey) + u".bin");
    if (handle->second.kind != Node::MacroBase || !id || !Exists(Node{Node::Macro, *id})) return kRegNotFound;
    if (auto record = records_.find(*id); record != records_.end()) {
        std::u16string path = PathOf(record->second);
        if (!remove_(path)) {
            problem_ = FileProblem{path, FileStatus::Failed};
            return kRegAccessDenied;
        }
        read_.erase(path);
        records_.erase(record);
    }
    emptyKeys_.erase(*id);
    return kRegOk;
}

long CFolderRegistry::DeleteValue(RegKey key, std::u16string_view name) {
    auto handle = handles_.find(key);
    if (handle == handles_.end()) return kRegInvalidHandle;
    if (handle->second.kind != Node::Settings) return kRegAccessDenied;
    std::optional<std::u16string> path = ValueFile(handle->second, name);
    if (!path) return kRegNotFound;
    read_.erase(*path);
    if (!remove_(*path)) {
        problem_ = FileProblem{*path, FileStatus::Failed};
        return kRegAccessDenied;
    }
    return kRegOk;
}

void CFolderRegistry::CloseKey(RegKey key) { handles_.erase(key); }
