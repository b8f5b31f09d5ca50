// The performance page's rules on a settings record: DPI clicks, report rate,
// precision, sliders and what the controls show for given settings.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "buttons/PerformancePage.h"

namespace {

using Levels = std::array<std::uint32_t, 3>;

Levels LevelsOf(const DeviceSettings& s) { return {s.dpiLevels[0], s.dpiLevels[1], s.dpiLevels[2]}; }

int ChoiceOf(std::uint32_t dpi) {
    for (int i = 0; i < kDpiChoiceCount; ++i)
        if (kDpiChoices[i] == dpi) return i;
    ADD_FAILURE() << "no DPI button for " << dpi;
    return -1;
}

class PerformancePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToDefaults(*settings);
        page.ReloadFromSettings();
    }
    void Load(Levels levels) {
        for (int i = 0; i < 3; ++i) settings->dpiLevels[i] = levels[i];
        page.ReloadFromSettings();
    }
    std::vector<std::uint32_t> CheckedDpi() const {
        std::vector<std::uint32_t> out;
        for (int i = 0; i < kDpiChoiceCount; ++i)
            if (page.View().dpiChecked[i]) out.push_back(kDpiChoices[i]);
        return out;
    }

    std::unique_ptr<DeviceSettings> settings = std::make_unique<DeviceSettings>();
    PerformancePage page{*settings};
};

