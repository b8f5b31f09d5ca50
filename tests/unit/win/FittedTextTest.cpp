#include <windows.h>
#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

#include "UiTestSupport.h"
#include "controls/win/FittedText.h"
#include "platform/win/ScopedHandles.h"
#include "ui/Graphics.h"

namespace {

int ToolCount(const CTextTips& tips) {
    return tips.Handle() ? int(SendMessageW(tips.Handle(), TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

TEST(FittedText, CutTextsAloneGetTheirWholeTextAsTooltip) {
    HostWindow host;
    ASSERT_TRUE(host.Open(300, 200));
    HDC dc = GetDC(host.Hwnd());
    const CScopedFont font(CreateSkinFont(14, 300));
    const HGDIOBJ previous = SelectObject(dc, font.Get());
    constexpr UINT kOneLine = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_END_ELLIPSIS;
    struct Case {
        std::wstring text;
        RECT rect;
        TextFit fit;
    };
    const Case cases[] = {
        {L"Repeat", {0, 0, 150, 16}, TextFit::OneLine},
        {L"Type the pause in milliseconds Type the pause", {0, 0, 150, 16}, TextFit::Cut},
        {L"Type the pause in milliseconds", {0, 0, 150, 40}, TextFit::Wrapped},
        {L"Typethepauseinmillisecondsandmore", {0, 0, 60, 60}, TextFit::Cut},
    };
    CTextTips tips;
    int cut = 0;
    for (UINT i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const TextFit fit = DrawFittedText(dc, c.text, c.rect, kOneLine);
        EXPECT_EQ(fit, c.fit) << i;
        tips.Update(host.Hwnd(), i, c.rect, c.text, fit);
        cut += fit == TextFit::Cut;
        EXPECT_EQ(ToolCount(tips), cut) << i;
    }
    // A text that fits again loses its tool; the others keep theirs.
    tips.Update(host.Hwnd(), 1, cases[1].rect, L"Pause", TextFit::OneLine);
    EXPECT_EQ(ToolCount(tips), cut - 1);
    SelectObject(dc, previous);
    ReleaseDC(host.Hwnd(), dc);
    tips.Destroy();
    host.DestroyWindow();
}

}  // namespace
