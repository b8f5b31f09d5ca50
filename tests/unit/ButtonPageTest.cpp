#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "TestText.h"
#include "buttons/ButtonPage.h"
#include "buttons/KeyCombination.h"
#include "device/FunctionTable.h"
#include "keys/KeyNames.h"
#include "localization/BuiltInTexts.h"
#include "localization/TextTable.h"
#include "macros/MacroStore.h"
#include "platform/fake/MemoryRegistry.h"

namespace {

constexpr std::uint32_t Down(std::uint32_t vk) { return MakeMacroEvent(EV_KEY_DOWN, vk); }

// "M1", "M2", ...
std::string MacroName(std::size_t n) {
    std::string name = std::to_string(n);
    name.insert(name.begin(), 'M');
    return name;
}

std::u16string Subkey(int n) { return MacroKeyPath(std::uint32_t(0x100 + n)); }

// Stores `count` macros named "M1".."Mcount" with identifiers 0x101.. (the
// subkeys enumerate in that order).
void StoreMacros(CMemoryRegistry& registry, int count) {
    for (int n = 1; n <= count; ++n) {
        std::string name = MacroName(std::size_t(n));
        ASSERT_TRUE(SaveMacro(registry, MacroRecord::Build(std::uint32_t(0x100 + n),
                                                           std::u16string(name.begin(), name.end()), 1, {Down(0x41)})));
    }
}

std::vector<std::uint32_t> TopLevelIds(const std::vector<MenuItemRecord>& items) {
    std::vector<std::uint32_t> ids;
    for (const MenuItemRecord& item : items)
        if (item.parent == kTopLevelParent) ids.push_back(item.id);
    return ids;
}

// The entries under the top-level entry with `groupId`, as (id, text).
std::vector<std::pair<std::uint32_t, std::u16string>> Submenu(const std::vector<MenuItemRecord>& items,
                                                              std::uint32_t groupId) {
    std::vector<std::pair<std::uint32_t, std::u16string>> entries;
    std::uint32_t position = 0xFFFF;
    for (std::uint32_t i = 0; i < items.size(); ++i)
        if (items[i].parent == kTopLevelParent && items[i].id == groupId) position = i;
    for (const MenuItemRecord& item : items)
        if (item.parent == position) entries.emplace_back(item.id, MenuItemText(item));
    return entries;
}

TEST(MenuItemRecordLayout, FieldsSitAtTheirOffsets) {
    MenuItemRecord item = MakeMenuItem(3, 129, u"Run");
    std::uint8_t bytes[88];
    std::memcpy(bytes, &item, sizeof bytes);
    EXPECT_EQ(ReadLE32(bytes + 0), 3u);
    EXPECT_EQ(ReadLE32(bytes + 4), 129u);
    EXPECT_EQ(bytes[8], 'R');
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(bytes[12], 'n');
    EXPECT_EQ(bytes[14], 0);
}

TEST(MenuItemRecordLayout, TextsAreCutTo39Characters) {
    const struct {
        std::size_t length;
        std::size_t shown;
    } cases[] = {{0, 0}, {38, 38}, {39, 39}, {40, 39}, {45, 39}};
    for (const auto& c : cases) {
        std::u16string text(c.length, u'x');
        MenuItemRecord item = MakeMenuItem(kTopLevelParent, 1, text);
        EXPECT_EQ(MenuItemText(item).size(), c.shown) << c.length;
        EXPECT_EQ(item.text[39], 0) << c.length;
    }
}

TEST(FunctionMenuTree, GroupEntriesStoreFunctionsTheTableNames) {
    // Every entry outside the advanced group stores its id as the function
    // type: the function table must know it, by the same language key.
    for (const MenuGroup& group : MenuGroups()) {
        if (group.entry.id == kMenuAdvanced) continue;
        for (const MenuEntry& entry : group.entries) {
            const FunctionInfo* info = FindFunction(entry.id);
            ASSERT_NE(info, nullptr) << entry.id;
            ASSERT_NE(FunctionNameKey(entry.id), nullptr) << entry.id;
            EXPECT_STREQ(FunctionNameKey(entry.id), entry.textKey) << entry.id;
            EXPECT_NE(info->deviceCode, 0u) << entry.id;
        }
    }
    for (std::uint32_t top : {kMenuScrollUp, kMenuScrollDown}) {
        ASSERT_NE(FindFunction(top), nullptr);
        EXPECT_NE(FindFunction(top)->deviceCode, 0u);
    }
}

// The menu as it has always been, entry by entry: the groups now made from
// the function table must list exactly these, in this order, with these texts.
TEST(FunctionMenuTree, GroupsFromTheTableListTheMenusEntries) {
#define Q7T_EXPECTED(id, key) \
    MenuEntry { id, #key, &key }
    const struct {
        MenuEntry group;
        std::vector<MenuEntry> entries;
    } expected[] = {
        {Q7T_EXPECTED(19, str_advance),
         {Q7T_EXPECTED(128, str_advanced_sound), Q7T_EXPECTED(129, str_advanced_exe),
          Q7T_EXPECTED(130, str_advanced_file), Q7T_EXPECTED(131, str_advanced_dir)}},
        {Q7T_EXPECTED(20, str_base_fun),
         {Q7T_EXPECTED(64, str_cut), Q7T_EXPECTED(65, str_copy), Q7T_EXPECTED(66, str_past), Q7T_EXPECTED(68, str_all),
          Q7T_EXPECTED(69, str_find), Q7T_EXPECTED(70, str_new), Q7T_EXPECTED(71, str_print),
          Q7T_EXPECTED(72, str_save), Q7T_EXPECTED(67, str_undo), Q7T_EXPECTED(81, str_close),
          Q7T_EXPECTED(85, str_show), Q7T_EXPECTED(82, str_lock), Q7T_EXPECTED(84, str_run)}},
        {Q7T_EXPECTED(18, str_mousefun),
         {Q7T_EXPECTED(1, str_click), Q7T_EXPECTED(4, str_middle), Q7T_EXPECTED(2, str_menu), Q7T_EXPECTED(8, str_pre),
          Q7T_EXPECTED(16, str_back)}},
        {Q7T_EXPECTED(119, str_screenshot),
         {Q7T_EXPECTED(116, str_screenshot_screen), Q7T_EXPECTED(117, str_screenshot_win),
          Q7T_EXPECTED(118, str_screenshot_area)}},
        {Q7T_EXPECTED(21, str_media),
         {Q7T_EXPECTED(32, str_PL), Q7T_EXPECTED(33, str_stop), Q7T_EXPECTED(34, str_pre_media),
          Q7T_EXPECTED(35, str_next_media), Q7T_EXPECTED(37, str_vol_up), Q7T_EXPECTED(38, str_vol_dw),
          Q7T_EXPECTED(39, str_mute)}},
        {Q7T_EXPECTED(120, str_win8),
         {Q7T_EXPECTED(122, str_win8_start), Q7T_EXPECTED(123, str_win8_classic), Q7T_EXPECTED(124, str_win8_switch),
          Q7T_EXPECTED(125, str_win8_find), Q7T_EXPECTED(126, str_win8_winp), Q7T_EXPECTED(127, str_win8_winm)}},
    };
    const MenuEntry scrollUp = Q7T_EXPECTED(11, str_scrollup), scrollDown = Q7T_EXPECTED(22, str_scrolldw);
#undef Q7T_EXPECTED
    auto same = [](const MenuEntry& entry, const MenuEntry& wanted) {
        EXPECT_EQ(entry.id, wanted.id);
        EXPECT_STREQ(entry.textKey, wanted.textKey) << wanted.id;
        EXPECT_EQ(entry.text, wanted.text) << wanted.textKey;
    };
    std::span<const MenuGroup> groups = MenuGroups();
    ASSERT_EQ(groups.size(), std::size(expected));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        same(groups[g].entry, expected[g].group);
        ASSERT_EQ(groups[g].entries.size(), expected[g].entries.size()) << expected[g].group.textKey;
        for (std::size_t e = 0; e < groups[g].entries.size(); ++e) same(groups[g].entries[e], expected[g].entries[e]);
    }

    // The lists handed to the menu library carry the same ids and texts.
    for (FunctionMenuKind kind : {FunctionMenuKind::A, FunctionMenuKind::B, FunctionMenuKind::C}) {
        CMemoryRegistry registry;
        FunctionMenu menu = BuildFunctionMenu(registry, kind);
        for (const auto& group : expected) {
            std::vector<std::pair<std::uint32_t, std::u16string>> wanted;
            for (const MenuEntry& entry : group.entries) wanted.emplace_back(entry.id, *entry.text);
            EXPECT_EQ(Submenu(menu.items, group.group.id), wanted) << group.group.textKey;
        }
        const MenuEntry* scroll = kind == FunctionMenuKind::B   ? &scrollUp
                                  : kind == FunctionMenuKind::C ? &scrollDown
                                                                : nullptr;
        if (scroll) {
            EXPECT_EQ(menu.items[0].id, scroll->id);
            EXPECT_EQ(MenuItemText(menu.items[0]), *scroll->text);
        }
    }
}

TEST(FunctionMenuTree, MenusWithoutMacros) {
    const struct {
        FunctionMenuKind kind;
        std::vector<std::uint32_t> top;
    } cases[] = {
        {FunctionMenuKind::A, {5, 19, 20, 18, 119, 21, 120}},
        {FunctionMenuKind::B, {11, 5, 19, 20, 18, 119, 21, 120}},
        {FunctionMenuKind::C, {22, 5, 19, 20, 18, 119, 21, 120}},
    };
    for (const auto& c : cases) {
        CMemoryRegistry registry;
        FunctionMenu menu = BuildFunctionMenu(registry, c.kind);
        EXPECT_EQ(TopLevelIds(menu.items), c.top);
        EXPECT_EQ(menu.items.size(), c.top.size() + 4 + 13 + 5 + 3 + 7 + 6);
        EXPECT_EQ(registry.OpenHandleCount(), 0u);
    }
}

TEST(FunctionMenuTree, SubmenusInTheirOrderWithTheirTexts) {
    CMemoryRegistry registry;
    FunctionMenu menu = BuildFunctionMenu(registry, FunctionMenuKind::A);
    auto basic = Submenu(menu.items, kMenuBasic);
    std::vector<std::uint32_t> ids;
    for (auto& [id, text] : basic) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{64, 65, 66, 68, 69, 70, 71, 72, 67, 81, 85, 82, 84}));
    EXPECT_EQ(Narrow(basic[1].second), Narrow(str_copy));
    auto advanced = Submenu(menu.items, kMenuAdvanced);
    ASSERT_EQ(advanced.size(), 4u);
    EXPECT_EQ(advanced[1].first, 129u);
    EXPECT_EQ(Narrow(advanced[1].second), Narrow(str_advanced_exe));
    auto mouse = Submenu(menu.items, kMenuMouse);
    ASSERT_EQ(mouse.size(), 5u);
    EXPECT_EQ(mouse[0].first, 1u);
    EXPECT_EQ(mouse[4].first, 16u);
}