TEST_F(PerformancePageTest, DpiClicksKeepOneToThreeAscendingLevels) {
    struct Case {
        const char* what;
        Levels start;
        std::vector<std::uint32_t> clicks;
        Levels levels;
        std::vector<std::uint32_t> checked;
    };
    const Case cases[] = {
        {"defaults", {500, 1000, 2000}, {}, {500, 1000, 2000}, {500, 1000, 2000}},
        {"a fourth level is refused", {500, 1000, 2000}, {250}, {500, 1000, 2000}, {500, 1000, 2000}},
        {"unchecking the middle level", {500, 1000, 2000}, {1000}, {500, 2000, 0}, {500, 2000}},
        {"the last level stays", {3000, 0, 0}, {3000}, {3000, 0, 0}, {3000}},
        {"the last level stays after others go", {500, 1000, 2000}, {500, 2000, 1000}, {1000, 0, 0}, {1000}},
        {"ascending, not click order", {2000, 3000, 0}, {250}, {250, 2000, 3000}, {250, 2000, 3000}},
        {"checked again after unchecking", {500, 1000, 2000}, {1000, 2500}, {500, 2000, 2500}, {500, 2000, 2500}},
        {"two clicks restore", {500, 1000, 2000}, {2000, 2000}, {500, 1000, 2000}, {500, 1000, 2000}},
        {"every value in its slot", {1250, 1500, 0}, {1500, 3000}, {1250, 3000, 0}, {1250, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.start);
        for (std::uint32_t dpi : c.clicks) page.ClickDpi(ChoiceOf(dpi));
        EXPECT_EQ(LevelsOf(*settings), c.levels);
        EXPECT_EQ(CheckedDpi(), c.checked);
    }
}

TEST_F(PerformancePageTest, DpiClickReportsWhetherItsButtonChanged) {
    Load({500, 1000, 2000});
    EXPECT_FALSE(page.ClickDpi(ChoiceOf(250)));  // three already checked
    EXPECT_TRUE(page.ClickDpi(ChoiceOf(500)));
    EXPECT_TRUE(page.ClickDpi(ChoiceOf(250)));
    Load({3000, 0, 0});
    EXPECT_FALSE(page.ClickDpi(ChoiceOf(3000)));
}

TEST_F(PerformancePageTest, AFourthLevelRefusedAsksForTheHintUntilTheNextLevelTaken) {
    const struct {
        const char* what;
        Levels start;
        std::vector<std::uint32_t> clicks;
        bool hint;
    } cases[] = {
        {"a fourth level", {500, 1000, 2000}, {250}, true},
        {"refused twice", {500, 1000, 2000}, {250, 3000}, true},
        {"a level taken after", {500, 1000, 2000}, {250, 1000}, false},
        {"a fourth level taken once one went", {500, 1000, 2000}, {250, 1000, 250}, false},
        {"the last level kept is no limit", {3000, 0, 0}, {3000}, false},
        {"a third level", {500, 1000, 0}, {250}, false},
        {"a rate click keeps it", {500, 1000, 2000}, {250, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.start);
        for (std::uint32_t dpi : c.clicks) {
            if (dpi == 0)
                page.ClickRate(0);
            else
                page.ClickDpi(ChoiceOf(dpi));
        }
        EXPECT_EQ(page.View().dpiLimitHint, c.hint);
        page.ReloadFromSettings();
        EXPECT_FALSE(page.View().dpiLimitHint) << "a reload shows the profile afresh";
    }
}

TEST_F(PerformancePageTest, LevelsMatchingNoButtonAreDroppedByTheNextClick) {
    Load({500, 777, 2000});
    EXPECT_EQ(CheckedDpi(), (std::vector<std::uint32_t>{500, 2000}));
    EXPECT_EQ(LevelsOf(*settings), (Levels{500, 777, 2000}));  // showing changes nothing
    page.ClickRate(0);
    EXPECT_EQ(LevelsOf(*settings), (Levels{500, 2000, 0}));
}

TEST_F(PerformancePageTest, ReloadingDoesNotMoveTheLevels) {
    Load({250, 1250, 3000});
    page.ClickPrecision();
    page.ClickRate(1);
    EXPECT_EQ(LevelsOf(*settings), (Levels{250, 1250, 3000}));
}

TEST_F(PerformancePageTest, RateButtonsStoreTheirCodes) {
    struct Case {
        std::vector<int> clicks;  // button indices: 0 125 Hz, 1 500 Hz, 2 1000 Hz
        std::uint32_t code;
        int shown;
    };
    const Case cases[] = {
        {{0}, 8, 0}, {{0, 0}, 8, 0}, {{1}, 2, 1}, {{2}, 1, 2}, {{0, 1, 2}, 1, 2}, {{2, 0}, 8, 0},
    };
    for (const Case& c : cases) {
        settings->reportRate = 1;
        page.ReloadFromSettings();
        for (int click : c.clicks) page.ClickRate(click);
        EXPECT_EQ(settings->reportRate, c.code) << c.clicks.size() << " clicks, last " << c.clicks.back();
        EXPECT_EQ(page.View().rateChoice, c.shown);
    }
}

TEST_F(PerformancePageTest, StoredRateCodeChoosesTheButtonShown) {
    struct Case {
        std::uint32_t code;
        int shown;
    };
    const Case cases[] = {{8, 0}, {2, 1}, {1, 2}, {4, 2}, {0, 2}, {0xFFFFFFFF, 2}};
    for (const Case& c : cases) {
        settings->reportRate = c.code;
        page.ReloadFromSettings();
        EXPECT_EQ(page.View().rateChoice, c.shown) << c.code;
        page.ClickDpi(ChoiceOf(250));  // any other command keeps a code it does not know
        EXPECT_EQ(settings->reportRate, c.code);
    }
}

TEST_F(PerformancePageTest, PrecisionBoxFlipsThePointerPrecision) {
    struct Case {
        std::uint32_t stored;
        bool shown;
        std::uint32_t afterClick;
    };
    const Case cases[] = {{0, false, 1}, {1, true, 0}, {2, false, 1}};
    for (const Case& c : cases) {
        settings->pointerPrecision = c.stored;
        page.ReloadFromSettings();
        EXPECT_EQ(page.View().precision, c.shown) << c.stored;
        page.ClickPrecision();
        EXPECT_EQ(settings->pointerPrecision, c.afterClick) << c.stored;
        EXPECT_EQ(page.View().precision, c.afterClick == 1);
        page.ClickPrecision();
        EXPECT_EQ(settings->pointerPrecision, c.afterClick ^ 1u) << c.stored;
    }
}

TEST_F(PerformancePageTest, SliderValuesReachTheirFields) {
    struct Case {
        unsigned id;
        int value;
        bool handled;
        std::uint32_t pointerSpeed, liftHeight;
    };
    const Case cases[] = {
        {513, 130, true, 10, 130}, {512, 17, true, 17, 128},   {512, 1, true, 1, 128},
        {513, 143, true, 10, 143}, {514, 130, false, 10, 128}, {769, 5, false, 10, 128},
    };
    for (const Case& c : cases) {
        ResetToDefaults(*settings);
        page.ReloadFromSettings();
        EXPECT_EQ(page.SliderMoved(c.id, c.value), c.handled) << c.id;
        EXPECT_EQ(settings->pointerSpeed, c.pointerSpeed) << c.id;
        EXPECT_EQ(settings->liftHeight, c.liftHeight) << c.id;
        EXPECT_EQ(page.View().pointerSpeed, int(c.pointerSpeed));
        EXPECT_EQ(page.View().liftHeight, int(c.liftHeight));
    }
}

TEST_F(PerformancePageTest, DefaultsShowTheirLook) {
    const PerformanceView& v = page.View();
    EXPECT_EQ(CheckedDpi(), (std::vector<std::uint32_t>{500, 1000, 2000}));
    EXPECT_EQ(v.rateChoice, 2);
    EXPECT_FALSE(v.precision);
    EXPECT_EQ(v.pointerSpeed, 10);
    EXPECT_EQ(v.liftHeight, 128);
}

TEST_F(PerformancePageTest, ClicksChangeNothingBeyondTheirFields) {
    auto before = std::make_unique<DeviceSettings>(*settings);
    page.ClickRate(0);
    page.ClickPrecision();
    page.ClickDpi(ChoiceOf(1000));
    page.SliderMoved(kLiftHeightSliderId, 120);
    page.SliderMoved(kPointerSpeedSliderId, 3);
    // Put the four edited fields back: the rest of the record is untouched.
    settings->reportRate = before->reportRate;
    settings->pointerPrecision = before->pointerPrecision;
    for (int i = 0; i < 3; ++i) settings->dpiLevels[i] = before->dpiLevels[i];
    settings->liftHeight = before->liftHeight;
    settings->pointerSpeed = before->pointerSpeed;
    EXPECT_EQ(std::memcmp(settings.get(), before.get(), sizeof(DeviceSettings)), 0);
}

TEST(LiftHeightText, ReadsAsTheScaleOverTheSlider) {
    struct Case {
        int stored;
        std::u16string_view unit;
        std::string text;
    };
    const Case cases[] = {
        {116, u"mm", "0.5 mm"},  // the lowest setting, the scale's left end
        {143, u"mm", "3 mm"},  // the highest, its right end
        {128, u"mm", "1.6 mm"},  // the default: 0.5 + 12 of 27 steps of 2.5
        {127, u"mm", "1.5 mm"}, {129, u"mm", "1.7 mm"},
        {130, u"", "1.8"},      {100, u"mm", "0.5 mm"},  // out of range: the nearest end
        {200, u"mm", "3 mm"},
    };
    for (const Case& c : cases) {
        const std::u16string text = LiftHeightText(c.stored, c.unit);
        EXPECT_EQ(std::string(text.begin(), text.end()), c.text) << c.stored;
    }
}

}  // namespace
