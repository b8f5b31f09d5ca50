#include "macros/win/CListBoxEx.h"

#include <windowsx.h>

#include <cstring>

#include "macros/MacroListRows.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

namespace {

// The list whose rename field is open; there is one at a time.
CListBoxEx* g_editOwner = nullptr;

constexpr UINT kRowTextFormat = DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER | DT_NOCLIP | DT_END_ELLIPSIS;
static_assert(kRowTextFormat == 0x8134);
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
static_assert(kEditStyle == 0x50800080);
constexpr int kEditTextMax = 2048;

// A copy of the image in memory: a bitmap read from a file keeps the file
// open for as long as it lives, and a kept icon must not hold the skins folder.
std::unique_ptr<Gdiplus::Bitmap> MemoryCopy(const std::unique_ptr<Gdiplus::Bitmap>& image) {
    if (!image) return nullptr;
    const Gdiplus::Rect all(0, 0, INT(image->GetWidth()), INT(image->GetHeight()));
    auto copy = std::make_unique<Gdiplus::Bitmap>(all.Width, all.Height, PixelFormat32bppARGB);
    Gdiplus::BitmapData from{}, to{};
    if (copy->GetLastStatus() != Gdiplus::Ok ||
        image->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &from) != Gdiplus::Ok)
        return nullptr;
    if (copy->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &to) == Gdiplus::Ok) {
        for (INT y = 0; y < all.Height; ++y)
            std::memcpy(static_cast<BYTE*>(to.Scan0) + y * to.Stride,
                        static_cast<const BYTE*>(from.Scan0) + y * from.Stride, std::size_t(all.Width) * 4);
        copy->UnlockBits(&to);
    } else {
        copy.reset();
    }
    image->UnlockBits(&from);
    return copy;
}

}  // namespace

CListBoxEx::CListBoxEx() : m_edit(*this), m_programFolder(ModuleFolder()) {}

CListBoxEx::~CListBoxEx() {
    // The rename field must not commit into a list that is going away.
    DropEdit();
    DestroyWindow();
}

bool CListBoxEx::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
    if (!CreateControl(L"LISTBOX", L"", style, rect, parent, id)) return false;
    m_rowHeight = 20;
    SetColors(GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT));
    m_iconWidth = m_iconHeight = kDefaultRowIconSize;
    m_pointerTracked = false;
    if (!m_font) m_font.Reset(CreateSkinFont(14, FW_NORMAL));
    if (!m_background) m_background.Reset(CreateSolidBrush(GetSysColor(COLOR_WINDOW)));
    SendMessageW(m_hWnd, WM_SETFONT, WPARAM(m_font.Get()), FALSE);
    return true;
}

void CListBoxEx::SetRowHeight(short height) {
    m_rowHeight = height;
    for (int i = 0, n = RowCount(); i < n; ++i) SendMessageW(m_hWnd, LB_SETITEMHEIGHT, i, height);
    Invalidate();
}

void CListBoxEx::SetColors(COLORREF text, COLORREF selectedText, COLORREF selection) {
    m_textColor = text;
    m_selectedTextColor = selectedText;
    m_selectionColor = selection;
    m_selectionBrush.Reset(CreateSolidBrush(selection));
    Invalidate();
}

void CListBoxEx::SetBackground(COLORREF color) {
    m_background.Reset(CreateSolidBrush(color));
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

int CListBoxEx::RowCount() const { return m_hWnd ? static_cast<int>(SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)) : 0; }

int CListBoxEx::Selection() const { return m_hWnd ? static_cast<int>(SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0)) : -1; }

void CListBoxEx::Select(int index) {
    if (m_hWnd) SendMessageW(m_hWnd, LB_SETCURSEL, index, 0);
}

