#include "macros/win/CDlgMacro.h"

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

constexpr short kRowHeight = 16;
constexpr COLORREF kListBackground = 0x010101;
constexpr COLORREF kRowText = 0x41372E;
constexpr COLORREF kSelectedRow = 0x111111;

}  // namespace

CDlgMacro::CDlgMacro(IRegistry& registry, HWND parent)
    : CSkinnedDialog(IDD_MACRO_MANAGER_TEMPLATE, parent, str_macro_list, kDefaultSize, kSkinFaceText, true),
      m_registry(registry) {}

CDlgMacro::~CDlgMacro() { DestroyWindow(); }

BOOL CDlgMacro::OnInitDialog() {
    SetWindowTextW(m_hWnd, kMacroManagerTitle);
    UseSkin(IDB_MACRO_MANAGER_NORMAL, IDB_MACRO_MANAGER_OVER, IDB_MACRO_MANAGER_PRESSED);
    CreateCaptionButton(m_ok, kOkRect, str_ok);
    CreateCloseButton(m_close, kCloseRect);

    m_list.Create(kListBoxExStyle, kListRect, m_hWnd, kMacroManagerListId);
    m_list.SetRowHeight(kRowHeight);
    m_list.SetBackground(kListBackground);
    m_list.SetColors(kRowText, kSkinAccent, kSelectedRow);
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

void CDlgMacro::PaintTexts(HDC target) const {
    const std::wstring title = Wide(str_macro_list);
    RECT titleRect = kTitleRect;
    DrawTextW(target, title.c_str(), static_cast<int>(title.size()), &titleRect,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

std::vector<ClickHandler> CDlgMacro::Clicks() {
    return {{m_ok.Hwnd(), [this] { OnOK(); }}, {m_close.Hwnd(), [this] { EndDialog(IDCANCEL); }}};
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
    case WM_CLOSE: EndDialog(IDCANCEL); return 0;
    case kWmRefreshMacros: FillList(); return 0;
    }
    return CSkinnedDialog::WindowProc(message, wParam, lParam);
}
