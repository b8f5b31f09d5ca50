// What the main window runs periodically, by how it can be seen and what the
// profiles bind, and the foreground program's name asked only when the
// foreground window changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ForegroundSwitch.h"
#include "app/PeriodicWork.h"

namespace {

std::unique_ptr<ConfigInfo> Profiles() {
    auto config = std::make_unique<ConfigInfo>();
    for (ProfileEntry& entry : config->profiles) entry.magic = kProfileEntryMagic;
    return config;
}

TEST(PeriodicWork, TimersRunOnlyForWhatCanBeSeen) {
    struct Case {
        bool shown, inFront;
        int page;
        bool hover, repeatCheck;
    };
    const Case cases[] = {
        {true, true, 1, true, false},  // the button page in front: the hover light
        {true, false, 1, false, false},  // another program in front lights nothing
        {false, true, 1, false, false},  // hidden or minimised
        {false, false, 1, false, false}, {true, true, 4, false, true},  // the macro page: its repeat field
        {true, false, 4, false, true},  // behind another window it can still be typed into after a click
        {false, false, 4, false, false}, {true, true, 2, false, false}, {true, true, 3, false, false},
    };
    auto config = Profiles();
    for (const Case& c : cases) {
        PeriodicWork work = PeriodicWorkFor({.shown = c.shown, .inFront = c.inFront, .page = c.page}, *config);
        EXPECT_EQ(work.hover, c.hover) << c.shown << c.inFront << c.page;
        EXPECT_EQ(work.repeatCheck, c.repeatCheck) << c.shown << c.inFront << c.page;
        EXPECT_FALSE(work.foreground) << "no profile binds a program";
    }
}

TEST(PeriodicWork, TheForegroundCheckRunsWhileSomeProfileBindsAProgramSeenOrNot) {
    struct Case {
        int entry;
        const char16_t* program;
        std::uint32_t autoSwitch;
        std::uint32_t magic;
        bool runs;
    };
    const Case cases[] = {
        {0, u"game.exe", 1, kProfileEntryMagic, true},
        {4, u"game.exe", 1, kProfileEntryMagic, true},  // the last entry counts too
        {2, u"game.exe", 0, kProfileEntryMagic, false},  // the box unticked
        {2, u"", 1, kProfileEntryMagic, false},  // no program chosen
        {2, u"game.exe", 1, 0, false},  // an entry never set up
    };
    for (const Case& c : cases) {
        auto config = Profiles();
        ProfileEntry& entry = config->profiles[c.entry];
        entry.autoSwitch = c.autoSwitch;
        entry.magic = c.magic;
        SetTextField(entry.programName, c.program);
        for (WindowSight sight : {WindowSight{}, WindowSight{.shown = true, .inFront = true, .page = 1}}) {
            PeriodicWork work = PeriodicWorkFor(sight, *config);
            EXPECT_EQ(work.foreground, c.runs) << c.entry << " " << c.autoSwitch << " " << c.magic;
            EXPECT_EQ(work.hover, sight.shown) << "the other timers do not depend on the bindings";
        }
    }
}

TEST(ForegroundNameCache, AsksTheSystemOnlyWhenTheForegroundWindowChanged) {
    struct Step {
        std::uintptr_t window;
        const char16_t* systemName;  // what the system answers when asked
        bool asked;
        const char16_t* name;
    };
    const Step steps[] = {
        {0x10, u"game.exe", true, u"game.exe"},
        {0x10, u"other.exe", false, u"game.exe"},  // the same window: one cheap call, no process opened
        {0x20, u"notepad.exe", true, u"notepad.exe"},
        {0x10, u"game.exe", true, u"game.exe"},  // only the last window is kept
        {0x30, kUnknownProgramName, true, kUnknownProgramName},
        {0x30, u"late.exe", true, u"late.exe"},  // a program not readable yet is asked again
        {0x30, u"other.exe", false, u"late.exe"},
        {0, kUnknownProgramName, true, kUnknownProgramName},  // no window in front
    };
    CForegroundNameCache cache;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        bool asked = false;
        std::u16string name = cache.NameFor(s.window, [&] {
            asked = true;
            return std::u16string(s.systemName);
        });
        EXPECT_EQ(asked, s.asked) << "step " << i;
        EXPECT_EQ(name, s.name) << "step " << i;
    }
}

}  // namespace