POINT CListBoxEx::MenuPoint() const {
    RECT client{}, row{};
    GetClientRect(m_hWnd, &client);
    POINT at{client.left, client.top};
    const int selected = Selection();
    if (selected >= 0 && SendMessageW(m_hWnd, LB_GETITEMRECT, WPARAM(selected), LPARAM(&row)) != LB_ERR &&
        row.bottom > client.top && row.bottom <= client.bottom)
        at = {row.left + 8, row.bottom};
    ClientToScreen(m_hWnd, &at);
    return at;
}

std::wstring CListBoxEx::RowText(int index) const {
    if (!m_hWnd) return {};
    LRESULT length = SendMessageW(m_hWnd, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT got = SendMessageW(m_hWnd, LB_GETTEXT, index, LPARAM(text.data()));
    text.resize(got == LB_ERR ? 0 : static_cast<std::size_t>(got));
    return text;
}

std::uint32_t CListBoxEx::ItemWord(int index) const {
    return m_hWnd ? static_cast<std::uint32_t>(SendMessageW(m_hWnd, LB_GETITEMDATA, index, 0)) : 0;
}

int CListBoxEx::SetRow(int index, std::uint32_t kind, const std::wstring& text, std::uint32_t value) {
    const LRESULT at = SendMessageW(m_hWnd, LB_INSERTSTRING, index, LPARAM(text.c_str()));
    if (at < 0) return -1;
    SendMessageW(m_hWnd, LB_SETITEMDATA, at, LPARAM(RowItemWord(kind, value)));
    return static_cast<int>(at);
}

void CListBoxEx::AddRow(std::uint32_t kind, const std::wstring& text, std::uint32_t value, bool startEditing) {
    if (!m_hWnd) return;
    DropEdit();
    // A full list selects nothing: the failed index is -1 to the list box.
    const int at = SetRow(RowCount(), kind, text, value);
    Select(at);
    if (at >= 0 && startEditing) OpenEdit(at);
}

void CListBoxEx::AppendRow(std::uint32_t kind, const std::wstring& text, std::uint32_t value) {
    if (m_hWnd) SetRow(RowCount(), kind, text, value);
}

void CListBoxEx::InsertRow(int index, std::uint32_t kind, const std::wstring& text, std::uint32_t value) {
    if (m_hWnd) Select(SetRow(index, kind, text, value));
}

void CListBoxEx::ReplaceRow(int index, std::uint32_t kind, const std::wstring& text, std::uint32_t value) {
    if (!m_hWnd) return;
    if (SendMessageW(m_hWnd, LB_DELETESTRING, index, 0) != LB_ERR) SetRow(index, kind, text, value);
    Select(index);
}

void CListBoxEx::RemoveAllRows() {
    if (!m_hWnd) return;
    DropEdit();
    SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0);
    m_hotRow = -1;
    // A list filled anew reads its icons anew, so a skin changed meanwhile shows.
    m_icons.clear();
}

int CListBoxEx::RowAt(LPARAM point) const {
    const POINT p{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    RECT client{};
    GetClientRect(m_hWnd, &client);
    if (!PtInRect(&client, p)) return -1;
    const int count = RowCount();
    for (int i = static_cast<int>(SendMessageW(m_hWnd, LB_GETTOPINDEX, 0, 0)); i >= 0 && i < count; ++i) {
        RECT row{};
        if (SendMessageW(m_hWnd, LB_GETITEMRECT, i, LPARAM(&row)) == LB_ERR || row.top >= client.bottom) break;
        if (PtInRect(&row, p)) return i;
    }
    return -1;
}

void CListBoxEx::InvalidateRow(int index) const {
    RECT row{};
    if (index >= 0 && SendMessageW(m_hWnd, LB_GETITEMRECT, index, LPARAM(&row)) != LB_ERR)
        InvalidateRect(m_hWnd, &row, TRUE);
}

void CListBoxEx::TrackPointer(LPARAM point) {
    if (!m_pointerTracked) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
        m_pointerTracked = TrackMouseEvent(&track) != FALSE;
    }
    if (m_edit.Hwnd()) return;
    const int row = RowAt(point);
    if (row == m_hotRow) return;
    InvalidateRow(m_hotRow);
    m_hotRow = row;
    InvalidateRow(m_hotRow);
}