TEST(FunctionMenuTree, MacroCountsAndTheMoreEntry) {
    const struct {
        int stored;
        FunctionMenuKind kind;
        std::uint32_t macroParent;
        std::size_t listed;
        bool more;
    } cases[] = {
        {1, FunctionMenuKind::A, 1, 1, false},
        {20, FunctionMenuKind::B, 2, 20, false},
        {21, FunctionMenuKind::A, 1, 20, true},
        {25, FunctionMenuKind::C, 2, 20, true},
    };
    for (const auto& c : cases) {
        CMemoryRegistry registry;
        StoreMacros(registry, c.stored);
        FunctionMenu menu = BuildFunctionMenu(registry, c.kind);
        ASSERT_GT(menu.items.size(), c.macroParent);
        EXPECT_EQ(menu.items[c.macroParent].id, kMenuMacros) << c.stored;
        EXPECT_EQ(menu.items[c.macroParent].parent, kTopLevelParent);
        auto macros = Submenu(menu.items, kMenuMacros);
        ASSERT_EQ(macros.size(), c.listed + (c.more ? 1 : 0)) << c.stored;
        for (std::size_t i = 0; i < c.listed; ++i) {
            EXPECT_EQ(macros[i].first, i + 1);
            EXPECT_EQ(Narrow(macros[i].second), MacroName(i + 1));
            EXPECT_EQ(menu.macroIds[i + 1], 0x101 + i);
        }
        if (c.more) {
            EXPECT_EQ(macros.back().first, kMenuMore);
            EXPECT_EQ(Narrow(macros.back().second), Narrow(str_more));
        }
        EXPECT_EQ(registry.OpenHandleCount(), 0u);
    }
}

