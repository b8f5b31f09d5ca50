// The colours the program paints its texts in over the skins: they are the
// skins' own, so every window that draws on a skin takes them from here.
// COLORREF order (0x00BBGGRR): the Windows layer hands them to GDI as they are.
#pragma once

#include <cstdint>

// The window's background, under every face.
constexpr std::uint32_t kSkinBackground = 0x100D0B;
// The skin's menus: the face of an item at rest and lit (the controls' face colours).
constexpr std::uint32_t kSkinMenuFace = 0x211B17;
constexpr std::uint32_t kSkinMenuFaceLit = 0x2D251F;
// Captions, labels, menu entries and the name box at rest.
constexpr std::uint32_t kSkinText = 0x676153;
// The descriptions painted on the pages' and dialogs' faces.
constexpr std::uint32_t kSkinFaceText = 0x696358;
// Texts of controls that are off, and the chosen one of a group's texts.
constexpr std::uint32_t kSkinTextOff = 0x4D463B;
constexpr std::uint32_t kSkinTextChosen = 0xC8BDBD;
// Captions and menu entries under the pointer or pressed.
constexpr std::uint32_t kSkinTextLit = 0xFFFFFF;
// The skinned buttons' captions before their owner picks its own colours.
constexpr std::uint32_t kSkinButtonText = 0xC8BDBD;
constexpr std::uint32_t kSkinButtonTextPressed = 0x051D26;
// The accent: the keyboard focus mark, the menus' frame, the selected row's
// text and the text of the edit fields.
constexpr std::uint32_t kSkinAccent = 0xB98C15;
