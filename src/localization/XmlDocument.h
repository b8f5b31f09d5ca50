// CXmlDocument: a tolerant reader of XML (or HTML-like) text files. It reads a
// file into UTF-16, indexes its elements, and lets the caller walk the element
// tree by name and take an element's character data. A malformed document
// still loads; what went wrong is summarised in ResultText(). Inside, the
// encoding step (XmlEncoding.h) reads and converts the bytes, and the index
// builder (XmlIndex.h) parses the text with the scanner (XmlScanner.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "localization/UninitialisedAllocator.h"
#include "localization/XmlIndex.h"  // ElementRecord and its flags

namespace xml_reader {
class IByteSource;
}

// Document flags.
constexpr std::uint32_t kDocUtf16LE = 0x01;
constexpr std::uint32_t kDocUtf8Bom = 0x04;
constexpr std::uint32_t kDocIgnoreCase = 0x08;
constexpr std::uint32_t kDocReading = 0x10;
constexpr std::uint32_t kDocUtf16BE = 0x80;

class CXmlDocument {
public:
    CXmlDocument();

    // Reads, converts and parses the file. True when it was read and is
    // well-formed (one root element, no parse problem).
    bool LoadFile(const std::u16string& path);
    // The same as LoadFile on a file holding exactly these bytes.
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size);

    void Rewind();
    bool FindChildElement(std::u16string_view name);
    bool EnterElement();
    // The step back from EnterElement: the current element becomes the current
    // child again and its parent the current element, so that a walk over the
    // whole tree never has to rewind. False at the top level.
    bool LeaveElement();
    std::u16string GetChildText() const;

    const std::u16string& ResultText() const { return m_resultText; }
    std::u16string_view Text() const { return {m_text.data(), m_text.size()}; }
    std::uint32_t DocumentFlags() const { return m_docFlags; }

    // The element index, for inspection: index 0 is the document itself.
    std::uint32_t ElementCount() const { return m_index.Count(); }
    const ElementRecord& Element(std::uint32_t index) const;
    std::u16string ElementName(std::uint32_t index) const;
    // The index of the current child; 0 when there is none.
    std::uint32_t CurrentChild() const { return m_pos.child; }

private:
    struct Position {
        std::uint32_t parent = 0;
        std::uint32_t current = 0;
        std::uint32_t child = 0;
    };

    // The text in UTF-16: written over in full as it is converted, never
    // cleared beforehand.
    std::vector<char16_t, UninitialisedAllocator<char16_t>> m_text;
    std::u16string m_resultText;
    Position m_pos;
    std::uint32_t m_docFlags = 0;
    xml_reader::CElementIndex m_index;

    bool Load(xml_reader::IByteSource& source);
    void Clear(std::u16string resultText);
    bool NameMatches(std::uint32_t index, std::u16string_view name) const;
};

// Visits every element below the root in document order, depth first, with
// the element as the document's current child (so GetChildText gives its
// text). Each element is found once: the walk takes time linear in the size
// of the tree. Leaves the position at the root.
template <typename Visit>
void WalkElements(CXmlDocument& doc, Visit visit) {
    doc.Rewind();
    if (!doc.FindChildElement(u"")) return;
    visit();
    for (;;) {
        doc.EnterElement();
        if (doc.FindChildElement(u"")) {
            visit();
            continue;
        }
        doc.LeaveElement();  // it has no child elements
        while (!doc.FindChildElement(u"")) {
            if (!doc.LeaveElement()) return;
        }
        visit();
    }
}
