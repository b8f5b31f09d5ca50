// Macro values come from the registry, where anything may stand: only a
// record that passes the listing's test reaches the mouse or a button label,
// and what the mouse receives plays what was recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeviceFixture.h"
#include "device/FunctionTypes.h"
#include "macros/MacroEncoding.h"
#include "macros/MacroStore.h"

namespace {

constexpr std::uint32_t Down(std::uint32_t vk) { return MakeMacroEvent(EV_KEY_DOWN, vk); }
constexpr std::uint32_t Up(std::uint32_t vk) { return MakeMacroEvent(EV_KEY_UP, vk); }
constexpr std::uint32_t Delay(std::uint32_t ms) { return MakeMacroEvent(EV_DELAY, ms); }

// A stored value: a one-event record whose fields are then overwritten.
std::vector<std::uint8_t> Value(std::size_t length, std::uint32_t size, std::uint32_t magic, std::uint32_t count) {
    std::vector<std::uint8_t> b = MacroRecord::Build(7, u"stored", 1, {Down(0x41)}).Bytes();
    b.resize(length, 0);
    WriteLE32(&b[0], size);
    WriteLE32(&b[4], magic);
    WriteLE32(&b[60], count);
    return b;
}

std::vector<std::uint8_t> RandomBytes(std::size_t n) {
    std::vector<std::uint8_t> b(n);
    std::uint32_t x = 0x2545F491;
    for (std::uint8_t& byte : b) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        byte = std::uint8_t(x);
    }
    return b;
}

TEST(MacroTrust, LoadTakesOnlyValidRecords) {
    struct Case {
        const char* what;
        std::uint32_t type;
        std::vector<std::uint8_t> value;
        bool loads;
    } cases[] = {
        {"smallest record", kRegBinary, Value(68, 68, 0xE8E8FFFF, 1), true},
        {"size counts rows not stored", kRegBinary, Value(76, 76, kMacroMagic, 1), true},
        {"count within a longer value", kRegBinary, Value(80, 68, kMacroMagic, 4), true},
        {"300 random bytes", kRegBinary, RandomBytes(300), false},
        {"size below 68", kRegBinary, Value(68, 67, kMacroMagic, 1), false},
        {"size beyond the value", kRegBinary, Value(68, 72, kMacroMagic, 1), false},
        {"wrong magic", kRegBinary, Value(68, 68, 0xE7E80010, 1), false},
        {"count beyond the value", kRegBinary, Value(68, 68, kMacroMagic, 2), false},
        {"count that wraps", kRegBinary, Value(68, 68, kMacroMagic, 0x40000001), false},
        {"header cut short", kRegBinary, Value(40, 68, kMacroMagic, 1), false},
        {"a string", kRegSz, Value(68, 68, kMacroMagic, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMemoryRegistry registry;
        registry.PutValue(MacroKeyPath(7), u"", c.type, c.value);
        std::optional<MacroRecord> loaded = LoadMacro(registry, 7);
        EXPECT_EQ(loaded.has_value(), c.loads);
        if (loaded) {
            EXPECT_EQ(loaded->Bytes(), c.value);
        }
    }
}

TEST(MacroTrust, IdentifierZeroIsNeverLookedUp) {
    CMemoryRegistry registry;
    registry.PutValue(MacroKeyPath(0), u"", kRegBinary, MacroRecord::Build(0, u"ghost", 1, {Down(0x41)}).Bytes());
    EXPECT_FALSE(LoadMacro(registry, 0));
    EXPECT_TRUE(registry.accesses.empty());
}

class MacroTrustWriteTest : public ::testing::Test, public DeviceFixture {
protected:
    void SetUp() override {
        UseDefaultProfile();
        OpenLink();
    }
};

TEST_F(MacroTrustWriteTest, InvalidOrAbsentMacrosAreNotUploaded) {
    registry.PutValue(MacroKeyPath(0), u"", kRegBinary, MacroRecord::Build(0, u"ghost", 1, {Down(0x41)}).Bytes());
    registry.PutValue(MacroKeyPath(0x99), u"", kRegBinary, RandomBytes(300));
    settings->bindings[1].type = FunctionType::Macro;  // identifier 0
    settings->bindings[2].type = FunctionType::Macro;
    config->profiles[0].macroIds[2] = 0x99;

    ASSERT_EQ(writer.WriteSettingsToDevice(false), 1);
    EXPECT_EQ(ButtonTableSlot(writer.LastButtonTable(), 1), 0u);
    EXPECT_EQ(ButtonTableSlot(writer.LastButtonTable(), 2), 0u);
    for (const std::string& line : Lines()) EXPECT_NE(line.rfind("setting 13", 0), 0u) << line;
}

TEST(MacroTrust, LongMacrosKeepTheirEntryCountInOneByte) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> events;
        std::size_t entries;
        const char* last;  // the last entry used, as hex
    } cases[] = {
        {"253 key steps", std::vector<std::uint32_t>(253, Down(0x41)), 254, "0104"},
        {"254 key steps fill the image", std::vector<std::uint32_t>(254, Down(0x41)), 255, "0104"},
        {"255 presses of A: the last two give way to the release of A", std::vector<std::uint32_t>(255, Down(0x41)),
         255, "8104"},
        {"1000 key steps", std::vector<std::uint32_t>(1000, Up(0x41)), 255, "8104"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MacroBuffer buffer;
        std::size_t entries = EncodeMacro(MacroRecord::Build(1, u"long", 1, c.events), buffer);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(HexBytes(&buffer[2 * (entries - 1)], 2), c.last);
        for (std::size_t i = 2 * entries; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0) << "byte " << i;
        // The count byte of the button's code is what the mouse plays.
        EXPECT_EQ(MacroDeviceCode(1, entries) >> 24, entries);
    }
    // A long pause that needs two entries where one is left ends the
    // encoding, and the release of the key still held takes that entry.
    std::vector<std::uint32_t> events(253, Down(0x41));
    events.push_back(Delay(5000));
    MacroBuffer buffer;
    EXPECT_EQ(EncodeMacro(MacroRecord::Build(1, u"long", 1, events), buffer), 255u);
    EXPECT_EQ(HexBytes(&buffer[2 * 254], 2), "8104");
}

}  // namespace
