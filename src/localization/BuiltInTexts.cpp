#include "localization/BuiltInTexts.h"

#include "localization/TextTable.h"

namespace {
constexpr BuiltInText kBuiltInTexts[] = {
#include "BuiltInTexts.inc"
};
}  // namespace

std::span<const BuiltInText> BuiltInTexts() { return kBuiltInTexts; }

std::u16string_view BuiltInTextFor(std::string_view key) {
    for (const BuiltInText& t : kBuiltInTexts)
        if (t.key == key) return t.text;
    return {};
}

void FillEmptyTexts() {
    for (const TextEntry& e : TextTable())
        if (e.text->empty()) *e.text = BuiltInTextFor(e.key);
}

void LoadProgramTexts(const std::u16string& languageFile) {
    LoadLanguage(languageFile);
    FillEmptyTexts();
}
