#include "platform/PixelCut.h"

#include <algorithm>
#include <cstring>

bool CutPixels(const PackedPicture& picture, int left, int top, int width, int height, std::uint32_t* out) {
    if (width <= 0 || height <= 0 || !out) return false;
    if (picture.bitsPerPixel != 24 && picture.bitsPerPixel != 32) return false;
    const std::size_t bytesPerPixel = std::size_t(picture.bitsPerPixel / 8);
    if (picture.width < 0 || picture.height < 0 || std::size_t(picture.width) * bytesPerPixel > picture.stride)
        return false;

    std::memset(out, 0, std::size_t(width) * std::size_t(height) * sizeof(std::uint32_t));
    if (!picture.bits) return true;
    // The part of the rectangle that lies on the picture, in picture columns.
    const long long firstColumn = std::max<long long>(left, 0);
    const long long endColumn = std::min<long long>((long long)left + width, picture.width);
    if (firstColumn >= endColumn) return true;
    for (int y = 0; y < height; ++y) {
        const long long row = (long long)top + y;
        if (row < 0 || row >= picture.height) continue;
        const std::size_t stored = std::size_t(picture.bottomUp ? picture.height - 1 - row : row);
        const std::uint8_t* from = picture.bits + stored * picture.stride + std::size_t(firstColumn) * bytesPerPixel;
        std::uint32_t* to = out + std::size_t(y) * std::size_t(width) + std::size_t(firstColumn - left);
        for (long long x = firstColumn; x < endColumn; ++x, from += bytesPerPixel)
            *to++ = std::uint32_t(from[0]) | std::uint32_t(from[1]) << 8 | std::uint32_t(from[2]) << 16;
    }
    return true;
}
