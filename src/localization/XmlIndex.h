// The element index of the XML reader: one record per element, and the
// builder that makes the records from the document's text (the parse).
// CXmlDocument keeps the index and walks it; callers see the records through
// CXmlDocument::Element, so ElementRecord and its flags are theirs too. The
// rest is internal to the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localization/UninitialisedAllocator.h"

// One element of the index: eight 32-bit words.
struct ElementRecord {
    std::uint32_t start;  // offset of the element's '<' in the text, in UTF-16 units
    std::uint32_t length;  // through the end of its end tag (start-tag length when empty or not ended)
    std::uint32_t tagLengths;  // start-tag length in bits 0..21, end-tag length in bits 22..31
    std::uint32_t flagsLevel;  // flags in bits 16..31, nesting level (root 0) in bits 0..15
    std::uint32_t parent;
    std::uint32_t firstChild;  // 0: no child elements
    std::uint32_t nextSibling;  // 0: last
    std::uint32_t prevSibling;  // the first child's points to the last child
};
static_assert(sizeof(ElementRecord) == 32);

// Element flags (in ElementRecord::flagsLevel).
constexpr std::uint32_t kElemFirstChild = 0x80000;
constexpr std::uint32_t kElemEmptyTag = 0x10000;
constexpr std::uint32_t kElemNotEnded = 0x100000;
constexpr std::uint32_t kElemIllFormedContent = 0x200000;
constexpr std::uint32_t kDocNotWellFormed = 0x800000;  // record 0 only

namespace xml_reader {

// The records, record 0 being the document itself.
class CElementIndex {
public:
    CElementIndex() { Reset(8); }

    // Drops every record but record 0, which is cleared, and makes room for
    // `room` records in all.
    void Reset(std::uint64_t room);
    // The records in use: 1 + the number of elements.
    std::uint32_t Count() const { return nextFree_; }
    ElementRecord& Rec(std::uint32_t index) { return segments_[index >> 16][index & 0xFFFF]; }
    const ElementRecord& Rec(std::uint32_t index) const { return segments_[index >> 16][index & 0xFFFF]; }
    // The next record, cleared.
    std::uint32_t NewRecord();
    void SetStartTagLength(std::uint32_t index, std::size_t length);
    void SetEndTagLength(std::uint32_t index, std::size_t length);
    std::size_t StartTagLength(std::uint32_t index) const;
    std::size_t EndTagLength(std::uint32_t index) const;
    // The name of element `index` in `text`, the text the index was built
    // from; empty for the document and for an index beyond the last record.
    std::u16string_view Name(std::uint32_t index, std::u16string_view text) const;

private:
    void AllocateRoom(std::uint64_t room);

    // Segments of 65,536 records: growth never moves records of full segments.
    // Records are written in full as they are taken (NewRecord), never before.
    std::vector<std::vector<ElementRecord, UninitialisedAllocator<ElementRecord>>> segments_;
    std::uint32_t room_ = 0;  // records allocated in segments_
    std::uint32_t nextFree_ = 1;
    // Start and end tags too long for their packed fields keep their full
    // lengths here, by element index.
    std::unordered_map<std::uint32_t, std::uint32_t> longStartTags_;
    std::unordered_map<std::uint32_t, std::uint32_t> longEndTags_;
};

// Builds the index of `text` into `index`, from scratch. A malformed document
// is indexed as far as it goes: an element left open ends where its start
// tag ends, its child elements moved up to follow it. True when the text is
// well-formed (one root element, no problem found). Otherwise `note` gets the
// first problem ("No start tag for end tag 'b' at offset 3"), or what is wrong
// at the top level ("Root element has sibling"), which replaces it; `note` is
// left as it is when there is nothing to say.
bool BuildIndex(std::u16string_view text, CElementIndex& index, std::u16string& note);

}  // namespace xml_reader
