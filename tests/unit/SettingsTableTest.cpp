#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string_view>

#include "device/SettingsTable.h"
#include "device/WriteSequence.h"
#include "localization/BuiltInTexts.h"

namespace {

std::unique_ptr<DeviceSettings> Defaults() {
    auto s = std::make_unique<DeviceSettings>();
    ResetToDefaults(*s);
    return s;
}

// The mouse takes the report interval in milliseconds: 125 Hz is 8 ms.
TEST(SettingsTable, EachReportRateReachesTheMouseAsItsInterval) {
    for (const SettingChoice& rate : kReportRateSetting.choices) {
        auto s = Defaults();
        s->reportRate = rate.stored;
        SettingPacket packet = ReportIntervalPacket(*s);
        EXPECT_EQ(packet.bytes[kPacketSetting], kSettingReportInterval);
        EXPECT_EQ(packet.bytes[kPacketValue] * rate.number, 1000u) << rate.number << " Hz";
        EXPECT_FALSE(ResetOutOfRangeFields(*s)) << rate.number << " Hz is kept when loaded";
    }
}

TEST(SettingsTable, EachDpiChoiceHasAWireCodeAndTheyAscend) {
    std::uint32_t previous = 0;
    for (const SettingChoice& dpi : kDpiSetting.choices) {
        EXPECT_GT(dpi.stored, previous) << "the page's buttons and the text's levels ascend";
        previous = dpi.stored;
        auto s = Defaults();
        s->dpiLevels[0] = dpi.stored;
        s->dpiLevels[1] = 0;
        s->dpiLevels[2] = 0;
        EXPECT_NE(BuildDpiTable(*s)[0], kDpiCodeUnused) << dpi.stored;
        EXPECT_FALSE(ResetOutOfRangeFields(*s)) << dpi.stored;
    }
}

// The effect packet tells effects 1..5 apart, and the lighting page checks
// effect n at index n - 1 and names it by its language key.
TEST(SettingsTable, EffectsAreOneToFiveEachNamedAndSentApart) {
    std::set<std::vector<std::uint8_t>> packets;
    std::uint32_t expected = 1;
    for (const SettingChoice& effect : kEffectSetting.choices) {
        EXPECT_EQ(effect.stored, expected++);
        EXPECT_FALSE(BuiltInTextFor(effect.textKey).empty()) << effect.textKey;
        auto s = Defaults();
        s->lightingEffect = effect.stored;
        SettingPacket packet = LightingEffectPacket(*s);
        packets.insert(std::vector<std::uint8_t>(packet.bytes, packet.bytes + sizeof packet.bytes));
    }
    EXPECT_EQ(packets.size(), kEffectSetting.choices.size());
}

TEST(SettingsTable, EveryDefaultIsAValueItsSettingTakes) {
    auto s = Defaults();
    for (const Setting* setting : kSettings) {
        if (!setting->field) continue;
        EXPECT_TRUE(SettingTakes(*setting, (*s).*setting->field)) << setting->word;
    }
    EXPECT_TRUE(DpiLevelsUsable(*s));
    EXPECT_FALSE(ResetOutOfRangeFields(*s));
}

// What the load check holds: one past each end of a range (and a value
// outside the choices) takes the default; the ends themselves stay.
TEST(SettingsTable, TheLoadCheckHoldsEachSettingToItsTable) {
    for (const Setting* setting : kSettings) {
        if (!setting->field) continue;
        SCOPED_TRACE(std::string(setting->word));
        std::vector<std::uint32_t> outside;
        std::vector<std::uint32_t> inside;
        if (setting->kind == SettingKind::Choice) {
            outside = {0, 7, 0xFFFFFFFF};
            for (const SettingChoice& c : setting->choices) inside.push_back(c.stored);
        } else {
            if (setting->minimum > 0) outside.push_back(setting->minimum - 1);
            outside.push_back(setting->maximum + 1);
            inside = {setting->minimum, setting->maximum};
        }
        for (std::uint32_t value : inside) {
            auto s = Defaults();
            (*s).*setting->field = value;
            EXPECT_TRUE(OutOfRangeSettings(*s).empty()) << value;
            EXPECT_FALSE(ResetOutOfRangeFields(*s)) << value;
            EXPECT_EQ(((*s).*setting->field).get(), value);
        }
        for (std::uint32_t value : outside) {
            auto s = Defaults();
            (*s).*setting->field = value;
            // What the dry run tells is what the load resets.
            EXPECT_EQ(OutOfRangeSettings(*s),
                      setting->heldOnLoad ? std::vector<const Setting*>{setting} : std::vector<const Setting*>{})
                << value;
            EXPECT_EQ(ResetOutOfRangeFields(*s), setting->heldOnLoad) << value;
            EXPECT_EQ(((*s).*setting->field).get(), setting->heldOnLoad ? setting->standard : value);
        }
    }
}

TEST(SettingsTable, EachWordNamesOneSetting) {
    std::set<std::string_view> words;
    for (const Setting* setting : kSettings) EXPECT_TRUE(words.insert(setting->word).second) << setting->word;
}

// The DPI, report rate, lift and lighting stay in the mouse; the pointer
// options are Windows' and the swatch the program's.
TEST(SettingsTable, WhatLivesOnTheMouse) {
    struct Case {
        const Setting* setting;
        bool onMouse;
    } cases[] = {
        {&kDpiSetting, true},          {&kReportRateSetting, true},    {&kLiftHeightSetting, true},
        {&kEffectSetting, true},       {&kBrightnessSetting, true},    {&kLightingSpeedSetting, true},
        {&kCustomColourSetting, true}, {&kPointerSpeedSetting, false}, {&kPointerPrecisionSetting, false},
        {&kSwatchSetting, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LivesOnMouse(*c.setting), c.onMouse) << c.setting->word;
}

}  // namespace
