#include "macros/MacroStore.h"

#include "platform/TextFormat.h"
#include "platform/TextLines.h"

namespace {

// The base key without its trailing backslash, for opening it by itself.
std::u16string BaseKey() {
    std::u16string base(kMacroBaseKey);
    base.pop_back();
    return base;
}

// Reads the default value of an open key: first into a local buffer of
// `firstSize` bytes, then, when the value is longer, into one of its length.
bool ReadDefaultValue(IRegistry& registry, RegKey key, std::size_t firstSize, std::uint32_t& type,
                      std::vector<std::uint8_t>& bytes) {
    bytes.assign(firstSize, 0);
    std::uint32_t size = std::uint32_t(firstSize);
    long result = registry.QueryValue(key, u"", type, bytes.data(), size);
    if (result == kRegMoreData) {
        bytes.assign(size, 0);
        result = registry.QueryValue(key, u"", type, bytes.data(), size);
    }
    if (result != kRegOk) return false;
    bytes.resize(size);
    return true;
}

}  // namespace

std::u16string MacroKeyName(std::uint32_t identifier) { return HexDigits<char16_t>(identifier, 8); }

std::optional<std::uint32_t> MacroIdentifierOfFileName(std::string_view name) {
    constexpr std::string_view kExtension = ".bin";
    // Windows names files without case: 0000002A.BIN is the record's file too.
    if (name.size() != 8 + kExtension.size() || AsciiLower(name.substr(8)) != kExtension) return std::nullopt;
    const std::string_view digits = name.substr(0, 8);
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) return std::nullopt;
    return ReadHex(digits);
}

std::string MacroRecordFileName(std::uint32_t identifier) { return HexDigits(identifier, 8, HexCase::Upper) + ".bin"; }

std::u16string MacroKeyPath(std::uint32_t identifier) { return kMacroBaseKey + MacroKeyName(identifier); }

std::optional<MacroRecord> LoadMacro(IRegistry& registry, std::uint32_t identifier) {
    if (identifier == kNoMacro) return std::nullopt;
    CScopedRegKey key(registry);
    if (registry.OpenKey(MacroKeyPath(identifier), kMacroKeyAccess, key.Out()) != kRegOk) return std::nullopt;
    // A first read into one byte: ERROR_MORE_DATA carries the length.
    std::uint8_t probe = 0;
    std::uint32_t type = 0;
    std::uint32_t size = 1;
    if (registry.QueryValue(key.Get(), u"", type, &probe, size) != kRegMoreData || size < 2) return std::nullopt;
    std::vector<std::uint8_t> bytes(size, 0);
    std::uint32_t read = size;
    if (registry.QueryValue(key.Get(), u"", type, bytes.data(), read) != kRegOk) return std::nullopt;
    if (type != kRegBinary) return std::nullopt;
    bytes.resize(read);
    // Whatever stands in the registry goes to the mouse and into a button's
    // label: a value that is not a whole record is not a macro.
    MacroRecord record(std::move(bytes));
    if (!record.IsWhole()) return std::nullopt;
    return record;
}

bool SaveMacro(IRegistry& registry, MacroRecord record) {
    if (!record.HasValidHeader()) return false;
    // The value is the size field's length. A record that holds fewer bytes
    // than its size field counts is refused rather than written from beyond
    // its end.
    const std::vector<std::uint8_t>& bytes = record.Bytes();
    std::uint32_t size = record.SizeField();
    if (bytes.size() < size) return false;
    std::u16string path = MacroKeyPath(record.Identifier());

    CScopedRegKey key(registry);
    if (registry.OpenKey(path, kMacroKeyAccess, key.Out()) == kRegOk)
        return registry.SetValue(key.Get(), u"", kRegBinary, bytes.data(), size) == kRegOk;

    CScopedRegKey base(registry);
    bool created = false;
    if (registry.OpenKey(BaseKey(), kMacroKeyAccess, base.Out()) != kRegOk &&
        registry.CreateKey(BaseKey(), kMacroKeyAccess, base.Out(), created) != kRegOk)
        return false;
    if (registry.CreateKey(path, kMacroKeyAccess, key.Out(), created) != kRegOk) return false;
    // Success only when the record actually reached the registry.
    return registry.SetValue(key.Get(), u"", kRegBinary, bytes.data(), size) == kRegOk;
}

