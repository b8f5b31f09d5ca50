#include "app/win/CMainWindowSkin.h"

#include "app/MainWindowRules.h"
#include "app/win/MainWindowLayout.h"

#include <utility>
#include "controls/SkinColours.h"
#include "controls/win/SkinLooks.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

namespace {

CScopedRegion SelectorRegion(HDC reference, int index) {
    std::span<const PolygonPoint> polygon = ProfileSelectorPolygon(index);
    const CScopedDc dc(CreateCompatibleDC(reference));
    BeginPath(dc.Get());
    MoveToEx(dc.Get(), polygon[0].x, polygon[0].y, nullptr);
    for (std::size_t i = 1; i < polygon.size(); ++i) LineTo(dc.Get(), polygon[i].x, polygon[i].y);
    CloseFigure(dc.Get());
    EndPath(dc.Get());
    return CScopedRegion(PathToRegion(dc.Get()));
}

void CreateButton(HWND parent, CGDIBitmapBtn& button, const RECT& rect, CLookSource normal, CLookSource over,
                  CLookSource pressed, CLookSource disabled) {
    button.Create(rect, parent);
    button.SetSkin(normal, over, pressed, disabled, rect);
    // The skin has no picture of a button that is off (the macro page turns
    // the profile's controls off): the normal one, dimmed.
    button.dimWhenOff = true;
}

}  // namespace

std::vector<FocusEntry> MainWindowFocusEntries(const MainWindowControls& c, CSkinPage* shownPage) {
    std::vector<FocusEntry> entries;
    entries.push_back({c.minimise.Hwnd(), ControlKind::PushButton});
    entries.push_back({c.close.Hwnd(), ControlKind::PushButton});
    constexpr int kTabGroup = 1, kProfileGroup = 2, kFirstPageGroup = 3;
    for (const CGDIBitmapBtn& tab : c.tabs)
        entries.push_back({tab.Hwnd(), ControlKind::PageTab, kTabGroup, tab.GetCheck()});
    if (shownPage) shownPage->AddFocusEntries(entries, kFirstPageGroup);
    for (const CIrrButton& selector : c.selectors)
        entries.push_back({selector.Hwnd(), ControlKind::ProfileTab, kProfileGroup, selector.GetCheck()});
    // The footer left to right: About beside the version, the fallback under the program.
    entries.push_back({c.nameBox, ControlKind::Edit});
    entries.push_back({c.about.Hwnd(), ControlKind::PushButton});
    entries.push_back({c.autoSwitch.Hwnd(), ControlKind::CheckBox});
    entries.push_back({c.program.Hwnd(), ControlKind::PushButton});
    entries.push_back({c.fallback.Hwnd(), ControlKind::PushButton});
    entries.push_back({c.reset.Hwnd(), ControlKind::PushButton});
    entries.push_back({c.apply.Hwnd(), ControlKind::PushButton});
    return entries;
}

