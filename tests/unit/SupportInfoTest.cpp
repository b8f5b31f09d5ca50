// The support text About copies for a bug report: every fact on its line,
// the table's entries as stored, and the same English whatever the language.
#include "app/SupportInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestText.h"

namespace {

TEST(SupportInfo, TheTextSaysEachFactAndEveryEntryOfTheTable) {
    auto config = std::make_unique<ConfigInfo>();
    ProfileEntry& first = config->profiles[0];
    first.magic = kProfileEntryMagic;
    first.active = 1;
    SetTextField(first.profileName, u"Work");
    SetTextField(first.profileFile, u"C:\\Q7T\\Profile\\Profile1.cfg");
    ProfileEntry& third = config->profiles[2];
    third.magic = kProfileEntryMagic;
    third.autoSwitch = 1;
    SetTextField(third.profileName, u"Game");
    SetTextField(third.profileFile, u"C:\\Q7T\\Profile\\Profile3.cfg");
    SetTextField(third.programName, u"game.exe");
    third.macroIds[4] = 0x2A;
    struct Case {
        const char* what;
        SupportFacts facts;
        std::string expected;
    } cases[] = {
        {"connected, written",
         {u"1.2.3", u"10.0.19045", true, config.get(), 2, 0, LastWrite::Written},
         "Q7TMouse 1.2.3\r\nWindows 10.0.19045\r\nmouse: connected\r\n"
         "profile shown: 3, on the mouse: 1\r\nlast write: reached the mouse\r\n"
         "profile 1: name \"Work\", file \"C:\\Q7T\\Profile\\Profile1.cfg\", active, auto-switch off\r\n"
         "profile 2: not set up\r\n"
         "profile 3: name \"Game\", file \"C:\\Q7T\\Profile\\Profile3.cfg\", auto-switch on, program \"game.exe\", "
         "macros 5=0000002A\r\n"
         "profile 4: not set up\r\nprofile 5: not set up\r\n"},
        {"away, failed, no table",
         {u"1.0.0", u"6.1.7601", false, nullptr, 0, -1, LastWrite::Failed},
         "Q7TMouse 1.0.0\r\nWindows 6.1.7601\r\nmouse: not connected\r\n"
         "profile shown: 1, on the mouse: none\r\nlast write: failed\r\nprofile table: not loaded\r\n"},
        {"nothing written yet",
         {u"1.0.0", u"10.0", true, nullptr, 0, 0, LastWrite::None},
         "Q7TMouse 1.0.0\r\nWindows 10.0\r\nmouse: connected\r\n"
         "profile shown: 1, on the mouse: 1\r\nlast write: none since the start\r\nprofile table: not loaded\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string text = SupportText(c.facts);
        EXPECT_EQ(std::string(text.begin(), text.end()), c.expected);  // ASCII throughout
    }
}

TEST(SupportInfo, TheVersionIsTheBuildsDottedVersion) {
    const std::string version = Narrow(ProductVersion());
    int dots = 0;
    for (char c : version) {
        if (c == '.')
            ++dots;
        else
            EXPECT_TRUE(c >= '0' && c <= '9') << version;
    }
    EXPECT_EQ(dots, 2) << version;
}

}  // namespace
