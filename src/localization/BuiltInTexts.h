// English texts compiled into the program, from data/language.xml at build
// time. They fill every entry that the language file beside the program leaves
// empty, so that a missing, empty or damaged file never leaves a button, a
// menu or an error message blank.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct BuiltInText {
    std::string_view key;
    std::u16string_view text;
};

// Every built-in text, in the order of data/language.xml.
std::span<const BuiltInText> BuiltInTexts();

// The built-in text of a key; empty for a key without one.
std::u16string_view BuiltInTextFor(std::string_view key);

// Sets every empty entry of the text table to its built-in text.
void FillEmptyTexts();

// What start-up does: LoadLanguage on the file, then FillEmptyTexts.
void LoadProgramTexts(const std::u16string& languageFile);
