#include "macros/win/CDlgMacro.h"

#include <windowsx.h>

#include <vector>

#include "controls/SkinColours.h"
#include "localization/TextTable.h"
#include "macros/MacroListRows.h"
#include "macros/MacroStore.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

namespace {

// The size of the background bitmap, kept when it cannot be loaded.
constexpr SIZE kDefaultSize{242, 257};
constexpr RECT kOkRect{163, 224, 229, 256};
constexpr RECT kCloseRect{211, 0, 241, 27};
constexpr RECT kListRect{5, 30, 234, 219};
constexpr RECT kTitleRect{10, 6, 100, 26};

constexpr COLORREF kCaptionLitColor = 0xFFFFFF;
constexpr short kRowHeight = 16;
constexpr COLORREF kListBackground = 0x010101;
constexpr COLORREF kRowText = 0x41372E;
constexpr COLORREF kSelectedRowText = 0xB98C15;
constexpr COLORREF kSelectedRow = 0x111111;

}  // namespace

CDlgMacro::CDlgMacro(IRegistry& registry, HWND parent)
    : CDialog(IDD_MACRO_MANAGER_TEMPLATE, parent), m_registry(registry) {}

CDlgMacro::~CDlgMacro() { DestroyWindow(); }

BOOL CDlgMacro::OnInitDialog() {
    SetWindowTextW(m_hWnd, kMacroManagerTitle);
    m_skins.Load(IDB_MACRO_MANAGER_NORMAL, IDB_MACRO_MANAGER_OVER, IDB_MACRO_MANAGER_PRESSED);
    CentreOnScreen(m_hWnd, m_skins.Size(kDefaultSize));

    m_ok.Create(kOkRect, m_hWnd);
    m_skins.Dress(m_ok, kOkRect);
    m_ok.textNormal = kSkinText;
    m_ok.textOver = kCaptionLitColor;
    m_ok.textPressed = kCaptionLitColor;
    m_ok.SetText(Wide(str_ok));
    m_close.Create(kCloseRect, m_hWnd);
    m_skins.Dress(m_close, kCloseRect);
    m_close.accessibleName = Wide(str_close);

    m_list.Create(kListBoxExStyle, kListRect, m_hWnd, kMacroManagerListId);
    m_list.SetRowHeight(kRowHeight);
    m_list.SetBackground(kListBackground);
    m_list.SetColors(kRowText, kSelectedRowText, kSelectedRow);
    m_list.editable = false;
    m_list.accessibleName = Wide(str_macro_list);

    FillList();
    m_list.Select(PreselectedRow(initialPosition, m_list.RowCount()));
    // The arrow keys move through the list; Enter is OK.
    SetFocus(m_list.Hwnd());
    return FALSE;
}

void CDlgMacro::FillList() {
    std::vector<MacroListRow> rows;
    // Without the macro key the list keeps what it shows.
    if (!EnumerateMacros(m_registry, rows)) return;
    m_list.RemoveAllRows();
    for (const MacroListRow& row : rows) m_list.AppendRow(ROW_PLAIN, Wide(row.name), row.identifier);
}

void CDlgMacro::OnOK() {
    const int row = m_list.Selection();
    chosenIndex = row;
    chosenIdentifier = row >= 0 ? m_list.ItemWord(row) : 0;
    EndDialog(IDOK);
}

void CDlgMacro::Draw(HDC dc) const {
    PaintDialogFace(m_hWnd, dc, m_skins, kSkinFaceText, [&](HDC target) {
        const std::wstring title = Wide(str_macro_list);
        RECT titleRect = kTitleRect;
        DrawTextW(target, title.c_str(), static_cast<int>(title.size()), &titleRect,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    });
}

bool CDlgMacro::PreTranslateMessage(MSG& message) {
    const auto entries = [this] {
        return std::vector<FocusEntry>{{m_list.Hwnd(), ControlKind::List},
                                       {m_ok.Hwnd(), ControlKind::PushButton},
                                       {m_close.Hwnd(), ControlKind::PushButton}};
    };
    if (HandleKeyboard(message, entries, {})) return true;
    return CDialog::PreTranslateMessage(message);
}

LRESULT CDlgMacro::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintWindow(m_hWnd, [this](HDC dc) { Draw(dc); });
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        if (from && HIWORD(wParam) == BN_CLICKED) {
            if (from == m_ok.Hwnd()) {
                OnOK();
                return 0;
            }
            if (from == m_close.Hwnd()) {
                EndDialog(IDCANCEL);
                return 0;
            }
        }
        break;
    }
    case WM_CLOSE: EndDialog(IDCANCEL); return 0;
    case WM_LBUTTONDOWN: {
        // The whole surface is the title bar.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(m_hWnd, &at);
        PostMessageW(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
        return 0;
    }
    case kWmRefreshMacros: FillList(); return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
