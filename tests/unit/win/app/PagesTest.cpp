// The performance and lighting pages as windows with the program's own skins:
// their controls at their rectangles, what they show for the settings, and
// that clicks, slider values, typed numbers and strip presses reach the
// settings through them.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "buttons/win/CADVDlg.h"
#include "lighting/win/CLedSetDlg.h"
#include "ui/Graphics.h"

namespace {

constexpr RECT kPageRect{0, 96, 820, 459};

void Click(HWND page, CWindow& button) {
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), LPARAM(button.Hwnd()));
}

RECT RectInPage(HWND child, HWND page) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::wstring TextOf(HWND window) {
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

template <class Page>
class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToDefaults(*settings);
        ASSERT_TRUE(host.Open(822, 544));
        page = std::make_unique<Page>(host.Hwnd(), *settings);
        ASSERT_TRUE(page->CreatePage(kPageRect));
        ShowWindow(page->Hwnd(), SW_SHOW);
        Pump();
    }
    void TearDown() override {
        page.reset();
        host.DestroyWindow();
    }
    HWND Hwnd() const { return page->Hwnd(); }

    std::unique_ptr<DeviceSettings> settings = std::make_unique<DeviceSettings>();
    HostWindow host;
    std::unique_ptr<Page> page;
};

using PerformancePageWindowTest = PageTest<CADVDlg>;
using LightingPageWindowTest = PageTest<CLedSetDlg>;

TEST_F(PerformancePageWindowTest, ControlsSitAtTheirRectangles) {
    struct Case {
        HWND control;
        RECT rect;
    };
    const Case cases[] = {
        {page->DpiButton(0).Hwnd(), {131, 124, 181, 139}},
        {page->DpiButton(7).Hwnd(), {352, 154, 397, 169}},
        {page->RateButton(0).Hwnd(), {134, 253, 192, 273}},
        {page->RateButton(2).Hwnd(), {269, 253, 332, 273}},
        {page->PrecisionBox().Hwnd(), {476, 282, 490, 296}},
        {page->LiftHeightSlider().Hwnd(), {485, 130, 689, 145}},
        {page->PointerSpeedSlider().Hwnd(), {485, 262, 689, 277}},
    };
    for (const Case& c : cases) {
        RECT r = RectInPage(c.control, Hwnd());
        EXPECT_TRUE(EqualRect(&r, &c.rect)) << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    }
}

TEST_F(PerformancePageWindowTest, ShowsTheSettingsAndClicksChangeThem) {
    for (int i = 0; i < kDpiChoiceCount; ++i)
        EXPECT_EQ(page->DpiButton(i).GetCheck(), i == 1 || i == 2 || i == 5) << kDpiChoices[i];
    EXPECT_TRUE(page->RateButton(2).GetCheck());
    EXPECT_EQ(page->LiftHeightSlider().Thumb().GetPos(), 128);
    EXPECT_EQ(page->PointerSpeedSlider().Thumb().GetPos(), 10);

    Click(Hwnd(), page->DpiButton(2));  // 1000 off
    Click(Hwnd(), page->RateButton(0));
    Click(Hwnd(), page->PrecisionBox());
    SendMessageW(Hwnd(), kWmSliderValue, 130, kLiftHeightSliderId);
    SendMessageW(Hwnd(), kWmSliderValue, 17, kPointerSpeedSliderId);
    EXPECT_FALSE(page->DpiButton(2).GetCheck());
    EXPECT_EQ(settings->dpiLevels[0], 500u);
    EXPECT_EQ(settings->dpiLevels[1], 2000u);
    EXPECT_EQ(settings->dpiLevels[2], 0u);
    EXPECT_EQ(settings->reportRate, 8u);
    EXPECT_TRUE(page->RateButton(0).GetCheck());
    EXPECT_FALSE(page->RateButton(2).GetCheck());
    EXPECT_EQ(settings->pointerPrecision, 1u);
    EXPECT_EQ(settings->liftHeight, 130u);
    EXPECT_EQ(page->LiftHeightSlider().Thumb().GetPos(), 130);
    EXPECT_EQ(settings->pointerSpeed, 17u);

    settings->reportRate = 4;
    settings->liftHeight = 140;
    page->ReloadFromSettings();
    EXPECT_TRUE(page->RateButton(2).GetCheck());
    EXPECT_EQ(page->LiftHeightSlider().Thumb().GetPos(), 140);
    EXPECT_EQ(settings->reportRate, 4u);
}

TEST_F(LightingPageWindowTest, ControlsSitAtTheirRectangles) {
    struct Case {
        HWND control;
        RECT rect;
    };
    const Case cases[] = {
        {page->PresetChoice().Hwnd(), {95, 16, 118, 38}},
        {page->CustomChoice().Hwnd(), {423, 16, 445, 38}},
        {page->Swatch(0).Hwnd(), {108, 48, 141, 78}},
        {page->Swatch(15).Hwnd(), {332, 81, 365, 111}},
        {page->Swatch(25).Hwnd(), {140, 144, 173, 177}},
        {page->EffectChoice(4).Hwnd(), {144, 255, 165, 274}},
        {page->ColorButton().Hwnd(), {448, 66, 469, 87}},
        {page->Slider(1).Hwnd(), {500, 87, 656, 102}},
        {page->Field(LightingValue::Blue).Hwnd(), {670, 115, 695, 130}},
        {page->Field(LightingValue::Speed).Hwnd(), {640, 228, 655, 240}},
    };
    for (const Case& c : cases) {
        RECT r = RectInPage(c.control, Hwnd());
        EXPECT_TRUE(EqualRect(&r, &c.rect)) << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    }
    EXPECT_FALSE(IsWindowEnabled(page->EffectChoice(4).Hwnd()));
    EXPECT_TRUE(IsWindowEnabled(page->EffectChoice(5).Hwnd()));
}

