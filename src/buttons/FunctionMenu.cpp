#include "buttons/FunctionMenu.h"

#include "device/FunctionTable.h"
#include "localization/TextTable.h"
#include "macros/MacroStore.h"
#include "platform/SharedNames.h"

namespace {

#define Q7T_ENTRY(id, key) \
    MenuEntry { id, #key, &key }

const MenuEntry kAdvanced[] = {Q7T_ENTRY(kMenuSound, str_advanced_sound), Q7T_ENTRY(kMenuProgram, str_advanced_exe),
                               Q7T_ENTRY(kMenuFile, str_advanced_file), Q7T_ENTRY(kMenuFolder, str_advanced_dir)};
const MenuEntry kAdvancedGroup = Q7T_ENTRY(kMenuAdvanced, str_advance);
const MenuEntry kCombination = Q7T_ENTRY(kMenuCombination, str_combokey);
const MenuEntry kMacros = Q7T_ENTRY(kMenuMacros, str_mac_def);
const MenuEntry kMore = Q7T_ENTRY(kMenuMore, str_more);

// The groups whose entries store a function, each entry's id its type: which
// functions each offers and in what order is the menu's; their names are the
// function table's.
constexpr std::uint32_t kBasic[] = {FunctionType::Cut,         FunctionType::Copy,        FunctionType::Paste,
                                    FunctionType::SelectAll,   FunctionType::Find,        FunctionType::New,
                                    FunctionType::Print,       FunctionType::Save,        FunctionType::Undo,
                                    FunctionType::CloseWindow, FunctionType::ShowDesktop, FunctionType::LockScreen,
                                    FunctionType::Run};
constexpr std::uint32_t kMouse[] = {FunctionType::Click, FunctionType::Middle, FunctionType::Menu,
                                    FunctionType::Forward, FunctionType::Back};
constexpr std::uint32_t kScreenshot[] = {FunctionType::ScreenshotScreen, FunctionType::ScreenshotWindow,
                                         FunctionType::ScreenshotArea};
constexpr std::uint32_t kMedia[] = {
    FunctionType::MediaPlayPause, FunctionType::MediaStop,  FunctionType::MediaPrevious, FunctionType::MediaNext,
    FunctionType::VolumeUp,       FunctionType::VolumeDown, FunctionType::Mute};
constexpr std::uint32_t kSystem[] = {FunctionType::StartKey, FunctionType::Minimize,    FunctionType::SwitchWindow,
                                     FunctionType::Search,   FunctionType::MagnifierIn, FunctionType::MagnifierOut};

struct FunctionGroup {
    MenuEntry entry;
    std::span<const std::uint32_t> types;
};
const FunctionGroup kFunctionGroups[] = {
    {Q7T_ENTRY(kMenuBasic, str_base_fun), kBasic},
    {Q7T_ENTRY(kMenuMouse, str_mousefun), kMouse},
    {Q7T_ENTRY(kMenuScreenshot, str_screenshot), kScreenshot},
    {Q7T_ENTRY(kMenuMedia, str_media), kMedia},
    {Q7T_ENTRY(kMenuSystem, str_win8), kSystem},
};

#undef Q7T_ENTRY

// An entry that stores function `type`, named as the function table names it.
MenuEntry FunctionEntry(std::uint32_t type) {
    const FunctionInfo* info = FindFunction(type);
    return MenuEntry{type, info->textKey, info->text};
}

// The entries made from the function table, once: the six groups (the
// advanced one as listed above) and the scroll entries of menus B and C.
class CMenuTree {
public:
    CMenuTree() : scrollUp_(FunctionEntry(kMenuScrollUp)), scrollDown_(FunctionEntry(kMenuScrollDown)) {
        groups_.push_back({kAdvancedGroup, kAdvanced});
        for (std::size_t g = 0; g < std::size(kFunctionGroups); ++g) {
            for (std::uint32_t type : kFunctionGroups[g].types) entries_[g].push_back(FunctionEntry(type));
            groups_.push_back({kFunctionGroups[g].entry, entries_[g]});
        }
    }
    std::span<const MenuGroup> Groups() const { return groups_; }
    const MenuEntry& ScrollUp() const { return scrollUp_; }
    const MenuEntry& ScrollDown() const { return scrollDown_; }

private:
    MenuEntry scrollUp_, scrollDown_;
    std::vector<MenuEntry> entries_[std::size(kFunctionGroups)];
    std::vector<MenuGroup> groups_;
};

const CMenuTree& Tree() {
    static const CMenuTree tree;
    return tree;
}

// The advanced group's entries are the program's actions; in every other
// group an entry's id is the function it stores.
Residence EntryResidence(const MenuGroup& group, const MenuEntry& entry) {
    return group.entry.id == kMenuAdvanced ? Residence::Program : FunctionResidence(entry.id);
}

std::optional<Residence> GroupResidence(const MenuGroup& group) {
    std::optional<Residence> common;
    for (const MenuEntry& entry : group.entries) {
        const Residence residence = EntryResidence(group, entry);
        if (common && *common != residence) return std::nullopt;
        common = residence;
    }
    return common;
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

std::span<const MenuGroup> MenuGroups() { return Tree().Groups(); }
const MenuEntry& CombinationEntry() { return kCombination; }
const MenuEntry& MacroGroupEntry() { return kMacros; }
const MenuEntry& MoreMacrosEntry() { return kMore; }

FunctionMenuKind MenuKindForButton(int button) {
    if (button == 5) return FunctionMenuKind::B;
    if (button == 6) return FunctionMenuKind::C;
    return FunctionMenuKind::A;
}

FunctionMenu BuildFunctionMenu(IRegistry& registry, FunctionMenuKind kind) {
    const CMenuTree& tree = Tree();
    FunctionMenu menu;
    auto add = [&](std::uint32_t parent, std::uint32_t id, const std::u16string& text,
                   std::optional<Residence> residence) {
        menu.items.push_back(MakeMenuItem(parent, id, text));
        menu.residences.push_back(residence);
        return std::uint32_t(menu.items.size() - 1);
    };
    if (kind == FunctionMenuKind::B)
        add(kTopLevelParent, kMenuScrollUp, *tree.ScrollUp().text, FunctionResidence(kMenuScrollUp));
    if (kind == FunctionMenuKind::C)
        add(kTopLevelParent, kMenuScrollDown, *tree.ScrollDown().text, FunctionResidence(kMenuScrollDown));
    add(kTopLevelParent, kCombination.id, *kCombination.text, Residence::Mouse);
    // The group is there when the macro key opens and holds a subkey, even
    // one whose value is not a macro. The mouse plays its macros itself.
    const std::optional<StoredMacroList> macros = ListStoredMacros(registry, kMenuMacroCount);
    std::optional<std::uint32_t> macroParent;
    if (macros && !macros->rows.empty())
        macroParent = add(kTopLevelParent, kMacros.id, *kMacros.text, Residence::Mouse);
    const std::span<const MenuGroup> groups = tree.Groups();
    std::vector<std::uint32_t> groupParents;
    for (const MenuGroup& group : groups)
        groupParents.push_back(add(kTopLevelParent, group.entry.id, *group.entry.text, GroupResidence(group)));
    if (macroParent) {
        // Entry n is the n-th subkey; one that is not a macro leaves its n unused.
        for (std::uint32_t n = 1; n <= macros->rows.size(); ++n)
            if (const std::optional<MacroListRow>& row = macros->rows[n - 1]) {
                add(*macroParent, n, row->name, Residence::Mouse);
                menu.macroIds[n] = row->identifier;
            }
        if (macros->more) add(*macroParent, kMore.id, *kMore.text, Residence::Mouse);
    }
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const MenuEntry& entry : groups[g].entries)
            add(groupParents[g], entry.id, *entry.text, EntryResidence(groups[g], entry));
    return menu;
}

std::vector<std::uint8_t> MenuMarkList(const FunctionMenu& menu) {
    std::vector<std::uint8_t> marks;
    for (const std::optional<Residence>& residence : menu.residences)
        marks.push_back(!residence ? kMarkNone : *residence == Residence::Program ? kMarkProgram : kMarkMouse);
    return marks;
}
