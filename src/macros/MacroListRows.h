// The rows of the macro lists and of the event list: what a row's 32-bit item
// word holds, where its text starts and which icon it shows. The Win32 list
// (macros/win/CListBoxEx) draws from these rules; the macro manager picks its
// preselected row with PreselectedRow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Row kinds: the top byte of the item word.
constexpr std::uint32_t ROW_PLAIN = 0;  // a macro row: the whole word is the value (the identifier)
constexpr std::uint32_t ROW_UP = 2;     // key released
constexpr std::uint32_t ROW_DOWN = 3;   // key pressed
constexpr std::uint32_t ROW_DELAY = 4;  // pause in milliseconds

constexpr int kDefaultRowIconSize = 16;

// (kind << 24) | (value & 0xFFFFFF); a plain row keeps all 32 bits of value.
constexpr std::uint32_t RowItemWord(std::uint32_t kind, std::uint32_t value) {
    return kind == ROW_PLAIN ? value : ((kind & 0xFF) << 24) | (value & 0xFFFFFF);
}
constexpr std::uint32_t RowKind(std::uint32_t itemWord) { return itemWord >> 24; }

// Horizontal offset of the row text from the row's left edge: plain rows
// start close to the edge, every other kind leaves room for an icon, whether
// or not it has one.
constexpr int RowTextOffset(std::uint32_t kind, int iconWidth) { return kind == ROW_PLAIN ? 5 : iconWidth + 10; }

// Where a row's icon goes, relative to the row's top-left corner.
constexpr int kRowIconLeft = 5;
constexpr int kRowIconTop = 1;

// The icon file of a row kind in one state ("down_select.png"), or an empty
// view for the kinds without icon.
std::u16string_view RowIconFile(std::uint32_t kind, bool selected);

// "<program folder>skins\Macro_editor\<file>"; the folder ends with a backslash.
std::u16string RowIconPath(std::u16string_view programFolder, std::u16string_view file);

// The row a list preselects for a one-based position: -1 (none) for 0, for a
// negative position and for one beyond the last row.
constexpr int PreselectedRow(int initialPosition, int rowCount) {
    return initialPosition >= 1 && initialPosition <= rowCount ? initialPosition - 1 : -1;
}
