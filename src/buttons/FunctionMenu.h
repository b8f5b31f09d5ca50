// The function menu of the button page: the vocabulary of functions a user can
// give a mouse button, as the menu trees the page hands to the menu library
// (SkinPop.dll). The page builds the list from this table and the stored
// macros; the menu library reports the choice back by item id and group id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/Residence.h"
#include "platform/ByteOrder.h"
#include "platform/Registry.h"

// One entry of the list handed to CreateSkinPop.
constexpr std::size_t kMenuTextUnits = 40;  // 39 characters and the NUL
constexpr std::uint32_t kTopLevelParent = 0xFF;
constexpr std::size_t kMenuCapacity = 200;  // the page keeps room for this many entries

struct MenuItemRecord {
    LE32 parent;  // 0: 0xFF for a top-level entry, else the list position of its top-level entry
    LE32 id;  // 4: reported back when chosen (low byte only)
    char16_t text[kMenuTextUnits];  // 8: NUL-terminated, cut to 39 characters
};
static_assert(sizeof(MenuItemRecord) == 88);
static_assert(offsetof(MenuItemRecord, parent) == 0);
static_assert(offsetof(MenuItemRecord, id) == 4);
static_assert(offsetof(MenuItemRecord, text) == 8);

MenuItemRecord MakeMenuItem(std::uint32_t parent, std::uint32_t id, std::u16string_view text);
std::u16string MenuItemText(const MenuItemRecord& item);

// Ids of the top-level entries and of the entries that are not function codes.
constexpr std::uint32_t kMenuScrollUp = 11;  // menu B only: stores function 11
constexpr std::uint32_t kMenuScrollDown = 22;  // menu C only: stores function 22
constexpr std::uint32_t kMenuCombination = 5;  // opens the combination-key dialog
constexpr std::uint32_t kMenuMacros = 6;  // group of stored macros
constexpr std::uint32_t kMenuAdvanced = 19;
constexpr std::uint32_t kMenuBasic = 20;
constexpr std::uint32_t kMenuMouse = 18;
constexpr std::uint32_t kMenuScreenshot = 119;
constexpr std::uint32_t kMenuMedia = 21;
constexpr std::uint32_t kMenuSystem = 120;
constexpr std::uint32_t kMenuSound = 128;  // advanced: a .wav file
constexpr std::uint32_t kMenuProgram = 129;  // advanced: a program
constexpr std::uint32_t kMenuFile = 130;  // advanced: a file
constexpr std::uint32_t kMenuFolder = 131;  // advanced: a folder
constexpr std::uint32_t kMenuMore = 132;  // macros: the macro manager
constexpr std::uint32_t kMenuMacroCount = 20;  // macros listed by name, ids 1..20

// An entry of a menu tree: its id and the text-table entry shown for it.
struct MenuEntry {
    std::uint32_t id;
    const char* textKey;
    const std::u16string* text;
};

// A group: a top-level entry with a submenu.
struct MenuGroup {
    MenuEntry entry;
    std::span<const MenuEntry> entries;
};

// The six groups in menu order: advanced, basic, mouse, screenshot,
// multimedia, system. In every group but the advanced one an entry's id is
// the function code it stores.
std::span<const MenuGroup> MenuGroups();
const MenuEntry& CombinationEntry();
const MenuEntry& MacroGroupEntry();
const MenuEntry& MoreMacrosEntry();

// Menu A for buttons 0..4, B (scroll up first) for 5, C (scroll down first) for 6.
enum class FunctionMenuKind { A, B, C };
FunctionMenuKind MenuKindForButton(int button);

struct FunctionMenu {
    std::vector<MenuItemRecord> items;
    // For each item, where what it stores works: a group where all its
    // entries agree; none for a group of both kinds.
    std::vector<std::optional<Residence>> residences;
    // The identifier of the macro listed as entry n (1..20); 0 for an unused n.
    std::array<std::uint32_t, kMenuMacroCount + 1> macroIds{};
};

// The list for `kind`: the top-level entries, the macros stored under the
// macro key (at most 20, then "More" when a 21st subkey exists), then the
// entries of the six groups. A macro key that does not open leaves out the
// macro group; a macro that fails the record test is left out and its n unused.
FunctionMenu BuildFunctionMenu(IRegistry& registry, FunctionMenuKind kind);

// The marks handed to the menu library with the list (kWmMenuMarks): one
// MenuMark per item, from its residence.
std::vector<std::uint8_t> MenuMarkList(const FunctionMenu& menu);