void CListBoxEx::DrawRow(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // Every row is filled before its text goes on: selected rows with the
    // selection colour, the others with the background, so a row drawn again
    // after its text changed never shows the old text beneath.
    FillRect(dc, &rect, selected ? m_selectionBrush.Get() : m_background.Get());
    COLORREF text = selected ? m_selectedTextColor : m_textColor;
    if (item.itemState & ODS_DISABLED) text = GetSysColor(COLOR_BTNSHADOW);

    if (item.itemID == UINT(-1)) return;  // an empty list taking the focus

    const int index = static_cast<int>(item.itemID);
    const std::uint32_t kind = RowKind(ItemWord(index));
    const std::u16string_view file = RowIconFile(kind, selected);
    if (!file.empty()) {
        if (Gdiplus::Bitmap* icon = RowIcon(file)) {
            Gdiplus::Graphics graphics(dc);
            const RECT dest{rect.left + kRowIconLeft, rect.top + kRowIconTop, rect.left + kRowIconLeft + m_iconWidth,
                            rect.top + kRowIconTop + m_iconHeight};
            const RECT source{0, 0, static_cast<LONG>(icon->GetWidth()), static_cast<LONG>(icon->GetHeight())};
            DrawImageExact(graphics, *icon, dest, source);
        }
    }

    const std::wstring label = RowText(index);
    RECT textRect{rect.left + RowTextOffset(kind, m_iconWidth), rect.top, rect.right, rect.bottom};
    const CSelection font(dc, m_font.Get());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, text);
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &textRect, kRowTextFormat);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

Gdiplus::Bitmap* CListBoxEx::RowIcon(std::u16string_view file) const {
    auto found = m_icons.find(file);
    if (found == m_icons.end()) {
        const std::u16string folder(m_programFolder.begin(), m_programFolder.end());
        found = m_icons.emplace(std::u16string(file), MemoryCopy(LoadImageFile(Wide(RowIconPath(folder, file))))).first;
    }
    return found->second.get();
}

void CListBoxEx::OpenEdit(int index) {
    if (g_editOwner && g_editOwner != this) g_editOwner->CommitEdit();
    InvalidateRow(index);
    const std::wstring text = RowText(index);
    m_editingRow = index;
    RECT row{};
    SendMessageW(m_hWnd, LB_GETITEMRECT, index, LPARAM(&row));
    if (!m_edit.CreateControl(L"EDIT", text.c_str(), kEditStyle, row, m_hWnd, 0)) {
        m_editingRow = -1;
        return;
    }
    g_editOwner = this;
    SendMessageW(m_edit.Hwnd(), WM_SETFONT, WPARAM(m_font.Get()), FALSE);
    SendMessageW(m_edit.Hwnd(), EM_SETLIMITTEXT, kListEditLimit, 0);
    SendMessageW(m_edit.Hwnd(), EM_SETSEL, 0, -1);
    SetFocus(m_edit.Hwnd());
}

void CListBoxEx::RenameRowUnderPointer() {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(m_hWnd, &p);
    const int row = RowAt(MAKELPARAM(p.x, p.y));
    if (editable && !m_edit.Hwnd() && row >= 0 && GetParent(m_hWnd)) OpenEdit(row);
}

void CListBoxEx::DropEdit() {
    m_editingRow = -1;
    if (g_editOwner == this) g_editOwner = nullptr;
    if (!m_edit.Hwnd()) return;
    // Keep the keyboard in the list when the field that had it goes.
    if (GetFocus() == m_edit.Hwnd()) SetFocus(m_hWnd);
    m_edit.DestroyWindow();
}

