// Helpers of the XML document's tests: a document loaded from bytes, the
// fields of an element record, and the text the text table would read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "localization/XmlDocument.h"

inline bool Load(CXmlDocument& doc, std::string_view bytes) {
    return doc.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

inline bool EndsWith(const std::u16string& text, const std::u16string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

inline bool StartsWith(const std::u16string& text, const std::u16string& start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

inline std::uint32_t Level(const ElementRecord& r) { return r.flagsLevel & 0xFFFF; }
inline std::uint32_t StartTagLength(const ElementRecord& r) { return r.tagLengths & 0x3FFFFF; }
inline std::uint32_t EndTagLength(const ElementRecord& r) { return r.tagLengths >> 22; }

// The text of the first child named `key` of the root's first child named
// `section`: the way the text table reads a language file.
inline std::u16string TextOf(CXmlDocument& doc, std::u16string_view section, std::u16string_view key) {
    doc.Rewind();
    if (!doc.FindChildElement(section) || !doc.EnterElement() || !doc.FindChildElement(key)) return u"<not found>";
    return doc.GetChildText();
}
