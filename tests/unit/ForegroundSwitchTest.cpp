// Switching profiles by the program in the foreground: which entry is
// switched to.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "device/ProfileStore.h"
#include "platform/fake/MemoryRegistry.h"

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

namespace {

// Ticks of the foreground check one after the other: what each switches to.
TEST(ForegroundSwitch, TheFallbackFollowsAListedProgramLeavingTheFront) {
    struct Tick {
        const char16_t* front;
        bool blocked;
        std::optional<int> expected;
        int current;  // the current profile afterwards
    };
    struct Case {
        const char* what;
        int start;  // the current profile before the first tick
        std::optional<int> fallback;
        std::vector<Tick> ticks;
    } cases[] = {
        {"off: never back", 3, std::nullopt, {{u"game.exe", false, 2, 2}, {u"x.exe", false, std::nullopt, 2}}},
        {"nothing listed was in front: no fallback", 3, 0, {{u"x.exe", false, std::nullopt, 3}}},
        {"back once the listed program left",
         3,
         0,
         {{u"game.exe", false, 2, 2},
          {u"game.exe", false, std::nullopt, 2},
          {u"x.exe", false, 0, 0},
          {u"x.exe", false, std::nullopt, 0}}},
        {"blocked: held, made at the first free tick",
         3,
         0,
         {{u"game.exe", false, 2, 2}, {u"x.exe", true, std::nullopt, 2}, {u"x.exe", false, 0, 0}}},
        {"blocked until the listed program is back: no fallback",
         3,
         0,
         {{u"game.exe", false, 2, 2},
          {u"x.exe", true, std::nullopt, 2},
          {u"game.exe", false, std::nullopt, 2},
          {u"x.exe", false, 0, 0}}},
        {"already current: no switch, and none later",
         3,
         2,
         {{u"game.exe", false, 2, 2}, {u"x.exe", false, std::nullopt, 2}, {u"y.exe", false, std::nullopt, 2}}},
        {"from one listed program to another, then away",
         3,
         4,
         {{u"game.exe", false, 2, 2}, {u"edit.exe", false, 1, 1}, {u"x.exe", false, 4, 4}}},
        {"the listed program's own profile shown by hand counts",
         2,
         0,
         {{u"game.exe", false, std::nullopt, 2}, {u"x.exe", false, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto config = ConfigWith({{2, u"game.exe"}, {1, u"edit.exe"}});
        SwitchMemory memory;
        int current = c.start;
        int tick = 0;
        for (const Tick& t : c.ticks) {
            SCOPED_TRACE(++tick);
            std::optional<int> to = ProfileForTick(*config, current, t.front, t.blocked, c.fallback, memory);
            EXPECT_EQ(to, t.expected);
            if (to) current = *to;
            EXPECT_EQ(current, t.current);
        }
    }
}

TEST(ForegroundSwitch, TheFallbackIsADwordOfTheProgramsKey) {
    struct Case {
        const char* what;
        std::uint32_t type;
        std::vector<std::uint8_t> bytes;
        std::optional<int> read;
    } cases[] = {
        {"profile 1", kRegDword, {1, 0, 0, 0}, 0},
        {"profile 5", kRegDword, {5, 0, 0, 0}, 4},
        {"off", kRegDword, {0, 0, 0, 0}, std::nullopt},
        {"no such profile", kRegDword, {6, 0, 0, 0}, std::nullopt},
        {"high bytes count", kRegDword, {1, 0, 0, 1}, std::nullopt},
        {"not a DWORD", kRegBinary, {1, 0, 0, 0}, std::nullopt},
        {"too short", kRegDword, {1, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMemoryRegistry registry;
        registry.PutValue(kSettingsKey, kFallbackProfileValue, c.type, c.bytes);
        EXPECT_EQ(LoadFallbackProfile(registry), c.read);
    }
    CMemoryRegistry registry;
    EXPECT_EQ(LoadFallbackProfile(registry), std::nullopt) << "off by default";
    for (std::optional<int> profile : {std::optional<int>(3), std::optional<int>()}) {
        ASSERT_TRUE(StoreFallbackProfile(registry, profile));
        EXPECT_EQ(LoadFallbackProfile(registry), profile);
    }
}

}  // namespace
