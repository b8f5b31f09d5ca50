// What Apply must never send: a settings record that is not a profile (the
// mouse would lose every binding, left click included), or pointer options
// Windows cannot hold.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DeviceFixture.h"

namespace {

class WriteGuardTest : public ::testing::Test, public DeviceFixture {
protected:
    void SetUp() override {
        UseDefaultProfile();
        OpenLink();
    }
};

TEST_F(WriteGuardTest, SettingsThatAreNotAProfileAreNeverSent) {
    struct Case {
        const char* what;
        std::uint32_t magic;
        bool showProgress;
    } cases[] = {
        {"all zero, with progress", 0, true},
        {"all zero, switched in without progress", 0, false},
        {"one bit off", kSettingsMagic ^ 1, true},
        {"halves swapped", 0xBABA8080, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->magic = c.magic;
        log.clear();
        EXPECT_EQ(writer.WriteSettingsToDevice(c.showProgress), 0);
        EXPECT_EQ(Lines(), std::vector<std::string>{});
        EXPECT_TRUE(pointer.speeds.empty());
        EXPECT_TRUE(pointer.mouse.empty());
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
        EXPECT_FALSE(registry.GetValue(kSettingsKey, u"ConfigInfo", type, data));
        EXPECT_TRUE(files.writes.empty());
    }
    settings->magic = kSettingsMagic;
    EXPECT_EQ(writer.WriteSettingsToDevice(false), 1);
}

TEST(PointerOptions, ValuesWindowsCannotHoldAreClamped) {
    struct Case {
        std::uint32_t precision, speed;
        std::array<int, 3> mouse;
        int sentSpeed;
    } cases[] = {
        {1, 10, {6, 10, 1}, 10},
        {0, 0, {0, 0, 0}, 1},
        {1, 1, {6, 10, 1}, 1},
        {0, 20, {0, 0, 0}, 20},
        {0, 21, {0, 0, 0}, 20},
        {2, 1000, {0, 0, 0}, 20},
        {0xFFFFFFFF, std::uint32_t(-5), {0, 0, 0}, 1},
        {0, 0x80000000, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.precision << " " << c.speed);
        auto s = std::make_unique<DeviceSettings>();
        ResetToDefaults(*s);
        s->pointerPrecision = c.precision;
        s->pointerSpeed = c.speed;
        CRecordingPointerSettings pointer;
        ApplyPointerOptions(pointer, *s);
        EXPECT_EQ(pointer.mouse, (std::vector<std::array<int, 3>>{c.mouse}));
        EXPECT_EQ(pointer.speeds, (std::vector<int>{c.sentSpeed}));
    }
}

}  // namespace
