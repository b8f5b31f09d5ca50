// Where what a profile holds works, as the marks say it: the pages' groups
// and every entry of the function menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "TestText.h"
#include "buttons/FunctionMenu.h"
#include "buttons/PerformancePage.h"
#include "device/SettingsTable.h"
#include "lighting/LightingPage.h"
#include "localization/TextTable.h"
#include "macros/MacroStore.h"
#include "platform/SharedNames.h"
#include "platform/fake/MemoryRegistry.h"

namespace {

// A page's group is marked as working from the mouse only when every setting
// it shows does: the pointer group holds two of Windows' options.
TEST(Residence, EachGroupOfThePages) {
    const Setting* const mixed[] = {&kLiftHeightSetting, &kPointerPrecisionSetting};
    struct Case {
        const char* group;
        std::span<const Setting* const> settings;
        Residence residence;
    } cases[] = {
        {"DPI", GroupSettings(PerformanceGroup::Dpi), Residence::Mouse},
        {"lift height", GroupSettings(PerformanceGroup::LiftHeight), Residence::Mouse},
        {"report rate", GroupSettings(PerformanceGroup::ReportRate), Residence::Mouse},
        {"pointer", GroupSettings(PerformanceGroup::Pointer), Residence::Program},
        {"colour", kColourGroup, Residence::Mouse},
        {"effect", kEffectGroup, Residence::Mouse},
        {"one of Windows' among the mouse's", mixed, Residence::Program},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.settings.empty()) << c.group;
        EXPECT_EQ(GroupResidence(c.settings), c.residence) << c.group;
    }
}

TEST(Residence, TheMarksSayItInTheLanguage) {
    EXPECT_EQ(&ResidenceText(Residence::Mouse), &str_on_mouse);
    EXPECT_EQ(&ResidenceText(Residence::Program), &str_needs_program);
}

// Every entry of each menu has its residence: the advanced actions and the
// screenshots need the program, everything else (macros and their manager
// too) the mouse plays; a group says what all its entries say.
TEST(Residence, EveryEntryOfTheFunctionMenu) {
    CMemoryRegistry registry;
    ASSERT_TRUE(SaveMacro(registry, MacroRecord::Build(0x101, u"M1", 1, {MakeMacroEvent(EV_KEY_DOWN, 0x41)})));
    const std::uint32_t programGroups[] = {kMenuAdvanced, kMenuScreenshot};
    for (FunctionMenuKind kind : {FunctionMenuKind::A, FunctionMenuKind::B, FunctionMenuKind::C}) {
        const FunctionMenu menu = BuildFunctionMenu(registry, kind);
        ASSERT_EQ(menu.residences.size(), menu.items.size());
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const MenuItemRecord& item = menu.items[i];
            const std::uint32_t group = item.parent == kTopLevelParent ? item.id : menu.items[item.parent].id;
            const bool needsProgram =
                std::find(std::begin(programGroups), std::end(programGroups), group) != std::end(programGroups);
            ASSERT_TRUE(menu.residences[i].has_value()) << Narrow(MenuItemText(item));
            EXPECT_EQ(*menu.residences[i], needsProgram ? Residence::Program : Residence::Mouse)
                << Narrow(MenuItemText(item));
            // The menu library is handed the same, as one mark per entry.
            EXPECT_EQ(MenuMarkList(menu)[i], needsProgram ? kMarkProgram : kMarkMouse) << Narrow(MenuItemText(item));
        }
    }
}

}  // namespace
