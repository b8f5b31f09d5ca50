// Cutting a rectangle out of a picture stored as packed rows of 24- or 32-bit
// pixels (a bitmap resource's bits), into rows of 32-bit pixels ready for a
// 32-bit top-down DIB section. The skinned controls cut their looks this way:
// no device context, no display, just bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct PackedPicture {
    const std::uint8_t* bits = nullptr;  // the first stored row
    int width = 0;
    int height = 0;  // rows, always positive
    bool bottomUp = true;  // the first stored row is the picture's last
    int bitsPerPixel = 24;  // 24 (blue, green, red) or 32 (blue, green, red, unused)
    std::size_t stride = 0;  // bytes from one stored row to the next
};

// Writes `width` x `height` pixels of the picture from (left, top) to `out`,
// top row first, each as 0x00RRGGBB; pixels outside the picture come out
// black (0). Returns false, writing nothing, for other pixel sizes, an empty
// rectangle or a stride too short for the width.
bool CutPixels(const PackedPicture& picture, int left, int top, int width, int height, std::uint32_t* out);