TEST(FunctionMenuTree, BrokenMacroValuesAreLeftOutAndTheirNumberUnused) {
    CMemoryRegistry registry;
    StoreMacros(registry, 4);
    std::vector<std::uint8_t> good = MacroRecord::Build(0x102, u"M2", 1, {Down(0x41)}).Bytes();
    // Subkey 2: a size field that claims more than the 24 bytes stored, so a
    // name at offset 20 would be read beyond the value.
    std::vector<std::uint8_t> shortValue(good.begin(), good.begin() + 24);
    registry.PutValue(Subkey(2), u"", kRegBinary, shortValue);
    // Subkey 3: not binary.
    registry.PutValue(Subkey(3), u"", kRegSz, good);
    FunctionMenu menu = BuildFunctionMenu(registry, FunctionMenuKind::A);
    auto macros = Submenu(menu.items, kMenuMacros);
    ASSERT_EQ(macros.size(), 3u);
    EXPECT_EQ(macros[0].first, 1u);
    EXPECT_EQ(Narrow(macros[1].second).substr(0, 2), "M2");
    EXPECT_EQ(macros[1].first, 2u);
    EXPECT_EQ(macros[2].first, 4u);
    EXPECT_EQ(menu.macroIds[3], 0u);
}

TEST(FunctionMenuTree, MacroKeyThatDoesNotOpenLeavesOutTheMacroGroup) {
    CMemoryRegistry registry;
    StoreMacros(registry, 2);
    registry.deniedKeys.insert(u"Software\\VELDA\\Q7TMouse\\Macro");
    FunctionMenu menu = BuildFunctionMenu(registry, FunctionMenuKind::A);
    EXPECT_EQ(TopLevelIds(menu.items), (std::vector<std::uint32_t>{5, 19, 20, 18, 119, 21, 120}));
}