void CMainWindowSkin::Create(HWND window, MainWindowControls& c) {
    m_normal = CBitmapResource(IDB_MAIN_SKIN_NORMAL);
    m_over = CBitmapResource(IDB_MAIN_SKIN_OVER);
    m_pressed = CBitmapResource(IDB_MAIN_SKIN_PRESSED);

    SIZE size = m_normal.Size();
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2,
                 (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

    auto captionColours = [](CGDIBitmapBtn& b) {
        b.textNormal = kSkinText;
        b.textOver = kSkinTextLit;
        b.textPressed = kSkinTextLit;
    };

    CreateButton(window, c.minimise, kMinimiseRect, m_normal, m_over, m_pressed, m_normal);
    CreateButton(window, c.close, kCloseRect, m_normal, m_over, m_pressed, m_normal);
    c.minimise.accessibleName = Wide(str_minimise);
    // The close button hides the window; the program stays in the notification area.
    c.close.accessibleName = Wide(str_hide_to_tray);

    CreateButton(window, c.autoSwitch, kAutoSwitchRect, m_normal, m_over, m_pressed, m_normal);
    c.autoSwitch.checkable = true;
    c.autoSwitch.overLook = false;
    c.autoSwitch.SetCheck(false);
    // Named by the text painted beside it, which says all a tooltip would.
    c.autoSwitch.accessibleName = Wide(str_autopath);
    m_autoSwitchMark.Create(window, kAutoSwitchMarkRect, Residence::Program, m_normal);

    CreateButton(window, c.program, kProgramRect, m_pressed, m_over, m_pressed, m_pressed);
    captionColours(c.program);
    c.program.accessibleGroup = Wide(str_program_button);

    CreateButton(window, c.apply, kApplyRect, m_normal, m_over, m_pressed, m_normal);
    captionColours(c.apply);
    c.apply.SetText(Wide(str_apply));
    c.apply.SetTooltip(Wide(str_apply));

    CreateButton(window, c.reset, kResetRect, m_normal, m_over, m_pressed, m_normal);
    captionColours(c.reset);
    c.reset.SetText(Wide(str_reset));
    c.reset.SetTooltip(Wide(str_reset));

    // Text links on the footer's own face.
    for (auto [link, rect] : {std::pair{&c.fallback, kFallbackRect}, std::pair{&c.about, kAboutRect}}) {
        CreateButton(window, *link, rect, m_normal, m_normal, m_normal, m_normal);
        link->textNormal = kPaintedText;
        link->textOver = link->textPressed = kSkinTextLit;
    }
    c.about.SetText(Wide(str_about));
    c.about.SetTooltip(Wide(str_about));

    const std::u16string* tabTips[4] = {&str_mouse_page, &str_performance_page, &str_led_page, &str_macro_page};
    for (int i = 0; i < 4; ++i) {
        CreateButton(window, c.tabs[i], kTabRects[i], m_normal, m_over, m_pressed, m_normal);
        c.tabs[i].checkable = true;
        c.tabs[i].overLook = false;
        c.tabs[i].accessibleKind = ControlKind::PageTab;
        c.tabs[i].SetTooltip(Wide(*tabTips[i]));
    }
    // The dialog manager gives the focus to its first tab stop when the
    // window is first activated and whenever it has none saved: the first
    // page tab, not the first control made (Minimise). The keys themselves
    // are the program's own (HandleKeyboard), so the style orders nothing else.
    SetWindowLongPtrW(c.tabs[0].Hwnd(), GWL_STYLE, GetWindowLongPtrW(c.tabs[0].Hwnd(), GWL_STYLE) | WS_TABSTOP);

    const std::u16string* names[kProfileCount] = {&str_profile1, &str_profile2, &str_profile3, &str_profile4,
                                                  &str_profile5};
    const CWindowDc screen(window);
    for (int i = 0; i < kProfileCount; ++i) {
        // The selector makes its window region from a copy: this one goes at the end of the turn.
        const CScopedRegion region = SelectorRegion(screen.Get(), i);
        CIrrButton& selector = c.selectors[i];
        selector.checkable = true;
        selector.textNormal = kSkinText;
        selector.textOver = kSkinTextLit;
        selector.textPressed = kSkinTextLit;
        selector.Create(Wide(*names[i]), region.Get(), window, m_normal, m_pressed, m_over, m_normal);
        selector.SetCaptionRow(kProfileCaptionRow);
        selector.SetTooltip(Wide(*names[i]));
    }

    c.nameBox = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL,
                                kNameBoxRect.left, kNameBoxRect.top, kNameBoxRect.right - kNameBoxRect.left,
                                kNameBoxRect.bottom - kNameBoxRect.top, window,
                                reinterpret_cast<HMENU>(UINT_PTR(kProfileNameBoxId)), ModuleInstance(), nullptr);
    if (c.nameBox) {
        SendMessageW(c.nameBox, EM_LIMITTEXT, 50, 0);
        SendMessageW(c.nameBox, WM_SETFONT, SendMessageW(window, WM_GETFONT, 0, 0), FALSE);
        c.nameBoxName.Attach(c.nameBox, ControlKind::Edit, str_proname);
    }
    m_nameBox = c.nameBox;
    m_nameBoxBrush.Reset(CreateSolidBrush(kNameBoxBackground));
    m_textFont.Reset(CreateSkinFont(14, 300));
    m_captionFont.Reset(CreateSkinFont(15, 700));
}

void CMainWindowSkin::PaintNameOff(HDC dc) const {
    if (!m_nameBox || IsWindowVisible(m_nameBox)) return;
    RECT well = kNameBoxRect;
    FillRect(dc, &well, m_nameBoxBrush.Get());
    const CSelection font(dc, reinterpret_cast<HFONT>(SendMessageW(m_nameBox, WM_GETFONT, 0, 0)));
    SetTextColor(dc, kSkinTextOff);
    well.left += 1;  // where the box puts its text
    wchar_t name[64] = {};  // the box takes 50 characters
    const int length = GetWindowTextW(m_nameBox, name, 64);
    DrawTextW(dc, name, length, &well, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

HBRUSH CMainWindowSkin::NameBoxColours(HDC dc) const {
    SetTextColor(dc, kSkinText);
    SetBkColor(dc, kNameBoxBackground);
    return m_nameBoxBrush.Get();
}

void CMainWindowSkin::Paint(HWND window, HICON icon) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    if (IsIconic(window)) {
        int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        DrawIcon(dc, (client.right - cx + 1) / 2, (client.bottom - cy + 1) / 2, icon);
    } else {
        struct Painted {
            const std::u16string* text;
            RECT rect;
            UINT flags;
        };
        const Painted texts[] = {{&str_soft_version, kVersionTextRect, kTextFlags},
                                 {&str_autopath, kAutoPathTextRect, kTextFlags},
                                 {&str_proname, kProfileNameTextRect, kRightTextFlags}};
        PaintSkinFace(
            window, dc, [this](HDC d) { m_normal.Draw(d); }, m_textFont.Get(), kPaintedText,
            [&](HDC d) {
                UINT index = 0;
                for (const Painted& t : texts) {
                    std::wstring w = Wide(*t.text);
                    m_tips.Update(window, index++, t.rect, w, DrawFittedText(d, w, t.rect, t.flags));
                }
                // The caption names the product as the notification icon does.
                const CSelection caption(d, m_captionFont.Get());
                SetTextColor(d, kCaptionText);
                std::wstring name = Wide(str_program_title);
                m_tips.Update(window, index++, kCaptionTextRect, name,
                              DrawFittedText(d, name, kCaptionTextRect, kTextFlags));
                PaintNameOff(d);
            });
    }
    EndPaint(window, &ps);
}