TEST_F(LightingPageWindowTest, EffectFourFromAProfileShowsOnItsDisabledChoice) {
    settings->lightingEffect = 4;
    page->ReloadFromSettings();
    EXPECT_TRUE(page->EffectChoice(4).GetCheck());
    EXPECT_EQ(page->EffectChoice(4).CurrentLook(), ButtonLook::Pressed);
    EXPECT_FALSE(page->EffectChoice(5).GetCheck());
    EXPECT_EQ(page->EffectChoice(5).CurrentLook(), ButtonLook::Normal);
}

TEST_F(LightingPageWindowTest, DefaultsShowEveryNumberInItsField) {
    const struct {
        LightingValue field;
        const wchar_t* text;
    } cases[] = {{LightingValue::Red, L"255"},
                 {LightingValue::Green, L"0"},
                 {LightingValue::Blue, L"0"},
                 {LightingValue::Brightness, L"5"},
                 {LightingValue::Speed, L"3"}};
    for (const auto& c : cases) EXPECT_EQ(TextOf(page->Field(c.field).Hwnd()), c.text) << int(c.field);
    EXPECT_TRUE(page->CustomChoice().GetCheck());
    EXPECT_FALSE(page->PresetChoice().GetCheck());
    EXPECT_TRUE(page->EffectChoice(5).GetCheck());
    EXPECT_EQ(page->ColorButton().Color(), RGB(255, 0, 0));
    EXPECT_EQ(page->Slider(0).Thumb().GetPos(), 255);
}

TEST_F(LightingPageWindowTest, TypedNumbersAreHeldInTheirFieldsRanges) {
    const struct {
        LightingValue field;
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {{LightingValue::Speed, L"0", L"1"},
                 {LightingValue::Speed, L"4", L"4"},
                 {LightingValue::Red, L"300", L"255"},
                 {LightingValue::Brightness, L"11", L"10"}};
    for (const auto& c : cases) {
        SetWindowTextW(page->Field(c.field).Hwnd(), c.typed);
        Pump();
        EXPECT_EQ(TextOf(page->Field(c.field).Hwnd()), c.shown) << c.typed;
    }
    EXPECT_EQ(settings->lightingSpeed, 4u);
    EXPECT_EQ(settings->lightingBrightness, 10u);
    EXPECT_EQ(settings->customColor, 0x0000FFu);

    SetWindowTextW(page->Field(LightingValue::Speed).Hwnd(), L"0");
    Pump();
    EXPECT_EQ(settings->lightingSpeed, 1u);
}

TEST_F(LightingPageWindowTest, SwatchSliderAndStripReachTheSettings) {
    Click(Hwnd(), page->Swatch(1));
    EXPECT_EQ(settings->presetColor, 0x0012FAu);
    EXPECT_EQ(settings->customColorInUse, 0u);
    EXPECT_TRUE(page->Swatch(1).GetCheck());
    EXPECT_TRUE(page->PresetChoice().GetCheck());

    SendMessageW(Hwnd(), kWmSliderValue, 128, 770);
    Pump();
    EXPECT_EQ(settings->customColor, 0x0080FFu);
    EXPECT_EQ(settings->customColorInUse, 1u);
    EXPECT_FALSE(page->Swatch(1).GetCheck());
    EXPECT_TRUE(page->CustomChoice().GetCheck());
    EXPECT_EQ(TextOf(page->Field(LightingValue::Green).Hwnd()), L"128");
    EXPECT_EQ(page->ColorButton().Color(), RGB(255, 128, 0));

    // The strip gives the colour the page's picture has under the pointer.
    const CScopedBitmap picture(LoadBitmapResource(IDB_LIGHTING_PAGE_NORMAL));
    ASSERT_TRUE(picture);
    Pixels pixels = ReadBitmap(picture.Get());
    for (POINT at : {POINT{510, 150}, POINT{600, 157}, POINT{690, 164}}) {
        SendMessageW(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        COLORREF expected = pixels.At(at.x, at.y);
        EXPECT_EQ(settings->customColor, std::uint32_t(expected)) << at.x;
        EXPECT_EQ(page->ColorButton().Color(), expected);
        EXPECT_EQ(TextOf(page->Field(LightingValue::Red).Hwnd()), std::to_wstring(GetRValue(expected)));
    }
    // Outside the strip nothing is picked.
    std::uint32_t before = settings->customColor;
    SendMessageW(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 147));
    EXPECT_EQ(settings->customColor, before);
}

}  // namespace
