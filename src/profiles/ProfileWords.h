// The words a profile text is made of, shared by its writer (ProfileText.cpp)
// and its reader (ProfileReader.cpp): the one-line settings as a table of
// {word, write, read} over the settings table (device/SettingsTable.h), and
// the words of the button lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "device/FunctionTable.h"
#include "device/SettingsTable.h"
#include "profiles/ProfileText.h"

// A line that holds one setting of the profile: "dpi 500 1000 2000".
struct ProfileLine {
    std::string_view word;
    const Setting* setting;  // the setting of the table it holds, if any
    // Appends the whole line (or nothing, for a line the text leaves out).
    void (*write)(const ProfileLine& line, const ProfileParts& profile, std::string& text);
    // Reads what follows the word; false with `message` when it is wrong.
    bool (*read)(const ProfileLine& line, std::string_view rest, ProfileParts& profile, std::string& message);
};

// The lines before the button lines (name, auto-switch, program) and after
// them (the settings of the table, then the trailing byte), in written order.
std::span<const ProfileLine> HeaderLines();
std::span<const ProfileLine> SettingLines();
// The line of a word, or null.
const ProfileLine* FindProfileLine(std::string_view word);

// The buttons as the text names them, in button order.
constexpr const char* kButtonNames[kButtonCount] = {"left",       "right",    "middle",    "upper side",
                                                    "lower side", "wheel up", "wheel down"};

// The actions a button line names with a path ("open program "...").
struct ActionWord {
    std::uint32_t kind;
    const char* words;
};
constexpr ActionWord kActionWords[] = {{kActionPlaySound, "play sound"},
                                       {kActionOpenProgram, "open program"},
                                       {kActionOpenFile, "open file"},
                                       {kActionOpenFolder, "open folder"}};

struct ModifierWord {
    std::uint8_t bit;
    const char* word;
};
// The order of the program's combination texts.
constexpr ModifierWord kModifierWords[] = {
    {kModCtrl, "Ctrl"}, {kModAlt, "Alt"}, {kModShift, "Shift"}, {kModWin, "Win"}};

// Words compare without regard to ASCII case.
bool SameWords(std::string_view a, std::string_view b);

// The English name of a function or an effect: the same in every text
// whatever the language the program shows.
std::string EnglishName(const FunctionInfo& info);
std::string EnglishText(std::string_view textKey);

// A quoted text of at most a text field's length, and nothing after it;
// false with `message` (naming `what`) when it is not.
bool ReadQuoted(std::string_view rest, std::u16string& text, std::string_view what, std::string& message);

// What the button page would show for a binding: the label a text may leave out.
std::u16string DerivedLabel(const ButtonBinding& binding, const std::u16string& macroName);