bool DeleteMacro(IRegistry& registry, std::uint32_t identifier) {
    CScopedRegKey base(registry);
    if (registry.OpenKey(BaseKey(), kMacroKeyAccess, base.Out()) != kRegOk) return true;
    return registry.DeleteKey(base.Get(), MacroKeyName(identifier)) == kRegOk;
}

bool EnumerateMacros(IRegistry& registry, std::vector<MacroListRow>& list) {
    CScopedRegKey base(registry);
    if (registry.OpenKey(BaseKey(), kMacroKeyAccess, base.Out()) != kRegOk) return false;
    for (std::uint32_t index = 0;; ++index) {
        std::u16string name;
        long result = registry.EnumKey(base.Get(), index, name);
        if (result == kRegMoreData) continue;  // a name longer than 260 characters
        if (result != kRegOk) break;
        if (name.size() > 260) continue;
        if (std::optional<MacroListRow> row = ReadMacroRow(registry, name)) list.push_back(std::move(*row));
    }
    return true;
}

std::optional<StoredMacroList> ListStoredMacros(IRegistry& registry, std::size_t limit) {
    CScopedRegKey base(registry);
    if (registry.OpenKey(BaseKey(), kMacroKeyAccess, base.Out()) != kRegOk) return std::nullopt;
    StoredMacroList list;
    for (std::uint32_t index = 0;; ++index) {
        std::u16string name;
        if (registry.EnumKey(base.Get(), index, name) != kRegOk) break;
        if (index == limit) {
            list.more = true;
            break;
        }
        list.rows.push_back(ReadMacroRow(registry, name));
    }
    return list;
}

std::optional<MacroListRow> ReadMacroRow(IRegistry& registry, std::u16string_view name) {
    CScopedRegKey key(registry);
    if (registry.OpenKey(kMacroBaseKey + std::u16string(name), kMacroKeyAccess, key.Out()) != kRegOk)
        return std::nullopt;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
    if (!ReadDefaultValue(registry, key.Get(), 1024, type, bytes) || type != kRegBinary) return std::nullopt;
    MacroRecord record(std::move(bytes));
    if (record.SizeField() < kMinMacroRecordSize || (record.Magic() >> 16) != kMacroMagicHigh) return std::nullopt;
    // A binding finds its macro by the identifier's key name alone.
    if (AsciiLower(name) != MacroKeyName(record.Identifier())) return std::nullopt;
    return MacroListRow{record.Name(), record.Identifier()};
}

bool SameMacroRecord(const MacroRecord& a, const MacroRecord& b) {
    if (!a.HasValidHeader() || !b.HasValidHeader() || a.SizeField() != b.SizeField()) return false;
    std::size_t size = a.SizeField();
    if (a.Bytes().size() < size || b.Bytes().size() < size) return false;
    auto at = [](const MacroRecord& r, std::size_t i) { return r.Bytes().begin() + std::ptrdiff_t(i); };
    // Bytes 8..11 hold the identifier.
    return std::equal(at(a, 0), at(a, 8), at(b, 0)) && std::equal(at(a, 12), at(a, size), at(b, 12));
}

std::optional<std::uint32_t> FindSameMacro(IRegistry& registry, const MacroRecord& record) {
    std::vector<MacroListRow> rows;
    EnumerateMacros(registry, rows);
    std::u16string name = record.Name();
    for (const MacroListRow& row : rows) {
        if (row.name != name) continue;
        std::optional<MacroRecord> stored = LoadMacro(registry, row.identifier);
        if (stored && SameMacroRecord(*stored, record)) return row.identifier;
    }
    return std::nullopt;
}

std::uint32_t NewMacroIdentifier(std::uint32_t tickCount, const std::function<bool(std::uint32_t)>& taken) {
    std::uint32_t id = tickCount & 0xFFFFFF;
    // 2^24 - 1 identifiers: a store that holds them all cannot be, so the
    // search ends; bound it anyway.
    for (std::uint32_t tries = 0; tries <= 0xFFFFFF; ++tries) {
        if (id != 0 && !taken(id)) return id;
        id = (id + 1) & 0xFFFFFF;
    }
    return id;
}
