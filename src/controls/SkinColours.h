// The colours the program paints its texts in over the skins: they are the
// skins' own, so every window that draws on a skin takes them from here.
// COLORREF order (0x00BBGGRR): the Windows layer hands them to GDI as they are.
#pragma once

#include <cstdint>

// Captions, labels, menu entries and the name box at rest.
constexpr std::uint32_t kSkinText = 0x676153;
// The descriptions painted on the pages' and dialogs' faces.
constexpr std::uint32_t kSkinFaceText = 0x696358;
