// UTF-8 to UTF-16 for the XML reader: most language files are UTF-8 or plain
// ASCII, and converting them is most of the reading time when it goes through
// the system's general code-page conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Replaces `out` with the UTF-16 form of `size` bytes of UTF-8. Well-formed
// sequences only (no overlong forms, no surrogates, nothing above U+10FFFF);
// each ill-formed part becomes one U+FFFD, as Unicode recommends and the
// system's conversion of code page 65001 does: a byte that cannot start a
// sequence, or the longest start of a sequence that breaks off (so
// "E2 82 41" gives U+FFFD 'A').
void DecodeUtf8(const std::uint8_t* bytes, std::size_t size, std::u16string& out);
// The same into `out`, which has room for `size` units; returns the number of
// units written.
std::size_t DecodeUtf8(const std::uint8_t* bytes, std::size_t size, char16_t* out);
