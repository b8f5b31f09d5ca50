// The macro store: one registry key per macro under
// HKEY_LOCAL_MACHINE\Software\VELDA\Q7TMouse\Macro\, named by the identifier in
// "%08x" form, whose default value is the binary record. No cache: every
// reader goes to the registry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macros/MacroRecord.h"
#include "platform/Registry.h"

constexpr char16_t kMacroBaseKey[] = u"Software\\VELDA\\Q7TMouse\\Macro\\";

// "Software\VELDA\Q7TMouse\Macro\0012ab34".
std::u16string MacroKeyPath(std::uint32_t identifier);
// "0012ab34".
std::u16string MacroKeyName(std::uint32_t identifier);

// A folder of macro records outside the registry (q7tctl's --macros DIR)
// names each file by the record's identifier: "0000002A.bin". The identifier
// of such a name, eight hex digits in any case, or nothing for another name.
std::optional<std::uint32_t> MacroIdentifierOfFileName(std::string_view name);
// The name a record is written under in such a folder (upper-case digits).
std::string MacroRecordFileName(std::uint32_t identifier);

// Identifier 0 in a profile entry: the button has no macro.
constexpr std::uint32_t kNoMacro = 0;

// A new copy of the stored record, or nothing: identifier 0 (never looked
// up), key or value missing, not REG_BINARY, read failure, or a value that is
// not a whole record (MacroRecord::IsWhole).
std::optional<MacroRecord> LoadMacro(IRegistry& registry, std::uint32_t identifier);

// Stores the record under its identifier (creating the base key and the
// macro's key as needed). Refuses a size field below 68 or beyond the bytes
// the record holds, and a wrong magic.
bool SaveMacro(IRegistry& registry, MacroRecord record);

// Deletes the macro's key; success when the base key does not exist.
bool DeleteMacro(IRegistry& registry, std::uint32_t identifier);

struct MacroListRow {
    std::u16string name;
    std::uint32_t identifier;
};
// The row of the macro stored under subkey `name` of the base key, or nothing
// when the key does not open, the value is not REG_BINARY or it fails the
// record test (size field at least 68, magic 0xE8E8xxxx), and when the key's
// name is not the record's identifier in "%08x" form (any case): a button
// bound to it would find no macro. The name is read within the value's bytes.
std::optional<MacroListRow> ReadMacroRow(IRegistry& registry, std::u16string_view name);
// The first `limit` subkeys of the base key in registry enumeration order
// (up to the first that cannot be enumerated), each with its row or nothing
// when ReadMacroRow refuses it, and whether another subkey follows them: the
// function menu lists macros by their place in the store. Nothing when the
// base key cannot be opened.
struct StoredMacroList {
    std::vector<std::optional<MacroListRow>> rows;
    bool more = false;
};
std::optional<StoredMacroList> ListStoredMacros(IRegistry& registry, std::size_t limit);
// Appends one row per valid stored record, in registry enumeration order.
// False (and the list untouched) when the base key cannot be opened.
bool EnumerateMacros(IRegistry& registry, std::vector<MacroListRow>& list);

// Whether two records are the same macro stored under any identifier: every
// byte the store keeps (the size field's length) alike but the identifier's.
bool SameMacroRecord(const MacroRecord& a, const MacroRecord& b);
// The identifier of a stored macro that is the same as `record` (same name,
// events and repeat count), so that an import reuses it instead of adding
// it again; nothing when the store holds none.
std::optional<std::uint32_t> FindSameMacro(IRegistry& registry, const MacroRecord& record);

// A new macro's identifier: the tick count's low 24 bits, or the next value
// after it that is neither 0 (no macro) nor held by `taken`.
std::uint32_t NewMacroIdentifier(std::uint32_t tickCount, const std::function<bool(std::uint32_t)>& taken);
