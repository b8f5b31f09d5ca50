// Fuzz target for the XML reader's UTF-8 decoder: never more units than
// bytes, surrogates only in pairs, and where the bytes are well-formed UTF-8
// (nothing replaced), the same text as the code-page port's conversion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "localization/Utf8Decoder.h"
#include "platform/CodePages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string ours;
    DecodeUtf8(data, size, ours);
    if (ours.size() > size) std::abort();
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const char16_t c = ours[i];
        if (c >= 0xDC00 && c <= 0xDFFF) std::abort();
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= ours.size() || ours[i + 1] < 0xDC00 || ours[i + 1] > 0xDFFF) std::abort();
            ++i;
        }
    }
    if (ours.find(u'\uFFFD') != std::u16string::npos) return 0;
    std::u16string system;
    if (SystemCodePages().ToUtf16(65001, data, size, system) && ours != system) std::abort();
    return 0;
}
