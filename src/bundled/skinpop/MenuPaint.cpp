#include "bundled/skinpop/MenuState.h"

#include <commctrl.h>

#include <algorithm>

#include "controls/win/ResidenceGlyph.h"

namespace skinpop {
namespace {

// The skin's images are drawn for 150 pixels: a wider entry stretches only
// their middle, so the edges (the lit bar, the arrow) keep their shape.
void DrawEntryImage(HDC dc, HDC memory, HBITMAP image, const RECT& r) {
    BITMAP info{};
    GetObjectW(image, sizeof info, &info);
    const CSelection source(memory, image);
    const int h = r.bottom - r.top, w = r.right - r.left;
    const int edge = std::min(30, int(info.bmWidth / 3));
    StretchBlt(dc, r.left, r.top, edge, h, memory, 0, 0, edge, info.bmHeight, SRCCOPY);
    StretchBlt(dc, r.left + edge, r.top, w - 2 * edge, h, memory, edge, 0, info.bmWidth - 2 * edge, info.bmHeight,
               SRCCOPY);
    StretchBlt(dc, r.right - edge, r.top, edge, h, memory, info.bmWidth - edge, 0, edge, info.bmHeight, SRCCOPY);
}

}  // namespace

RECT MarkRect(const Menu& menu, int index, bool sub) {
    const RECT item = ItemRect(menu, index);
    const int right = item.right - (sub ? kTextRight : 8);
    const int top = item.top + (menu.itemHeight - kMarkSize) / 2;
    return RECT{right - kMarkSize, top, right, top + kMarkSize};
}

const wchar_t* MarkText(const Menu& menu, int position) {
    const std::uint8_t mark = menu.entries[std::size_t(position)].mark;
    return mark == kMarkNone ? nullptr : menu.markTexts[mark - 1].c_str();
}

void Paint(HWND window, int levelIndex) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (g_menu) {
        const Menu& menu = *g_menu;
        const Level& level = menu.levels[levelIndex];
        const CScopedDc memory(CreateCompatibleDC(dc));
        const CSelection font(dc, menu.font.Get());
        SetBkMode(dc, TRANSPARENT);
        for (int i = 0; i < int(level.entries.size()); ++i) {
            int position = level.entries[std::size_t(i)];
            bool sub = HasSubmenu(menu, position);
            Look look = i == level.pressed ? kDown : i == level.highlight ? kOver : kNormal;
            RECT r = ItemRect(menu, i);
            HBITMAP image = menu.images[(sub ? 4 : 0) + look].Get();
            if (image) {
                DrawEntryImage(dc, memory.Get(), image, r);
            } else {
                // Without the skin: a plain face in the frame colour, lighter under the pointer.
                const CScopedBrush brush(CreateSolidBrush(look == kNormal ? RGB(40, 40, 44) : menu.frame));
                FillRect(dc, &r, brush.Get());
            }
            SetTextColor(dc, look == kNormal ? menu.textNormal : menu.textOver);
            RECT text = r;
            text.left += kTextLeft;
            text.right -= (sub ? kTextRight : 8) + (menu.width - menu.itemWidth);
            const std::wstring& caption = menu.entries[std::size_t(position)].text;
            DrawTextW(dc, caption.c_str(), int(caption.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
            if (const std::uint8_t mark = menu.entries[std::size_t(position)].mark; mark != kMarkNone) {
                const bool needsProgram = mark == kMarkProgram;
                DrawResidenceGlyph(dc, MarkRect(menu, i, sub), needsProgram,
                                   needsProgram && look == kNormal ? menu.frame
                                   : look == kNormal               ? menu.textNormal
                                                                   : menu.textOver);
            }
        }
    }
    EndPaint(window, &ps);
}

void AddMarkTips(int levelIndex) {
    const Menu& menu = *g_menu;
    Level& level = g_menu->levels[levelIndex];
    if (!level.window || menu.width == menu.itemWidth) return;
    if (!level.tips) {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&init);
        level.tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, level.window, nullptr,
                                     g_module, nullptr);
        if (!level.tips) return;
    }
    for (int i = 0; i < int(level.entries.size()); ++i) {
        const int position = level.entries[std::size_t(i)];
        const wchar_t* text = MarkText(menu, position);
        if (!text) continue;
        TOOLINFOW info{};
        info.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every comctl32 version
        info.hwnd = level.window;
        info.uId = UINT_PTR(i + 1);
        info.rect = MarkRect(menu, i, HasSubmenu(menu, position));
        info.lpszText = const_cast<wchar_t*>(text);
        SendMessageW(level.tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void RelayToTips(int levelIndex, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HWND tips = g_menu->levels[levelIndex].tips) {
        MSG msg{window, message, wParam, lParam, 0, {0, 0}};
        SendMessageW(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
}

}  // namespace skinpop