// The combination-key dialog's rule.
TEST(KeyCombinationCode, FromBoxesAndKey) {
    const struct {
        ModifierBoxes boxes;
        std::uint32_t key;
        std::uint32_t code;
        std::uint8_t mask;
        bool set;
    } cases[] = {
        {{.ctrl = true, .shift = true}, 0x43, 0x00060300, 3, true},
        {{.win = true}, 0, 0x00E30000, 8, true},
        {{.ctrl = true, .shift = true}, 0, 0x00E00000, 3, true},
        {{}, 0x74, 0x003E0000, 0, true},
        {{}, 0x0D, 0x00280000, 0, true},
        {{.alt = true}, 0, 0x00E20000, 4, true},
        {{}, 42, 0, 0, true},  // VK_PRINT has no usage: stored, the button sends nothing
        {{}, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        KeyCombination combination = MakeCombination(c.boxes, c.key);
        EXPECT_EQ(combination.combinationCode.get(), c.code) << c.key;
        EXPECT_EQ(combination.modifiers, c.mask) << c.key;
        EXPECT_EQ(combination.keyCode, std::uint8_t(c.key));
        EXPECT_EQ(IsCombinationSet(combination), c.set) << c.key;
    }
}

TEST(KeyCombinationCode, ModifierKeysTickTheirBoxOnly) {
    const struct {
        std::uint32_t key;
        bool modifier;
        ModifierBoxes ticked;
    } cases[] = {
        {16, true, {.shift = true}},
        {161, true, {.shift = true}},
        {17, true, {.ctrl = true}},
        {163, true, {.ctrl = true}},
        {18, true, {.alt = true}},
        {165, true, {.alt = true}},
        {91, true, {.win = true}},
        {92, true, {.win = true}},
        {0x43, false, {}},
        {0x0D, false, {}},
        {93, false, {}},
    };
    for (const auto& c : cases) {
        ModifierBoxes boxes;
        EXPECT_EQ(TickForModifierKey(c.key, boxes), c.modifier) << c.key;
        EXPECT_EQ(boxes.ctrl, c.ticked.ctrl) << c.key;
        EXPECT_EQ(boxes.shift, c.ticked.shift) << c.key;
        EXPECT_EQ(boxes.alt, c.ticked.alt) << c.key;
        EXPECT_EQ(boxes.win, c.ticked.win) << c.key;
    }
}

TEST(HoverHighlight, LightsOnlyWhileTheMainWindowIsInFront) {
    struct Case {
        bool onLabel, mainInFront, litBefore, litAfter;
    } cases[] = {
        {true, true, false, true},  // pointing at the label lights its circle
        {true, true, true, true},    {true, false, false, false},  // another program in front: not lit
        {true, false, true, true},  // ... and a lit circle is left as it is
        {false, true, true, false},  // the pointer gone: put out
        {false, false, true, false}, {false, true, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HotspotLitAfterMove(c.onLabel, c.mainInFront, c.litBefore), c.litAfter)
            << c.onLabel << c.mainInFront << c.litBefore;
}

// A view that answers the dialogs as the test tells it and records what it shows.
struct ScriptedView : IButtonPageView {
    std::optional<std::u16string> path;
    std::optional<KeyCombination> combination;
    std::optional<MacroChoice> macro;
    std::vector<std::u16string> information;
    std::map<int, std::u16string> labels;
    int managerInitialPosition = -1;
    std::uint32_t pathItem = 0;
    bool* dialogFlag = nullptr;
    bool flagSeenOpen = false;

    void ShowInformation(const std::u16string& text) override { information.push_back(text); }
    std::optional<std::u16string> ChoosePath(std::uint32_t item) override {
        pathItem = item;
        flagSeenOpen = true;
        return path;
    }
    std::optional<KeyCombination> RunCombinationDialog() override { return combination; }
    std::optional<MacroChoice> RunMacroManager(int initialPosition) override {
        managerInitialPosition = initialPosition;
        return macro;
    }
    void ShowLabel(int button, const std::u16string& text) override { labels[button] = text; }
};

struct ButtonPageFixture : ::testing::Test {
    DeviceSettings settings{};
    ProfileEntry profile{};
    CMemoryRegistry registry;
    ScriptedView view;
    ButtonPage page{settings, registry, view, [this] { return &profile; }};

    // The program's built-in texts for the names, restored afterwards.
    std::vector<std::u16string> savedTexts;

    void SetUp() override {
        for (const TextEntry& entry : TextTable()) savedTexts.push_back(*entry.text);
        FillEmptyTexts();
        const std::uint32_t defaults[kButtonCount] = {1, 2, 4, 8, 16, 11, 22};
        for (int i = 0; i < kButtonCount; ++i) {
            settings.bindings[i].type = defaults[i];
            SetTextField(settings.bindings[i].displayText, FunctionName(defaults[i]));
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < savedTexts.size(); ++i) *TextTable()[i].text = savedTexts[i];
    }
    void Choose(int button, std::uint32_t item, std::uint32_t group) {
        page.OpenMenu(button);
        page.OnChoice(item, group);
    }
    std::u16string Text(int button) const { return GetTextField(settings.bindings[button].displayText); }
};

TEST_F(ButtonPageFixture, AMenuThatCannotOpenIsToldOnce) {
    page.MenuUnavailable();
    page.MenuUnavailable();
    page.MenuUnavailable();
    EXPECT_EQ(view.information, (std::vector<std::u16string>{str_menu_unavailable}));
    EXPECT_FALSE(str_menu_unavailable.empty());
}

TEST_F(ButtonPageFixture, AdvancedEntriesStoreActionCodeAndPath) {
    const struct {
        int button;
        std::uint32_t item;
        std::uint32_t code;
    } cases[] = {{3, 129, 0x00D30006}, {0, 128, 0x00C00006}, {4, 130, 0x00E40006}, {6, 131, 0x00F60006}};
    settings.bindings[1].type = 1;  // another left click, so button 0 may change
    for (const auto& c : cases) {
        view.path = u"C:\\x\\y.exe";
        Choose(c.button, c.item, kMenuAdvanced);
        const ButtonBinding& binding = settings.bindings[c.button];
        EXPECT_EQ(view.pathItem, c.item);
        EXPECT_EQ(binding.type.get(), 19u) << c.item;
        EXPECT_EQ(binding.data.action.actionCode.get(), c.code) << c.item;
        EXPECT_EQ(Narrow(GetTextField(binding.data.action.targetPath)), "C:\\x\\y.exe");
        EXPECT_EQ(Narrow(Text(c.button)), "C:\\x\\y.exe");
        EXPECT_EQ(Narrow(view.labels[c.button]), "C:\\x\\y.exe");
        EXPECT_EQ(page.SelectedButton(), -1);
        EXPECT_FALSE(page.DialogOpen());
    }
}

TEST_F(ButtonPageFixture, CancelledDialogsChangeNothing) {
    const struct {
        std::uint32_t item, group;
    } cases[] = {
        {129, kMenuAdvanced}, {131, kMenuAdvanced}, {kMenuCombination, kMenuCombination}, {kMenuMore, kMenuMacros}};
    StoreMacros(registry, 1);
    for (const auto& c : cases) {
        DeviceSettings before = settings;
        Choose(3, c.item, c.group);
        EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0) << c.item;
        EXPECT_EQ(Narrow(view.labels[3]), Narrow(FunctionName(8)));
    }
}

TEST_F(ButtonPageFixture, LeftClickGuard) {
    // Button 0 is the only left click: anything but the click entry is refused.
    Choose(0, 65, kMenuBasic);
    EXPECT_EQ(settings.bindings[0].type.get(), 1u);
    ASSERT_EQ(view.information.size(), 1u);
    EXPECT_EQ(Narrow(view.information[0]), Narrow(str_msg1));
    EXPECT_EQ(page.SelectedButton(), 0);
    EXPECT_TRUE(view.labels.empty());

    Choose(0, 1, kMenuMouse);
    EXPECT_EQ(settings.bindings[0].type.get(), 1u);
    EXPECT_EQ(view.information.size(), 1u);

    // With a second left click elsewhere button 0 may change.
    Choose(4, 1, kMenuMouse);
    Choose(0, 65, kMenuBasic);
    EXPECT_EQ(settings.bindings[0].type.get(), 65u);
    EXPECT_EQ(Narrow(Text(0)), Narrow(str_copy));
    EXPECT_EQ(view.information.size(), 1u);
}

TEST_F(ButtonPageFixture, FunctionEntriesStoreTheirCodeAndName) {
    const struct {
        int button;
        std::uint32_t item, group, type;
    } cases[] = {{4, 65, kMenuBasic, 65}, {3, 116, kMenuScreenshot, 116},
                 {2, 37, kMenuMedia, 37}, {1, 124, kMenuSystem, 124},
                 {5, 11, 11, 11},         {6, 22, 22, 22},
                 {5, 8, kMenuMouse, 8}};
    for (const auto& c : cases) {
        Choose(c.button, c.item, c.group);
        EXPECT_EQ(settings.bindings[c.button].type.get(), c.type) << c.item;
        EXPECT_EQ(Narrow(Text(c.button)), Narrow(FunctionName(c.type))) << c.item;
        EXPECT_FALSE(Text(c.button).empty());
    }
}

TEST_F(ButtonPageFixture, CombinationStoresTypeFiveAndItsText) {
    ModifierBoxes ctrl{.ctrl = true};
    view.combination = MakeCombination(ctrl, 0x43);
    Choose(4, kMenuCombination, kMenuCombination);
    const ButtonBinding& binding = settings.bindings[4];
    EXPECT_EQ(binding.type.get(), 5u);
    EXPECT_EQ(binding.data.bytes[0], 1);
    EXPECT_EQ(binding.data.bytes[1], 0x43);
    EXPECT_EQ(ReadLE32(binding.data.bytes + 4), 0x00060100u);
    EXPECT_EQ(Narrow(Text(4)), "Ctrl + C");
}

TEST_F(ButtonPageFixture, MacroPositionsAndTheManagersPreselection) {
    StoreMacros(registry, 5);
    Choose(3, 3, kMenuMacros);
    EXPECT_EQ(settings.bindings[3].type.get(), 6u);
    EXPECT_EQ(settings.bindings[3].macroPosition.get(), 3u);
    EXPECT_EQ(profile.macroIds[3].get(), 0x103u);
    EXPECT_EQ(Narrow(Text(3)), "M3");

    view.macro = IButtonPageView::MacroChoice{0x102, 1};
    Choose(3, kMenuMore, kMenuMacros);
    EXPECT_EQ(view.managerInitialPosition, 3);
    EXPECT_EQ(settings.bindings[3].macroPosition.get(), 2u);
    EXPECT_EQ(profile.macroIds[3].get(), 0x102u);
    EXPECT_EQ(Narrow(Text(3)), "M2");

    // A basic function over the macro binding clears the profile's identifier.
    Choose(3, 65, kMenuBasic);
    EXPECT_EQ(settings.bindings[3].type.get(), 65u);
    EXPECT_EQ(settings.bindings[3].macroPosition.get(), 0u);
    EXPECT_EQ(profile.macroIds[3].get(), 0u);
}

TEST_F(ButtonPageFixture, MacroDeletedSinceTheMenuWasBuiltStoresNothing) {
    StoreMacros(registry, 2);
    page.OpenMenu(4);
    ASSERT_TRUE(DeleteMacro(registry, 0x102));
    page.OnChoice(2, kMenuMacros);
    EXPECT_EQ(settings.bindings[4].type.get(), 16u);
    EXPECT_EQ(profile.macroIds[4].get(), 0u);
}

TEST_F(ButtonPageFixture, ALabelSaysItsMacroIsMissingWhileTheBindingKeepsItsName) {
    str_macro_missing = u"Macro missing";
    StoreMacros(registry, 2);
    Choose(2, 1, kMenuMacros);
    Choose(5, 2, kMenuMacros);
    ASSERT_TRUE(DeleteMacro(registry, 0x102));
    const struct {
        int button;
        const char16_t* label;
        const char16_t* binding;
    } cases[] = {
        {2, u"M1", u"M1"},  // its macro stored
        {5, u"Macro missing", u"M2"},  // its macro deleted since
        {0, nullptr, nullptr},  // a function: its name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const std::u16string name = c.label ? c.label : FunctionName(1);
        EXPECT_EQ(page.LabelText(c.button), name);
        EXPECT_EQ(Text(c.button), c.binding ? c.binding : name);
    }
}

TEST_F(ButtonPageFixture, IdsOutsideTheVocabularyStoreNothing) {
    const struct {
        std::uint32_t item, group;
    } cases[] = {{200, 200}, {3, kMenuBasic}, {227, kMenuSystem}, {9, kMenuAdvanced}, {21, kMenuMacros}};
    for (const auto& c : cases) {
        DeviceSettings before = settings;
        Choose(3, c.item, c.group);
        EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0) << c.item << " " << c.group;
    }
}

