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

}  // namespace
