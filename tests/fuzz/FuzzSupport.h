// What the targets that drive the device layer share: the fuzzer's bytes
// taken in order, and a main window that shows nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "device/ProfileStore.h"
#include "tools/ApplyPlan.h"

// The input taken in order by a target that needs several values (lengths,
// flags, bytes): zeros once it runs out, so that every input is a whole case.
class CFuzzInput {
public:
    CFuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t Word16() { return std::uint16_t(Byte() | (Byte() << 8)); }
    // Up to `count` bytes into `out`; the rest of `out` is left as it was.
    std::size_t Take(void* out, std::size_t count) {
        std::size_t n = std::min(count, size_ - std::min(at_, size_));
        if (n) std::memcpy(out, data_ + at_, n);
        at_ += n;
        return n;
    }
    std::vector<std::uint8_t> Bytes(std::size_t count) {
        std::vector<std::uint8_t> out(std::min(count, size_ - std::min(at_, size_)));
        Take(out.data(), out.size());
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