TEST_F(ButtonPageFixture, ChoiceWithoutSelectedButtonDoesNothing) {
    DeviceSettings before = settings;
    page.OnChoice(65, kMenuBasic);
    EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
    EXPECT_TRUE(view.labels.empty());
}

// The menu opens on the entry that made the binding: each choice, made and
// the menu opened again, is where it starts.
TEST_F(ButtonPageFixture, TheMenuOpensOnTheEntryOfTheCurrentBinding) {
    StoreMacros(registry, 3);
    view.path = u"C:\\x\\y.exe";
    KeyCombination combination{};
    combination.keyCode = 0x41;
    view.combination = combination;
    const struct {
        int button;
        std::uint32_t item, group;
    } cases[] = {
        {2, 4, kMenuMouse},  // a function of a group
        {1, FunctionType::Copy, kMenuBasic},
        {3, kMenuCombination, kMenuCombination},  // a top-level command
        {4, 2, kMenuMacros},  // a stored macro
        {2, 130, kMenuAdvanced},  // a file, whose code holds the button
        {5, kMenuScrollUp, kMenuScrollUp},  // menu B's own first entry
        {6, 4, kMenuMouse},
    };
    for (const auto& c : cases) {
        Choose(c.button, c.item, c.group);
        const std::vector<MenuItemRecord>& items = page.OpenMenu(c.button);
        const std::size_t at = page.CurrentEntry();
        ASSERT_LT(at, items.size());
        const std::uint32_t parent = items[at].parent.get();
        const std::uint32_t group = parent == kTopLevelParent ? items[at].id.get() : items[parent].id.get();
        EXPECT_EQ(items[at].id.get(), c.item) << c.button << " " << c.item;
        EXPECT_EQ(group, c.group) << c.button << " " << c.item;
    }
}

TEST_F(ButtonPageFixture, ABindingNoEntryStoresOpensTheMenuOnItsFirstEntry) {
    const std::uint32_t types[] = {0x77, kMenuBasic, 0};
    for (std::uint32_t type : types) {
        settings.bindings[3].type = type;
        page.OpenMenu(3);
        EXPECT_EQ(page.CurrentEntry(), 0u) << type;
    }
}

}  // namespace
