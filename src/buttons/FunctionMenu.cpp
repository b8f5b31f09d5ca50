#include "buttons/FunctionMenu.h"

#include "localization/TextTable.h"
#include "macros/MacroStore.h"

namespace {

#define Q7T_ENTRY(id, key) \
    MenuEntry { id, #key, &key }

const MenuEntry kAdvanced[] = {Q7T_ENTRY(kMenuSound, str_advanced_sound), Q7T_ENTRY(kMenuProgram, str_advanced_exe),
                               Q7T_ENTRY(kMenuFile, str_advanced_file), Q7T_ENTRY(kMenuFolder, str_advanced_dir)};
const MenuEntry kBasic[] = {Q7T_ENTRY(64, str_cut),   Q7T_ENTRY(65, str_copy), Q7T_ENTRY(66, str_past),
                            Q7T_ENTRY(68, str_all),   Q7T_ENTRY(69, str_find), Q7T_ENTRY(70, str_new),
                            Q7T_ENTRY(71, str_print), Q7T_ENTRY(72, str_save), Q7T_ENTRY(67, str_undo),
                            Q7T_ENTRY(81, str_close), Q7T_ENTRY(85, str_show), Q7T_ENTRY(82, str_lock),
                            Q7T_ENTRY(84, str_run)};
const MenuEntry kMouse[] = {Q7T_ENTRY(1, str_click), Q7T_ENTRY(4, str_middle), Q7T_ENTRY(2, str_menu),
                            Q7T_ENTRY(8, str_pre), Q7T_ENTRY(16, str_back)};
const MenuEntry kScreenshot[] = {Q7T_ENTRY(116, str_screenshot_screen), Q7T_ENTRY(117, str_screenshot_win),
                                 Q7T_ENTRY(118, str_screenshot_area)};
const MenuEntry kMedia[] = {Q7T_ENTRY(32, str_PL),         Q7T_ENTRY(33, str_stop),   Q7T_ENTRY(34, str_pre_media),
                            Q7T_ENTRY(35, str_next_media), Q7T_ENTRY(37, str_vol_up), Q7T_ENTRY(38, str_vol_dw),
                            Q7T_ENTRY(39, str_mute)};
const MenuEntry kSystem[] = {Q7T_ENTRY(122, str_win8_start),  Q7T_ENTRY(123, str_win8_classic),
                             Q7T_ENTRY(124, str_win8_switch), Q7T_ENTRY(125, str_win8_find),
                             Q7T_ENTRY(126, str_win8_winp),   Q7T_ENTRY(127, str_win8_winm)};

const MenuGroup kGroups[] = {
    {Q7T_ENTRY(kMenuAdvanced, str_advance), kAdvanced}, {Q7T_ENTRY(kMenuBasic, str_base_fun), kBasic},
    {Q7T_ENTRY(kMenuMouse, str_mousefun), kMouse},      {Q7T_ENTRY(kMenuScreenshot, str_screenshot), kScreenshot},
    {Q7T_ENTRY(kMenuMedia, str_media), kMedia},         {Q7T_ENTRY(kMenuSystem, str_win8), kSystem}};

const MenuEntry kScrollUp = Q7T_ENTRY(kMenuScrollUp, str_scrollup);
const MenuEntry kScrollDown = Q7T_ENTRY(kMenuScrollDown, str_scrolldw);
const MenuEntry kCombination = Q7T_ENTRY(kMenuCombination, str_combokey);
const MenuEntry kMacros = Q7T_ENTRY(kMenuMacros, str_mac_def);
const MenuEntry kMore = Q7T_ENTRY(kMenuMore, str_more);

#undef Q7T_ENTRY

// The base key without its trailing backslash.
std::u16string MacroBase() {
    std::u16string base(kMacroBaseKey);
    base.pop_back();
    return base;
}

bool AnyMacroSubkey(IRegistry& registry) {
    CScopedRegKey base(registry);
    if (registry.OpenKey(MacroBase(), kMacroKeyAccess, base.Out()) != kRegOk) return false;
    std::u16string name;
    return registry.EnumKey(base.Get(), 0, name) == kRegOk;
}

void AddMacros(IRegistry& registry, std::uint32_t parent, FunctionMenu& menu) {
    CScopedRegKey base(registry);
    if (registry.OpenKey(MacroBase(), kMacroKeyAccess, base.Out()) != kRegOk) return;
    for (std::uint32_t n = 1;; ++n) {
        std::u16string name;
        if (registry.EnumKey(base.Get(), n - 1, name) != kRegOk) return;
        if (n > kMenuMacroCount) {
            menu.items.push_back(MakeMenuItem(parent, kMore.id, *kMore.text));
            return;
        }
        // The store's own reading: the name is taken from within the value.
        if (std::optional<MacroListRow> row = ReadMacroRow(registry, name)) {
            menu.items.push_back(MakeMenuItem(parent, n, row->name));
            menu.macroIds[n] = row->identifier;
        }
    }
}

}  // namespace

MenuItemRecord MakeMenuItem(std::uint32_t parent, std::uint32_t id, std::u16string_view text) {
    MenuItemRecord item{};
    item.parent = parent & 0xFF;
    item.id = id & 0xFF;
    std::size_t n = std::min(text.size(), kMenuTextUnits - 1);
    for (std::size_t i = 0; i < n; ++i) item.text[i] = text[i];
    return item;
}

std::u16string MenuItemText(const MenuItemRecord& item) {
    std::size_t n = 0;
    while (n < kMenuTextUnits && item.text[n] != 0) ++n;
    return std::u16string(item.text, n);
}

std::span<const MenuGroup> MenuGroups() { return kGroups; }
const MenuEntry& CombinationEntry() { return kCombination; }
const MenuEntry& MacroGroupEntry() { return kMacros; }
const MenuEntry& MoreMacrosEntry() { return kMore; }

FunctionMenuKind MenuKindForButton(int button) {
    if (button == 5) return FunctionMenuKind::B;
    if (button == 6) return FunctionMenuKind::C;
    return FunctionMenuKind::A;
}

FunctionMenu BuildFunctionMenu(IRegistry& registry, FunctionMenuKind kind) {
    FunctionMenu menu;
    auto top = [&](const MenuEntry& entry) {
        menu.items.push_back(MakeMenuItem(kTopLevelParent, entry.id, *entry.text));
        return std::uint32_t(menu.items.size() - 1);
    };
    if (kind == FunctionMenuKind::B) top(kScrollUp);
    if (kind == FunctionMenuKind::C) top(kScrollDown);
    top(kCombination);
    std::optional<std::uint32_t> macroParent;
    if (AnyMacroSubkey(registry)) macroParent = top(kMacros);
    std::uint32_t groupParents[std::size(kGroups)];
    for (std::size_t g = 0; g < std::size(kGroups); ++g) groupParents[g] = top(kGroups[g].entry);
    if (macroParent) AddMacros(registry, *macroParent, menu);
    for (std::size_t g = 0; g < std::size(kGroups); ++g)
        for (const MenuEntry& entry : kGroups[g].entries)
            menu.items.push_back(MakeMenuItem(groupParents[g], entry.id, *entry.text));
    return menu;
}
