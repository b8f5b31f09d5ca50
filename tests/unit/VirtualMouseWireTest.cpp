#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/VirtualMouseWire.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(VirtualMouseWire, RequestsAndRepliesAreLittleEndianWords) {
    const std::uint8_t payload[] = {0xAA, 0xBB};
    EXPECT_EQ(EncodeVirtualMouseRequest(VM_OP_PRESS, {6}), (Bytes{18, 0, 0, 0, 6, 0, 0, 0}));
    EXPECT_EQ(EncodeVirtualMouseRequest(VM_OP_CONTROL, {0x222408, 3}, payload, 2),
              (Bytes{3, 0, 0, 0, 0x08, 0x24, 0x22, 0, 3, 0, 0, 0, 0xAA, 0xBB}));
    EXPECT_EQ(EncodeVirtualMouseReply(true, payload, 2), (Bytes{1, 0, 0, 0, 0xAA, 0xBB}));
    EXPECT_EQ(EncodeVirtualMouseReply(false), (Bytes{0, 0, 0, 0}));
}

TEST(VirtualMouseWire, MessagesShorterThanAWordAreRefused) {
    for (const Bytes& b : {Bytes{}, Bytes{1}, Bytes{1, 0, 0}}) EXPECT_FALSE(DecodeVirtualMouseMessage(b)) << b.size();
    Bytes reply = EncodeVirtualMouseReply(true, "ok", 2);
    std::optional<VirtualMouseMessage> m = DecodeVirtualMouseMessage(reply);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->word, 1u);
    EXPECT_EQ(std::string(m->rest.begin(), m->rest.end()), "ok");
}

Bytes ControlArgs(std::uint32_t flags, std::uint32_t inSize, std::uint32_t outSize, std::size_t inBytes) {
    Bytes in(inBytes, 0x5A);
    Bytes r = EncodeVirtualMouseRequest(VM_OP_CONTROL, {0x222410, flags, inSize, outSize}, in.data(), in.size());
    return Bytes(r.begin() + 4, r.end());
}

TEST(VirtualMouseWire, ControlArgumentsAreCheckedAgainstTheirSizes) {
    struct Case {
        std::uint32_t flags, inSize, outSize;
        std::size_t inBytes;
        bool valid;
    } cases[] = {
        {VM_CONTROL_HAS_IN, 180, 0, 180, true},
        {VM_CONTROL_HAS_IN | VM_CONTROL_HAS_OUT, 60, 60, 60, true},
        {0, 0, 0, 0, true},  // no buffers at all
        {VM_CONTROL_HAS_IN, 180, 0, 179, false},  // input cut short
        {VM_CONTROL_HAS_IN, 180, 0, 181, false},  // more than announced
        {0, 4, 0, 4, false},  // input bytes without an input buffer
        {VM_CONTROL_HAS_OUT, 0, kVirtualMouseMaxMessage / 2 + 1, 0, false},  // output larger than a message
        {VM_CONTROL_HAS_IN, 0xFFFFFFF0u, 0, 0, false},  // a size that would wrap
    };
    for (const Case& c : cases) {
        Bytes args = ControlArgs(c.flags, c.inSize, c.outSize, c.inBytes);
        std::optional<VirtualMouseControl> control = DecodeVirtualMouseControl(args);
        ASSERT_EQ(control.has_value(), c.valid) << c.flags << " " << c.inSize << " " << c.outSize << " " << c.inBytes;
        if (!control) continue;
        EXPECT_EQ(control->code, 0x222410u);
        EXPECT_EQ(control->inSize, c.inSize);
        EXPECT_EQ(control->outSize, c.outSize);
        EXPECT_EQ(control->hasOut, (c.flags & VM_CONTROL_HAS_OUT) != 0);
        EXPECT_EQ(control->in == nullptr, (c.flags & VM_CONTROL_HAS_IN) == 0);
    }
    EXPECT_FALSE(DecodeVirtualMouseControl(Bytes(15, 0)));
}

TEST(VirtualMouseWire, PressTakesAControlIndexAndTheLogOnlyWord) {
    struct Case {
        Bytes args;
        std::optional<VirtualMousePress> control;
    } cases[] = {
        {{0, 0, 0, 0}, VirtualMousePress{0, false}},
        {{6, 0, 0, 0}, VirtualMousePress{6, false}},
        {{7, 0, 0, 0}, std::nullopt},
        {{0, 0, 0, 1}, std::nullopt},
        {{6, 0, 0}, std::nullopt},
        {{6, 0, 0, 0, 0}, std::nullopt},
        {{4, 0, 0, 0, 1, 0, 0, 0}, VirtualMousePress{4, true}},
        {{4, 0, 0, 0, 0, 0, 0, 0}, VirtualMousePress{4, false}},
        {{4, 0, 0, 0, 2, 0, 0, 0}, VirtualMousePress{4, false}},
        {{7, 0, 0, 0, 1, 0, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeVirtualMousePress(c.args), c.control) << c.args.size();
}

TEST(VirtualMouseWire, PresentTextIsUtf16) {
    const std::u16string text = u"VID_3F1C&PID_6B02";
    Bytes r = EncodeVirtualMouseRequest(VM_OP_PRESENT, {}, text.data(), text.size() * 2);
    EXPECT_EQ(DecodeVirtualMousePresent(std::span<const std::uint8_t>(r).subspan(4)), text);
    EXPECT_EQ(DecodeVirtualMousePresent(Bytes{0x41, 0, 0x42}), u"A");
    EXPECT_EQ(DecodeVirtualMousePresent(Bytes{}), u"");
}

}  // namespace
