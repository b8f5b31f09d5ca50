// Our UTF-16 text (char16_t) and the Win32 API's (wchar_t) are the same code
// units on Windows; these are the only conversions between the two.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/SharedNames.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide text is UTF-16");

inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string FromWide(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }
// A NUL-terminated constant as the API takes it, without a copy.
inline const wchar_t* WidePtr(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

inline GUID ToGuid(const InterfaceClassId& id) {
    GUID g{id.data1, id.data2, id.data3, {}};
    for (int i = 0; i < 8; ++i) g.Data4[i] = id.data4[i];
    return g;
}

// Copies text into a fixed wide buffer of the API (NUL-terminated, cut to fit).
inline void CopyWide(wchar_t* target, std::size_t capacity, std::u16string_view text) {
    std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    for (std::size_t i = 0; i < n; ++i) target[i] = wchar_t(text[i]);
    target[n] = 0;
}
