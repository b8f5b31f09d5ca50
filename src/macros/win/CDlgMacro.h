// CDlgMacro: the macro manager, a small modal dialog in which the user picks
// one stored macro to bind to a mouse button. The caller sets the row to
// preselect (one-based, 0 for none) before the run; after IDOK it reads the
// chosen row and identifier. The dialog only reads the macro store.
#pragma once

#include <cstdint>

#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CSkinnedDialog.h"
#include "controls/win/KeyboardFocus.h"
#include "macros/win/CListBoxEx.h"
#include "platform/Registry.h"

constexpr UINT IDD_MACRO_MANAGER_TEMPLATE = 162;
constexpr UINT IDB_MACRO_MANAGER_NORMAL = 165;  // 242 x 257, the painted background
constexpr UINT IDB_MACRO_MANAGER_OVER = 163;
constexpr UINT IDB_MACRO_MANAGER_PRESSED = 164;

// Re-reads the macro list (wParam and lParam unused).
constexpr UINT kWmRefreshMacros = 1158;  // WM_REFRESH_MACROS
constexpr UINT kMacroManagerListId = 10001;

// The window text by which the main window finds the open manager.
inline constexpr wchar_t kMacroManagerTitle[] = L"VeldaQ7TMacro";

class CDlgMacro : public CSkinnedDialog {
public:
    explicit CDlgMacro(IRegistry& registry, HWND parent = nullptr);
    ~CDlgMacro() override;

    // Set by the caller before the run: the one-based row to preselect, 0 for none.
    int initialPosition = 0;
    // Set by OK: the selected row and its macro identifier; with no row
    // selected the identifier is 0 and the row -1, so the caller loads nothing.
    std::uint32_t chosenIdentifier = 0;
    int chosenIndex = -1;

    CListBoxEx& List() { return m_list; }
    CGDIBitmapBtn& OkButton() { return m_ok; }
    CGDIBitmapBtn& CloseButton() { return m_close; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG& message) override;
    // The title over the list.
    void PaintTexts(HDC dc) const override;
    std::vector<ClickHandler> Clicks() override;

private:
    void FillList();

    IRegistry& m_registry;
    CGDIBitmapBtn m_ok, m_close;
    CListBoxEx m_list;
};
