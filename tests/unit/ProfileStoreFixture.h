// The profile store on the fakes, with the texts it shows or compares with
// set for the test and restored after.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DeviceFixture.h"
#include "localization/TextTable.h"

// A failed comparison of what a load or a switch returned says it in words.
inline void PrintTo(const ProfileChange& c, std::ostream* out) {
    *out << "{current " << c.current << ", selectors";
    for (bool marked : c.selectors) *out << (marked ? " 1" : " 0");
    *out << ", box " << (c.autoSwitchBox ? (*c.autoSwitchBox ? "checked" : "cleared") : "untouched");
    *out << ", program button ";
    if (c.programButton)
        *out << (c.programButton->shown ? "shown " : "hidden ")
             << std::string(c.programButton->programName.begin(), c.programButton->programName.end());
    else
        *out << "untouched";
    *out << (c.writeToDevice ? ", written" : "") << (c.refreshControls ? ", refreshed" : "") << "}";
}

class ProfileStoreTest : public ::testing::Test, public DeviceFixture {
protected:
    void SetUp() override {
        std::u16string* keys[] = {&str_profile1, &str_profile2, &str_profile3, &str_profile4,     &str_profile5,
                                  &str_msg2,     &str_msg3,     &str_msg5,     &str_profile_reset};
        const char16_t* texts[] = {u"Profile 1",   u"Profile 2",   u"Profile 3",   u"Profile 4", u"Profile 5",
                                   u"Missing: %s", u"Invalid: %s", u"Cannot save", u"Reset"};
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            saved_.push_back({keys[i], *keys[i]});
            *keys[i] = texts[i];
        }
    }
    void TearDown() override {
        for (auto& [key, text] : saved_) *key = text;
    }

    std::u16string Path(int i) const { return store.ProfilePath(i); }

    // A valid profile file whose settings carry a recognisable DPI level.
    std::vector<std::uint8_t> ProfileBytes(std::uint32_t dpi, std::u16string name, std::uint8_t trailing = 0) {
        auto s = std::make_unique<DeviceSettings>();
        ResetToDefaults(*s);
        s->dpiLevels[0] = dpi;
        SetTextField(s->profileName, name);
        return EncodeProfileFile(*s, trailing);
    }
    void StoreConfig() {
        registry.PutValue(kSettingsKey, u"ConfigInfo", kRegBinary,
                          std::vector<std::uint8_t>(reinterpret_cast<std::uint8_t*>(&*config),
                                                    reinterpret_cast<std::uint8_t*>(&*config) + sizeof *config));
        std::memset(&*config, 0, sizeof *config);
    }
    std::vector<std::uint8_t> Value(const char16_t* name) {
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
        if (!registry.GetValue(kSettingsKey, name, type, data)) return {};
        EXPECT_EQ(type, kRegBinary);
        return data;
    }
    ProfileChange StartUp() {
        store.EnsureFirstRunValue();
        return store.LoadConfigInfo(notices);
    }

private:
    std::vector<std::pair<std::u16string*, std::u16string>> saved_;
};
