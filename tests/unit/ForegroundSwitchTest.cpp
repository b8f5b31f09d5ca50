// Switching profiles by the program in the foreground: which entry is
// switched to.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/ForegroundSwitch.h"

namespace {

struct Binding {
    int entry;
    const char16_t* program;
    std::uint32_t autoSwitch = 1;
    std::uint32_t magic = kProfileEntryMagic;
};

std::unique_ptr<ConfigInfo> ConfigWith(std::initializer_list<Binding> bindings) {
    auto config = std::make_unique<ConfigInfo>();
    for (ProfileEntry& entry : config->profiles) entry.magic = kProfileEntryMagic;
    for (const Binding& b : bindings) {
        ProfileEntry& entry = config->profiles[b.entry];
        entry.magic = b.magic;
        entry.autoSwitch = b.autoSwitch;
        SetTextField(entry.programName, b.program);
    }
    return config;
}

TEST(ForegroundSwitch, ChoosesTheEntryOfTheForegroundProgram) {
    struct Case {
        const char* what;
        std::initializer_list<Binding> bindings;
        int current;
        const char16_t* foreground;
        bool dialogOpen;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"bound program in front", {{2, u"notepad.exe"}}, 0, u"notepad.exe", false, 2},
        {"already current", {{2, u"notepad.exe"}}, 2, u"notepad.exe", false, std::nullopt},
        {"another program in front", {{2, u"notepad.exe"}}, 0, u"winefile.exe", false, std::nullopt},
        {"auto-switch off", {{2, u"notepad.exe", 0}}, 0, u"notepad.exe", false, std::nullopt},
        {"any non-zero auto-switch word", {{2, u"notepad.exe", 7}}, 0, u"notepad.exe", false, 2},
        {"entry not initialised", {{2, u"notepad.exe", 1, 0}}, 0, u"notepad.exe", false, std::nullopt},
        {"wrong magic", {{2, u"notepad.exe", 1, 0x8080BABA}}, 0, u"notepad.exe", false, std::nullopt},
        {"empty name never matches", {{2, u""}}, 0, u"", false, std::nullopt},
        {"first in table order wins", {{1, u"notepad.exe"}, {3, u"notepad.exe"}}, 0, u"notepad.exe", false, 1},
        {"first match ends the scan even when current",
         {{1, u"notepad.exe"}, {3, u"notepad.exe"}},
         1,
         u"notepad.exe",
         false,
         std::nullopt},
        {"skipped entry does not end the scan",
         {{1, u"notepad.exe", 0}, {3, u"notepad.exe"}},
         0,
         u"notepad.exe",
         false,
         3},
        {"letter case does not matter", {{2, u"Notepad.EXE"}}, 0, u"notepad.exe", false, 2},
        {"whole name only", {{2, u"notepad"}}, 0, u"notepad.exe", false, std::nullopt},
        {"no prefix match", {{2, u"notepad.exe"}}, 0, u"notepad.exe2", false, std::nullopt},
        {"unqueryable process", {{2, u"notepad.exe"}}, 0, kUnknownProgramName, false, std::nullopt},
        {"no current profile yet", {{0, u"a.exe"}}, -1, u"a.exe", false, 0},
        {"a dialog of the program is open", {{2, u"notepad.exe"}}, 0, u"notepad.exe", true, std::nullopt},
    };
    for (const Case& c : cases) {
        auto config = ConfigWith(c.bindings);
        EXPECT_EQ(ProfileToSwitchTo(*config, c.current, c.foreground, c.dialogOpen), c.expected) << c.what;
    }
}

TEST(ForegroundSwitch, ProgramNamesCompareAsWindowsFileNames) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool same;
    };
    const Case cases[] = {
        {u"GAME.EXE", u"game.exe", true},
        {u"Spiel\u00C4.exe", u"spiel\u00E4.EXE", true},  // Ä ä
        {u"\u0160ah.exe", u"\u0161ah.exe", true},  // Š š
        {u"\u0139.exe", u"\u013A.exe", true},  // Ĺ ĺ
        {u"\u0416.exe", u"\u0436.exe", true},  // Ж ж
        {u"\u0401.exe", u"\u0451.exe", true},  // Ё ё
        {u"\u03A9.exe", u"\u03C9.exe", true},  // Ω ω
        {u"\u00D7.exe", u"\u00F7.exe", false},  // × and ÷ are no pair
        {u"a.exe", u"b.exe", false},
        {u"a.exe", u"a.ex", false},
        {u"a_b.exe", u"a\u007Fb.exe", false},
        {u"", u"", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameProgramName(c.a, c.b), c.same);
        EXPECT_EQ(SameProgramName(c.b, c.a), c.same);
    }
}

}  // namespace
