#include "localization/Utf8Decoder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// The sequence at p (at most `left` bytes): its length when it is well-formed,
// else, as a negative number, the length of its longest well-formed start (at
// least the lead byte), which becomes one U+FFFD. The second byte's range
// excludes overlong forms, surrogates and values beyond U+10FFFF.
int Sequence(const std::uint8_t* p, std::size_t left) {
    const std::uint8_t b = p[0];
    std::uint8_t low = 0x80, high = 0xBF;
    int length;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return -1;
    }
    if (left < 2 || p[1] < low || p[1] > high) return -1;
    for (int k = 2; k < length; ++k) {
        if (std::size_t(k) >= left || !IsContinuation(p[k])) return -k;
    }
    return length;
}
}  // namespace

void DecodeUtf8(const std::uint8_t* bytes, std::size_t size, std::u16string& out) {
    // Never more UTF-16 units than bytes.
    out.resize(size);
    out.resize(DecodeUtf8(bytes, size, out.data()));
}

std::size_t DecodeUtf8(const std::uint8_t* bytes, std::size_t size, char16_t* const begin) {
    char16_t* o = begin;
    const std::uint8_t* p = bytes;
    const std::uint8_t* const end = bytes + size;
    while (p < end) {
        // Runs of ASCII, sixteen bytes at a time.
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        while (end - p >= 16) {
            // All sixteen are widened; only the ASCII ones before the first
            // other byte are kept. There is room: never more units than bytes.
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(chunk, zero));
            const int high = _mm_movemask_epi8(chunk);
            const int ascii = high == 0 ? 16 : __builtin_ctz(unsigned(high));
            o += ascii;
            p += ascii;
            if (ascii < 16) break;
        }
#endif
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull) break;
            for (int k = 0; k < 8; ++k) o[k] = char16_t(p[k]);
            o += 8;
            p += 8;
        }
        if (p >= end) break;
        const std::uint8_t b = *p;
        if (b < 0x80) {
            *o++ = b;
            ++p;
            continue;
        }
        // The common two- and three-byte letters without the full checks. They
        // come in words: the next one is tried at once, not after a vain look
        // for ASCII.
        const std::uint8_t* const letters = p;
        for (;;) {
            const std::uint8_t lead = *p;
            if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && IsContinuation(p[1])) {
                *o++ = char16_t(((lead & 0x1F) << 6) | (p[1] & 0x3F));
                p += 2;
            } else if (lead >= 0xE1 && lead <= 0xEC && end - p >= 3 && IsContinuation(p[1]) && IsContinuation(p[2])) {
                *o++ = char16_t(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
                p += 3;
            } else {
                break;
            }
            if (p >= end || *p < 0x80) break;
        }
        if (p != letters) continue;
        const int length = Sequence(p, std::size_t(end - p));
        switch (length) {
        case 2: *o++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F)); break;
        case 3: *o++ = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F)); break;
        case 4: {
            const std::uint32_t c = (std::uint32_t(b & 0x07) << 18) | (std::uint32_t(p[1] & 0x3F) << 12) |
                                    (std::uint32_t(p[2] & 0x3F) << 6) | std::uint32_t(p[3] & 0x3F);
            *o++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
            *o++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            break;
        }
        default:
            *o++ = kReplacement;
            p += -length;
            continue;
        }
        p += length;
    }
    return std::size_t(o - begin);
}
