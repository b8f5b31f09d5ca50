// A profile's or a macro's text as a user may hand it over, damaged in any
// way: reading it stays within its bytes, and whatever it accepts is written
// back as text that reads the same.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "macros/MacroText.h"
#include "profiles/ProfileText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    TextError error;
    if (std::unique_ptr<ImportedProfile> imported = ParseProfileText(text, error)) {
        PlaceMacros(
            *imported, [](std::uint32_t) { return std::nullopt; }, 1);
        auto stored = [&](std::uint32_t id) -> std::optional<MacroRecord> {
            for (const MacroRecord& m : imported->macros)
                if (m.Identifier() == id) return m;
            return std::nullopt;
        };
        std::string again = ProfileToText(imported->profile, stored).text;
        std::unique_ptr<ImportedProfile> reread = ParseProfileText(again, error);
        if (!reread) __builtin_trap();
    }
    if (std::optional<MacroText> macro = ParseMacroText(text, error)) {
        MacroRecord record = BuildRecordFromText(*macro, 1, macro->name.value_or(u""));
        if (!ParseMacroText(MacroRecordText(record), error)) __builtin_trap();
    }
    return 0;
}
