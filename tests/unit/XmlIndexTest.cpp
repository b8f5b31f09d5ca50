// The XML reader's element index on its own: tag lengths beyond their packed
// fields, which a document would need a start tag of four million characters
// to show. Building the index from documents is in XmlDocumentTest.cpp.
#include "localization/XmlIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

TEST(XmlElementIndexTest, TagLengthsBeyondTheirPackedFieldsKeepTheirFullLength) {
    constexpr std::size_t kPackedStart = 0x3FFFFF;  // bits 0..21
    constexpr std::size_t kPackedEnd = 0x3FF;  // bits 22..31
    struct Case {
        std::size_t start;
        std::size_t end;
    };
    const Case cases[] = {
        {3, 4},           {kPackedStart - 1, kPackedEnd - 1}, {kPackedStart, kPackedEnd},
        {0x400000, 2000}, {0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        xml_reader::CElementIndex index;
        const std::uint32_t element = index.NewRecord();
        const std::uint32_t neighbour = index.NewRecord();
        index.SetStartTagLength(neighbour, 5);
        index.SetEndTagLength(neighbour, 6);
        // In the order of the parse: the start tag's when it is read, the end
        // tag's when the element ends.
        index.SetStartTagLength(element, c.start);
        index.SetEndTagLength(element, c.end);
        EXPECT_EQ(index.StartTagLength(element), c.start) << c.start;
        EXPECT_EQ(index.EndTagLength(element), c.end) << c.end;
        const std::uint32_t packed = index.Rec(element).tagLengths;
        EXPECT_EQ(packed & kPackedStart, std::min(c.start, kPackedStart)) << c.start;
        EXPECT_EQ(packed >> 22, std::min(c.end, kPackedEnd)) << c.end;
        EXPECT_EQ(index.StartTagLength(neighbour), 5u);
        EXPECT_EQ(index.EndTagLength(neighbour), 6u);
    }
}

}  // namespace
