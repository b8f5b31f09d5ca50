#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "device/MacroWrite.h"
#include "device/ProtocolTrace.h"
#include "macros/MacroEncoding.h"
#include "platform/fake/FakeDriverDevice.h"
#include "platform/fake/Recording.h"

namespace {

constexpr std::uint32_t Down(std::uint32_t vk) { return MakeMacroEvent(EV_KEY_DOWN, vk); }
constexpr std::uint32_t Up(std::uint32_t vk) { return MakeMacroEvent(EV_KEY_UP, vk); }
constexpr std::uint32_t Delay(std::uint32_t ms) { return MakeMacroEvent(EV_DELAY, ms); }

MacroRecord Record(std::uint32_t repeat, const std::vector<std::uint32_t>& events) {
    return MacroRecord::Build(0x12AB34, u"m", repeat, events);
}

// The buffer as hex, and a check that every byte after `usedBytes` is zero.
std::string Encoded(const MacroRecord& record, std::size_t& entries) {
    MacroBuffer buffer;
    buffer.fill(0xCC);  // encoding must clear what it does not write
    entries = EncodeMacro(record, buffer);
    for (std::size_t i = entries * 2; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0) << "byte " << i;
    return HexBytes(buffer.data(), entries * 2);
}

TEST(MacroEncoding, ByteExamples) {
    struct Case {
        const char* what;
        std::uint32_t repeat;
        std::vector<std::uint32_t> events;
        const char* hex;  // the used entries, header first
    } cases[] = {
        {"press, 100 ms folded, release",
         1,
         {Down(0x41), Delay(100), Up(0x41)},
         "0001"
         "0B04"
         "8104"},
        {"single key press",
         0xFFFE,
         {Down(0x41)},
         "FFFE"
         "0104"},
        {"1270 ms is the largest folded pause",
         1,
         {Down(0x41), Delay(1270)},
         "0001"
         "8004"},
        {"1271 ms takes 20 ms units",
         1,
         {Down(0x41), Delay(1271)},
         "0001"
         "0104"
         "0001"
         "003F"},
        {"1310700 ms is the last in 20 ms units",
         1,
         {Down(0x41), Delay(1310700)},
         "0001"
         "0104"
         "0001"
         "FFFF"},
        {"1310701 ms takes 50 ms units",
         1,
         {Down(0x41), Delay(1310701)},
         "0001"
         "0104"
         "0002"
         "6666"},
        {"3276750 ms is the last in 50 ms units",
         1,
         {Down(0x41), Delay(3276750)},
         "0001"
         "0104"
         "0002"
         "FFFF"},
        {"3276751 ms takes 100 ms units",
         1,
         {Down(0x41), Delay(3276751)},
         "0001"
         "0104"
         "0003"
         "7FFF"},
        {"6553500 ms is the longest pause",
         1,
         {Down(0x41), Delay(6553500)},
         "0001"
         "0104"
         "0003"
         "FFFF"},
        {"6553501 ms is lost in an empty entry",
         1,
         {Down(0x41), Delay(6553501), Up(0x41)},
         "0001"
         "0104"
         "0000"
         "8104"},
        {"a leading pause counts its low 16 bits in 100 ms",
         1,
         {Delay(70000), Down(0x41)},
         "0001"
         "0003"
         "002C"
         "0104"},
        {"a leading short pause is not folded",
         1,
         {Delay(500), Down(0x41)},
         "0001"
         "0003"
         "0005"
         "0104"},
        {"two folded pauses add up",
         1,
         {Down(0x41), Delay(50), Delay(30)},
         "0001"
         "0904"},
        {"side-neutral Shift has no usage",
         1,
         {Down(0x10), Up(0x10)},
         "0001"
         "0100"
         "8100"},
        {"side-specific modifiers",
         1,
         {Down(0xA0), Down(0xA5)},
         "0001"
         "01E1"
         "01E6"},
        {"mouse buttons",
         1,
         {Down(0x01), Down(0x02), Down(0x04)},
         "0001"
         "01F0"
         "01F1"
         "01F2"},
        {"an unknown event type leaves an empty entry",
         1,
         {0x55000041, Down(0x41)},
         "0001"
         "0000"
         "0104"},
        {"repeat count is big-endian",
         0x1234,
         {Down(0x41)},
         "1234"
         "0104"},
        {"a repeat count of 0 reaches the mouse as 1",
         0,
         {Down(0x41)},
         "0001"
         "0104"},
        {"a repeat count above 65533 reaches the mouse as 65533",
         0x12345,
         {Down(0x41)},
         "FFFD"
         "0104"},
        {"65535 as well",
         0xFFFF,
         {Down(0x41)},
         "FFFD"
         "0104"},
        {"the one-press marker on a macro of two steps is played as often as the mouse can",
         0xFFFE,
         {Down(0x41), Up(0x41)},
         "FFFD"
         "0104"
         "8104"},
        {"the one-press marker on a lone release is not kept",
         0xFFFE,
         {Up(0x41)},
         "FFFD"
         "8104"},
        {"no events", 7, {}, "0007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t entries = 0;
        EXPECT_EQ(Encoded(Record(c.repeat, c.events), entries), c.hex);
        EXPECT_EQ(entries, std::string(c.hex).size() / 4);
    }
}

// Every boundary of folding a short pause into the step before it: a press
// byte stays within 0x01..0x80 and a release byte within 0x81..0xFF, whether
// one pause or several in a row are folded; a pause that would carry the byte
// past its kind takes its own entry in 20 ms units, as longer pauses do.
TEST(MacroEncoding, FoldBoundaries) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> events;
        const char* hex;  // the used entries after the header
    } cases[] = {
        {"press, 1270 ms: the last folded press", {Down(0x41), Delay(1270)}, "8004"},
        {"release, 1260 ms: the last folded release", {Up(0x41), Delay(1260)}, "FF04"},
        {"release, 1270 ms would read as a long pause",
         {Up(0x41), Delay(1270)},
         "8104"
         "0001"
         "003F"},
        {"press, 700 ms twice: the second would make it a release",
         {Down(0x41), Delay(700), Delay(700)},
         "4704"
         "0001"
         "0023"},
        {"press, 640 ms and 630 ms fold up to 0x80", {Down(0x41), Delay(640), Delay(630)}, "8004"},
        {"release, 600 ms and 660 ms fold up to 0xFF", {Up(0x41), Delay(600), Delay(660)}, "FF04"},
        {"release, 600 ms and 670 ms: the second takes its own entry",
         {Up(0x41), Delay(600), Delay(670)},
         "BD04"
         "0001"
         "0021"},
        {"a short pause after a long one is not folded into its count",
         {Down(0x41), Delay(2000), Delay(500)},
         "0104"
         "0001"
         "0064"
         "0001"
         "0019"},
        {"a short pause after a leading pause is not folded into its count",
         {Delay(500), Delay(300), Down(0x41)},
         "0003"
         "0005"
         "0001"
         "000F"
         "0104"},
        {"a short pause after an empty entry takes its own",
         {0x55000041, Delay(100)},
         "0000"
         "0001"
         "0005"},
        {"a key released with 1270 ms, then the next key: nothing of either is lost",
         {Down(0x41), Delay(1270), Up(0x41), Delay(1270), Down(0x42), Up(0x42)},
         "8004"
         "8104"
         "0001"
         "003F"
         "0105"
         "8105"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t entries = 0;
        EXPECT_EQ(Encoded(Record(1, c.events), entries), std::string("0001") + c.hex);
    }
}

std::vector<std::uint32_t> Repeated(std::size_t times, const std::vector<std::uint32_t>& events) {
    std::vector<std::uint32_t> all;
    for (std::size_t i = 0; i < times; ++i) all.insert(all.end(), events.begin(), events.end());
    return all;
}

std::vector<std::uint32_t> Joined(std::initializer_list<std::vector<std::uint32_t>> parts) {
    std::vector<std::uint32_t> all;
    for (const std::vector<std::uint32_t>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

constexpr std::uint32_t kLeftCtrl = 0xA2;  // usage E0
constexpr std::uint32_t kLeftShift = 0xA0;  // usage E1

TEST(MacroEncoding, CapacityEndsTheImageWithTheReleasesOfWhatIsStillHeld) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> events;
        std::size_t entries;
        std::size_t kept;
        bool cut;
        const char* tail;  // the last used entries
    } cases[] = {
        {"Ctrl held around 127 taps of B: the last tap goes, Ctrl is released",
         Joined({{Down(kLeftCtrl)}, Repeated(127, {Down(0x42), Up(0x42)}), {Up(kLeftCtrl)}}), 255, 253, true,
         "0105"
         "8105"
         "81E0"},
        {"a mouse button and Shift held: both released, the last pressed first",
         Joined({{Down(0x01), Down(kLeftShift)}, Repeated(200, {Down(0x41), Up(0x41)})}), 255, 252, true,
         "0104"
         "8104"
         "81E1"
         "81F0"},
        {"a long pause that does not fit: the held key is released in its place",
         Joined({Repeated(253, {Down(0x41)}), {Delay(5000), Up(0x41)}}), 255, 253, true,
         "0104"
         "0104"
         "8104"},
        {"nothing held at the cut: no release added",
         Joined({Repeated(253, {Down(0x41)}), {Up(0x41), Delay(100), Down(0x42)}}), 255, 255, true,
         "0104"
         "8B04"},
        {"far more events than entries", Repeated(1000, {Down(0x41)}), 255, 253, true,
         "0104"
         "8104"},
        {"a key without a usage is never held", Joined({Repeated(254, {Down(0x10)}), {Up(0x10)}}), 255, 254, true,
         "0100"
         "0100"},
        {"exactly full: nothing cut", Joined({Repeated(127, {Down(0x41), Up(0x41)})}), 255, 254, false,
         "0104"
         "8104"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MacroBuffer buffer;
        buffer.fill(0xCC);
        MacroImage image = EncodeMacroImage(Record(1, c.events), buffer);
        EXPECT_EQ(image.entries, c.entries);
        EXPECT_EQ(image.eventsKept, c.kept);
        EXPECT_EQ(image.cut, c.cut);
        EXPECT_EQ(EncodeMacro(Record(1, c.events), buffer), c.entries);
        for (std::size_t i = image.entries * 2; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0) << "byte " << i;
        std::string hex = HexBytes(buffer.data(), image.entries * 2);
        std::string tail = c.tail;
        ASSERT_GE(hex.size(), tail.size());
        EXPECT_EQ(hex.substr(hex.size() - tail.size()), tail);
    }
}

// Whatever keys a long record presses and releases, the image it becomes
// leaves none of them pressed, and its count fits the byte of the button's code.
TEST(MacroEncoding, ACutImageNeverEndsWithAKeyPressed) {
    const std::uint32_t keys[] = {0x41, 0x42, kLeftCtrl, kLeftShift, 0x01, 0x02, 0x04};
    for (std::uint32_t seed : {1u, 7u, 42u, 1234u, 99999u}) {
        SCOPED_TRACE(seed);
        std::vector<std::uint32_t> events;
        std::uint32_t x = seed;
        for (int i = 0; i < 400; ++i) {
            x = x * 1103515245u + 12345u;
            std::uint32_t key = keys[(x >> 16) % std::size(keys)];
            events.push_back(((x >> 8) & 1) ? Down(key) : Up(key));
            if ((x >> 9) % 5 == 0) events.push_back(Delay(1500 + (x >> 20)));
        }
        MacroBuffer buffer;
        MacroImage image = EncodeMacroImage(Record(1, events), buffer);
        ASSERT_TRUE(image.cut);
        ASSERT_LE(image.entries, kMaxMacroEntries);
        std::vector<std::uint8_t> pressed;
        for (std::size_t e = 1; e < image.entries; ++e) {
            std::uint8_t step = buffer[2 * e], usage = buffer[2 * e + 1];
            if (step == 0x00) {
                ++e;  // a long pause's second entry
                continue;
            }
            auto at = std::find(pressed.begin(), pressed.end(), usage);
            if (step == kStepPress && at == pressed.end()) pressed.push_back(usage);
            if (step == kStepRelease && at != pressed.end()) pressed.erase(at);
        }
        EXPECT_TRUE(pressed.empty()) << pressed.size() << " still pressed";
    }
}

TEST(MacroEncoding, CountFieldBeyondTheRecordIsClipped) {
    MacroRecord r = Record(1, {Down(0x41), Up(0x41)});
    WriteLE32(&r.Bytes()[60], 5000);  // claims far more events than the value holds
    std::size_t entries = 0;
    EXPECT_EQ(Encoded(r, entries),
              "0001"
              "0104"
              "8104");
}

class MacroWriteTest : public ::testing::Test {
protected:
    ProtocolLog log;
    CFakeDriverDevice device{log};
    CRecordingPauses pauses{log};
    CDriverLink link{device, pauses};
    void SetUp() override {
        ASSERT_EQ(link.OpenDriverDevice(), 1);
        log.clear();
    }
};

TEST_F(MacroWriteTest, AnnouncesPausesAndSendsSixteenChunks) {
    MacroRecord r = Record(1, {Down(0x41), Delay(100), Up(0x41)});
    EXPECT_EQ(WriteMacroToDevice(link, 3, &r), 3u);
    std::vector<std::string> lines = DescribeLog(log);
    ASSERT_EQ(lines.size(), 2u + 32u);
    EXPECT_EQ(lines[0], "setting 1301030002000000");
    EXPECT_EQ(lines[1], "sleep 10");
    EXPECT_EQ(lines[2], "sleep 20");
    EXPECT_EQ(lines[3],
              "data 00010B04810400000000000000000000"
              "00000000000000000000000000000000");
    for (std::size_t i = 2; i < lines.size(); i += 2) {
        EXPECT_EQ(lines[i], "sleep 20");
        if (i > 2) {
            EXPECT_EQ(lines[i + 1], "data " + std::string(64, '0'));
        }
    }
    EXPECT_EQ(MacroDeviceCode(3, 3), 0x03030009u);
}

TEST_F(MacroWriteTest, NothingIsSentWithoutRecordBeyondSlotSevenOrWithoutDevice) {
    MacroRecord r = Record(1, {Down(0x41)});
    EXPECT_EQ(WriteMacroToDevice(link, 1, nullptr), 0u);
    EXPECT_EQ(WriteMacroToDevice(link, 8, &r), 2u);
    EXPECT_TRUE(log.empty());
    link.CloseDriverDevice();
    log.clear();
    EXPECT_EQ(WriteMacroToDevice(link, 1, &r), 2u);
    EXPECT_TRUE(log.empty());
}

TEST_F(MacroWriteTest, RefusedAnnouncementSendsNoData) {
    device.refuse = [](std::size_t, std::uint32_t, const std::uint8_t*, std::size_t) { return true; };
    MacroRecord r = Record(1, {Down(0x41)});
    EXPECT_EQ(WriteMacroToDevice(link, 1, &r), 2u);
    EXPECT_EQ(DescribeLog(log), (std::vector<std::string>{"setting 1301010002000000 (refused)"}));
}

}  // namespace