void CListBoxEx::CommitEdit() {
    if (!m_edit.Hwnd() || m_editingRow < 0) return;
    const int row = m_editingRow;
    wchar_t typed[kEditTextMax] = {};
    GetWindowTextW(m_edit.Hwnd(), typed, kEditTextMax);
    const std::uint32_t word = ItemWord(row);
    if (SendMessageW(m_hWnd, LB_DELETESTRING, row, 0) != LB_ERR) {
        SendMessageW(m_hWnd, LB_INSERTSTRING, row, LPARAM(typed));
        SendMessageW(m_hWnd, LB_SETITEMDATA, row, LPARAM(word));
    }
    SendMessageW(m_hWnd, LB_SETCURSEL, row, 0);
    // The field's focus loss while it goes must not commit a second time:
    // the editing row is already cleared.
    DropEdit();
    InvalidateRect(m_hWnd, nullptr, TRUE);
    PostMessageW(GetParent(m_hWnd), kWmListTextEdited, GetDlgCtrlID(m_hWnd), row);
}

void CListBoxEx::CancelEdit() {
    if (m_editingRow >= 0) SendMessageW(m_hWnd, LB_SETCURSEL, m_editingRow, 0);
    DropEdit();
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CListBoxEx::CRowEdit::PreTranslateMessage(MSG& message) {
    // Enter and Escape belong to the field: no dialog around it may turn
    // them into OK or Cancel, or drop them.
    if (message.hwnd == m_hWnd && (message.message == WM_KEYDOWN || message.message == WM_KEYUP) &&
        (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) {
        DispatchMessageW(&message);
        return true;
    }
    return false;
}

bool CListBoxEx::CRowEdit::FillControlFacts(ControlFacts& facts) const {
    facts.kind = ControlKind::Edit;
    facts.name = FromWide(m_list.renameName);
    facts.value = WindowText(m_hWnd);
    return true;
}

bool CListBoxEx::CRowEdit::OnReflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_CTLCOLOREDIT) return false;
    // The row being renamed keeps the look of a selected row.
    auto dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, m_list.m_selectedTextColor);
    SetBkColor(dc, m_list.m_selectionColor);
    result = LRESULT(m_list.m_selectionBrush.Get());
    return true;
}

LRESULT CListBoxEx::CRowEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool ours = m_list.m_edit.Hwnd() == m_hWnd && m_list.m_editingRow >= 0;
    switch (message) {
    case WM_KEYUP:
        if (wParam == VK_RETURN && ours) {
            m_list.CommitEdit();
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            m_list.CancelEdit();
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        if (ours) {
            m_list.CommitEdit();
            return 0;
        }
        break;
    case WM_GETDLGCODE: return DefaultProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    }
    return DefaultProc(message, wParam, lParam);
}

LRESULT CListBoxEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE: TrackPointer(lParam); break;
    case WM_MOUSELEAVE: m_pointerTracked = false; break;
    case WM_ENABLE: InvalidateRect(m_hWnd, nullptr, TRUE); break;
    case WM_DESTROY: DropEdit(); break;
    }
    return DefaultProc(message, wParam, lParam);
}

bool CListBoxEx::FillControlFacts(ControlFacts& facts) const {
    facts.kind = ControlKind::List;
    facts.name = FromWide(accessibleName);
    return true;
}

bool CListBoxEx::OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_DRAWITEM:
        DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(m_rowHeight);
        result = TRUE;
        return true;
    case WM_CTLCOLORLISTBOX:
        result = LRESULT(IsWindowEnabled(m_hWnd) ? m_background.Get() : GetSysColorBrush(COLOR_INACTIVEBORDER));
        return true;
    case WM_COMMAND:
        if (HIWORD(wParam) == LBN_SELCHANGE) {
            // The row now selected: after a click that is the row under the
            // pointer, after an arrow key it is where the keyboard went.
            PostMessageW(GetParent(m_hWnd), kWmListSelect, GetDlgCtrlID(m_hWnd), Selection());
            result = 0;
            return true;
        }
        if (HIWORD(wParam) == LBN_DBLCLK) {
            RenameRowUnderPointer();
            result = 0;
            return true;
        }
        return false;
    }
    return false;
}
