#include "controls/win/CSkinPage.h"

#include "controls/win/SkinLooks.h"
#include "platform/win/ScopedHandles.h"
#include "ui/Graphics.h"

namespace {

constexpr UINT kTextFlags = 0x8134;  // single line, vertically centred, word break, no clip, end ellipsis
constexpr UINT kRightTextFlags = 0x8136;  // the same, right-aligned
constexpr UINT kCentredTextFlags = 0x8135;  // the same, centred

}  // namespace

CSkinPage::CSkinPage(UINT templateId, UINT backgroundBitmap, HWND parent)
    : CDialog(templateId, parent), m_backgroundId(backgroundBitmap) {}

CSkinPage::~CSkinPage() { DestroyWindow(); }

bool CSkinPage::CreatePage(const RECT& rect) {
    if (!m_background.Loaded()) m_background = CBitmapResource(m_backgroundId);
    if (!Create()) return false;
    // A page is a child even when the template could not say so.
    // It lies below the main window's own controls and never paints over
    // them where it overlaps them (the macro page covers the profile row).
    ModifyStyle(WS_POPUP | WS_VISIBLE, WS_CHILD | WS_CLIPSIBLINGS);
    SetParent(m_hWnd, m_parent);
    SetWindowPos(m_hWnd, HWND_BOTTOM, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // The page's rectangle may run on below its picture (over the profile
    // selector): the window is only as large as the picture, so whatever the
    // main window shows there stays visible and clickable.
    SIZE picture = m_background.Size();
    if (picture.cy > 0 && picture.cy < rect.bottom - rect.top) {
        int width = picture.cx < rect.right - rect.left ? picture.cx : rect.right - rect.left;
        CScopedRegion shape(CreateRectRgn(0, 0, width, picture.cy));
        // Given to the window: the system owns a region it was set to.
        if (SetWindowRgn(m_hWnd, shape.Get(), FALSE)) (void)shape.Release();
    }
    return true;
}

void CSkinPage::LoadButtonLooks(UINT overBitmap, UINT pressedBitmap) {
    if (!m_over.Loaded()) m_over = CBitmapResource(overBitmap);
    if (!m_pressed.Loaded()) m_pressed = CBitmapResource(pressedBitmap);
}

void CSkinPage::CreateSkinButton(CGDIBitmapBtn& button, const RECT& rect, bool checkable) {
    button.Create(rect, m_hWnd);
    button.SetSkin(m_background, m_over, m_pressed, m_background, rect);
    button.checkable = checkable;
    button.dimWhenOff = true;  // the page has no picture of its own for a button that is off
}

void CSkinPage::CreateSkinSlider(CPngHSliderBar& slider, UINT id, const RECT& rect, ValueRange range, int trackLeft,
                                 int trackRight) {
    slider.Create(SkinFilePath(L"Icon", L"Slider.png"), m_hWnd, id, rect);
    slider.SetTrack(trackLeft, trackRight);
    slider.SetRange(range.minimum, range.maximum);
    slider.Thumb().SetRange(range.minimum, range.maximum);
    slider.Thumb().SetLimits(range.minimum, range.maximum);
    const CScopedBitmap under(m_background.CopyRect(rect));
    slider.SetBackground(ImageFromBitmapRect(under.Get(), {0, 0, rect.right - rect.left, rect.bottom - rect.top}));
}

void CSkinPage::SetPaintedTexts(std::span<const PaintedText> texts, COLORREF color) {
    m_texts = texts;
    m_textColor = color;
    if (!m_font) m_font.Reset(CreateSkinFont(14, 300));
}

void CSkinPage::Draw(HDC dc) {
    PaintSkinFace(
        m_hWnd, dc, [this](HDC d) { m_background.Draw(d); }, m_font.Get(), m_textColor,
        [this](HDC d) {
            UINT index = 0;
            for (const PaintedText& t : m_texts) {
                std::wstring text(t.text->begin(), t.text->end());
                SetTextColor(d, ToneColour(t.text));
                if (t.smallEm && t.smallEm != m_smallEm) {
                    // Negative: the em height, as the skin's pictures size their labels.
                    m_smallFont.Reset(CreateSkinFont(-t.smallEm, 400));
                    m_smallEm = t.smallEm;
                }
                const CSelection font(d, t.smallEm ? m_smallFont.Get() : m_font.Get());
                const UINT flags = t.rightAligned ? kRightTextFlags : t.centred ? kCentredTextFlags : kTextFlags;
                m_tips.Update(m_hWnd, index++, t.rect, text, DrawFittedText(d, text, t.rect, flags));
            }
        });
}

void CSkinPage::SetTextTone(const std::u16string* text, TextTone tone) {
    for (auto& [which, its] : m_tones)
        if (which == text) {
            if (its != tone) InvalidateRect(m_hWnd, nullptr, FALSE);
            its = tone;
            return;
        }
    m_tones.emplace_back(text, tone);
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

COLORREF CSkinPage::ToneColour(const std::u16string* text) const {
    for (const auto& [which, tone] : m_tones)
        if (which == text && tone != TextTone::Face) return tone == TextTone::Chosen ? kSkinTextChosen : kSkinTextOff;
    return m_textColor;
}

void CSkinPage::CreateResidenceMark(CResidenceMark& mark, const RECT& rect, Residence residence) {
    mark.Create(m_hWnd, rect, residence, m_background);
}

LRESULT CSkinPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintWindow(m_hWnd, [this](HDC dc) { Draw(dc); });
    case WM_COMMAND:
        // The page's buttons all have identifier 0, never IDOK or IDCANCEL.
        if (lParam && HIWORD(wParam) == BN_CLICKED) {
            OnButton(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

std::wstring SkinFilePath(const wchar_t* folder, const wchar_t* file) {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path, n < MAX_PATH ? n : 0);
    std::size_t cut = program.find_last_of(L"\\/");
    std::wstring base = cut == std::wstring::npos ? std::wstring() : program.substr(0, cut + 1);
    return base + L"skins\\" + folder + L"\\" + file;
}
