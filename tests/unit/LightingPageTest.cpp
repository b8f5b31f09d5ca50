// The lighting page's rules on a settings record: swatches, choices, effects,
// the up/down buttons, sliders, typed numbers, strip picks and what the
// controls show for given settings.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "lighting/LightingPage.h"

namespace {

using Values = std::array<int, kLightingValueCount>;

class LightingPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToDefaults(*settings);
        page.ReloadFromSettings();
    }
    std::optional<int> CheckedSwatch() const {
        std::optional<int> found;
        for (int k = 0; k < kSwatchCount; ++k)
            if (page.View().swatchChecked[k]) {
                EXPECT_FALSE(found) << "swatches " << *found << " and " << k;
                found = k;
            }
        return found;
    }
    std::optional<int> CheckedEffect() const {
        std::optional<int> found;
        for (int n = 1; n <= kEffectCount; ++n)
            if (page.View().effectChecked[n - 1]) {
                EXPECT_FALSE(found) << "effects " << *found << " and " << n;
                found = n;
            }
        return found;
    }

    std::unique_ptr<DeviceSettings> settings = std::make_unique<DeviceSettings>();
    LightingPage page{*settings};
};

TEST_F(LightingPageTest, DefaultsShowTheCustomRedAndTheSpectrum) {
    const LightingView& v = page.View();
    EXPECT_TRUE(v.customChoice);
    EXPECT_FALSE(v.presetChoice);
    EXPECT_FALSE(CheckedSwatch());
    EXPECT_EQ(v.customColor, 0x0000FFu);
    EXPECT_EQ(v.values, (Values{255, 0, 0, 5, 3}));
    EXPECT_EQ(CheckedEffect(), 5);
}

TEST_F(LightingPageTest, SwatchesStoreTheirColours) {
    struct Case {
        int swatch;
        std::uint32_t color;
    };
    const Case cases[] = {{0, 0x7E05FA},  {1, 0x0012FA},  {7, 0x93E713},  {8, 0xDFE90D}, {12, 0xF80024},
                          {18, 0x7D63FA}, {23, 0xC05A4A}, {24, 0xEE4E6F}, {25, 0xB95401}};
    for (const Case& c : cases) {
        ResetToDefaults(*settings);
        settings->customColor = 0x123456;
        page.ReloadFromSettings();
        page.ClickSwatch(c.swatch);
        EXPECT_EQ(settings->presetColor, c.color) << c.swatch;
        EXPECT_EQ(settings->presetIndex, std::uint32_t(c.swatch));
        EXPECT_EQ(settings->customColorInUse, 0u);
        EXPECT_EQ(settings->customColor, 0x123456u) << "the custom colour is kept";
        EXPECT_TRUE(page.View().presetChoice);
        EXPECT_FALSE(page.View().customChoice);
        EXPECT_EQ(CheckedSwatch(), c.swatch);
    }
}

TEST_F(LightingPageTest, ChoicesSwitchTheColourInUse) {
    page.ClickSwatch(3);
    page.ClickCustomChoice();
    EXPECT_EQ(settings->customColorInUse, 1u);
    EXPECT_TRUE(page.View().customChoice);
    EXPECT_FALSE(page.View().presetChoice);
    EXPECT_FALSE(CheckedSwatch());
    page.ClickPresetChoice();
    EXPECT_EQ(settings->customColorInUse, 0u);
    EXPECT_EQ(CheckedSwatch(), 3) << "the swatch chosen before comes back";
    EXPECT_EQ(settings->presetColor, kSwatchColors[3]);
}

TEST_F(LightingPageTest, StoredPresetIndexChoosesTheSwatchShown) {
    struct Case {
        std::uint32_t flag, index;
        std::optional<int> swatch;
        bool preset;
    };
    const Case cases[] = {
        {0, 25, 25, true},
        {0, 0, 0, true},
        {0, 26, std::nullopt, true},
        {0, 0xFFFFFFFF, std::nullopt, true},
        {1, 25, std::nullopt, false},
        {2, 4, std::nullopt, false},
    };
    for (const Case& c : cases) {
        settings->customColorInUse = c.flag;
        settings->presetIndex = c.index;
        page.ReloadFromSettings();
        EXPECT_EQ(CheckedSwatch(), c.swatch) << c.flag << " " << c.index;
        EXPECT_EQ(page.View().presetChoice, c.preset);
        EXPECT_EQ(page.View().customChoice, !c.preset);
    }
}

