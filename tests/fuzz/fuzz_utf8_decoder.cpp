// Fuzz target for the XML reader's UTF-8 decoder: any bytes decode to the same
// text as the code-page port's conversion of code page 65001, which converted
// UTF-8 files before the reader had its own decoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "localization/Utf8Decoder.h"
#include "platform/CodePages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string ours;
    DecodeUtf8(data, size, ours);
    std::u16string system;
    if (SystemCodePages().ToUtf16(65001, data, size, system) && ours != system) std::abort();
    return 0;
}
