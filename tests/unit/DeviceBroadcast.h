// The bytes of a DEV_BROADCAST_DEVICEINTERFACE_W as WM_DEVICECHANGE points
// at them, for the tests of what reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// `sizeField` overrides its dbch_size.
inline std::vector<std::uint8_t> Broadcast(std::uint32_t type, const std::u16string& name,
                                           std::optional<std::uint32_t> sizeField = std::nullopt) {
    std::vector<std::uint8_t> b(28 + 2 * (name.size() + 1), 0);
    std::uint32_t size = sizeField.value_or(std::uint32_t(b.size()));
    for (std::size_t i = 0; i < 4; ++i) {
        b[i] = std::uint8_t(size >> (8 * i));
        b[4 + i] = std::uint8_t(type >> (8 * i));
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        b[28 + 2 * i] = std::uint8_t(name[i]);
        b[29 + 2 * i] = std::uint8_t(name[i] >> 8);
    }
    return b;
}