TEST_F(LightingPageTest, StoredEffectChoosesTheChoiceShown) {
    struct Case {
        std::uint32_t stored;
        std::optional<int> shown;
    };
    // An effect outside 1..5 leaves the choices as they were (here: 2).
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {0, 2}, {6, 2}};
    for (const Case& c : cases) {
        settings->lightingEffect = 2;
        page.ReloadFromSettings();
        settings->lightingEffect = c.stored;
        page.ReloadFromSettings();
        EXPECT_EQ(CheckedEffect(), c.shown) << c.stored;
    }
}

TEST_F(LightingPageTest, EffectChoicesStoreTheirNumber) {
    for (int effect : {1, 2, 3, 5}) {
        page.ClickEffect(effect);
        EXPECT_EQ(settings->lightingEffect, std::uint32_t(effect));
        EXPECT_EQ(CheckedEffect(), effect);
    }
}

TEST_F(LightingPageTest, UpAndDownStayWithinTheirRanges) {
    enum Button { BrightUp, BrightDown, SpeedUp, SpeedDown };
    struct Case {
        Button button;
        std::uint32_t brightness, speed;  // stored before
        std::uint32_t newBrightness, newSpeed;  // stored after
    };
    const Case cases[] = {
        {BrightUp, 5, 3, 6, 3},   {BrightUp, 10, 3, 10, 3}, {BrightUp, 9, 3, 10, 3}, {BrightDown, 5, 3, 4, 3},
        {BrightDown, 0, 3, 0, 3}, {BrightDown, 1, 3, 0, 3}, {SpeedUp, 5, 3, 5, 4},   {SpeedUp, 5, 5, 5, 5},
        {SpeedUp, 5, 0, 5, 1},    {SpeedDown, 5, 3, 5, 2},  {SpeedDown, 5, 1, 5, 1}, {SpeedDown, 5, 2, 5, 1},
    };
    for (const Case& c : cases) {
        settings->lightingBrightness = c.brightness;
        settings->lightingSpeed = c.speed;
        page.ReloadFromSettings();
        switch (c.button) {
        case BrightUp: page.BrightnessUp(); break;
        case BrightDown: page.BrightnessDown(); break;
        case SpeedUp: page.SpeedUp(); break;
        case SpeedDown: page.SpeedDown(); break;
        }
        EXPECT_EQ(settings->lightingBrightness, c.newBrightness) << int(c.button) << " from " << c.brightness;
        EXPECT_EQ(settings->lightingSpeed, c.newSpeed) << int(c.button) << " from " << c.speed;
        EXPECT_EQ(page.View().values[3], int(c.newBrightness));
        EXPECT_EQ(page.View().values[4], int(c.newSpeed));
    }
}

TEST_F(LightingPageTest, SpeedUpTwiceFromTheDefaultsReachesFive) {
    page.ClickEffect(2);
    page.SpeedUp();
    page.SpeedUp();
    EXPECT_EQ(settings->lightingEffect, 2u);
    EXPECT_EQ(settings->lightingSpeed, 5u);
}

TEST_F(LightingPageTest, SlidersMixTheCustomColourAndChooseIt) {
    struct Case {
        std::uint32_t start;
        unsigned id;
        int position;
        std::uint32_t color;
    };
    const Case cases[] = {
        {0x0000FF, 770, 128, 0x0080FF}, {0x0000FF, 769, 0, 0x000000},     {0x0000FF, 771, 255, 0xFF00FF},
        {0x563412, 770, 0, 0x560012},   {0x563412, 769, 0x1AB, 0x5634AB},  // low 8 bits
    };
    for (const Case& c : cases) {
        settings->customColor = c.start;
        page.ClickSwatch(6);  // the preset colour in use, swatch 6 checked
        EXPECT_TRUE(page.SliderMoved(c.id, c.position));
        EXPECT_EQ(settings->customColor, c.color) << c.id << " " << c.position;
        EXPECT_EQ(settings->customColorInUse, 1u);
        EXPECT_EQ(settings->presetIndex, 6u) << "the preset swatch is remembered";
        EXPECT_TRUE(page.View().customChoice);
        EXPECT_FALSE(page.View().presetChoice);
        EXPECT_FALSE(CheckedSwatch());
        EXPECT_EQ(page.View().customColor, c.color);
        EXPECT_EQ(page.View().values[c.id - 769], c.position);
    }
}

TEST_F(LightingPageTest, OtherSliderIdentifiersChangeNothing) {
    page.ClickSwatch(2);
    auto before = std::make_unique<DeviceSettings>(*settings);
    for (unsigned id : {768u, 772u, 512u, 513u}) EXPECT_FALSE(page.SliderMoved(id, 7)) << id;
    EXPECT_EQ(std::memcmp(settings.get(), before.get(), sizeof(DeviceSettings)), 0);
    EXPECT_EQ(CheckedSwatch(), 2);
}

TEST_F(LightingPageTest, TypedNumbersTakeEffectForTheirFieldOnly) {
    struct Case {
        unsigned id;
        Values fields;
        std::uint32_t color, brightness, speed;  // stored after
    };
    // Starting from the defaults: 0x0000FF, brightness 5, speed 3.
    const Case cases[] = {
        {774, {255, 0, 200, 5, 3}, 0xC800FF, 5, 3},
        {772, {17, 0, 0, 5, 3}, 0x000011, 5, 3},
        {773, {255, 255, 0, 5, 3}, 0x00FFFF, 5, 3},
        {775, {255, 0, 0, 9, 3}, 0x0000FF, 9, 3},
        {775, {255, 0, 0, 0, 3}, 0x0000FF, 0, 3},
        {776, {255, 0, 0, 5, 4}, 0x0000FF, 5, 4},
        // Only the sender counts: the blue number waits for its own message.
        {775, {255, 0, 99, 7, 3}, 0x0000FF, 7, 3},
    };
    for (const Case& c : cases) {
        ResetToDefaults(*settings);
        page.ReloadFromSettings();
        EXPECT_TRUE(page.FieldChanged(c.id, c.fields));
        EXPECT_EQ(settings->customColor, c.color) << c.id;
        EXPECT_EQ(settings->lightingBrightness, c.brightness) << c.id;
        EXPECT_EQ(settings->lightingSpeed, c.speed) << c.id;
        EXPECT_EQ(settings->customColorInUse, 1u) << "typing leaves the choice alone";
        EXPECT_EQ(page.View().values, c.fields);
        EXPECT_EQ(page.View().customColor, c.color);
    }
}

TEST_F(LightingPageTest, TypingAColourDoesNotChooseIt) {
    page.ClickSwatch(9);
    page.FieldChanged(772, {10, 0, 0, 5, 3});
    EXPECT_EQ(settings->customColorInUse, 0u);
    EXPECT_EQ(settings->customColor, 0x00000Au);
    EXPECT_TRUE(page.View().presetChoice);
    EXPECT_EQ(CheckedSwatch(), 9);
}

TEST_F(LightingPageTest, ATypedSpeedOfZeroIsNeverStored) {
    for (int typed : {0, -1, 6}) {
        ResetToDefaults(*settings);
        page.ReloadFromSettings();
        page.FieldChanged(776, {255, 0, 0, 5, typed});
        std::uint32_t expected = typed > 5 ? 5 : 1;
        EXPECT_EQ(settings->lightingSpeed, expected) << typed;
        EXPECT_EQ(page.View().values[4], int(expected)) << typed;
    }
    EXPECT_EQ(kLightingValueRanges[int(LightingValue::Speed)].minimum, 1) << "the speed field's own range";
}

TEST_F(LightingPageTest, StripPickBecomesTheCustomColourButLeavesTheChoices) {
    page.ClickSwatch(4);
    page.PickColor(0x4080C0);
    EXPECT_EQ(settings->customColor, 0x4080C0u);
    EXPECT_EQ(settings->customColorInUse, 1u);
    EXPECT_EQ(page.View().customColor, 0x4080C0u);
    EXPECT_EQ(page.View().values, (Values{0xC0, 0x80, 0x40, 5, 3}));
    EXPECT_TRUE(page.View().presetChoice);
    EXPECT_EQ(CheckedSwatch(), 4);
    page.ReloadFromSettings();
    EXPECT_TRUE(page.View().customChoice);
    EXPECT_FALSE(CheckedSwatch());
}

TEST_F(LightingPageTest, CommandsChangeOnlyTheLightingFields) {
    auto before = std::make_unique<DeviceSettings>(*settings);
    page.ClickSwatch(11);
    page.ClickEffect(1);
    page.BrightnessUp();
    page.SpeedDown();
    page.SliderMoved(771, 40);
    page.FieldChanged(772, {9, 0, 40, 6, 2});
    page.PickColor(0x010203);
    // Put the seven lighting fields back: the rest of the record is untouched.
    settings->customColor = before->customColor;
    settings->presetColor = before->presetColor;
    settings->customColorInUse = before->customColorInUse;
    settings->presetIndex = before->presetIndex;
    settings->lightingEffect = before->lightingEffect;
    settings->lightingBrightness = before->lightingBrightness;
    settings->lightingSpeed = before->lightingSpeed;
    EXPECT_EQ(std::memcmp(settings.get(), before.get(), sizeof(DeviceSettings)), 0);
}

}  // namespace
