// CListBoxEx: the owner-drawn list of the macro lists and the event list.
// Each row has a text and a 32-bit item word whose top byte, the row kind,
// picks an icon from skins\Macro_editor\ (macros/MacroListRows.h). Owners
// set the row height, the colours, the background and whether a double
// click renames a row in place. Selection changes and finished renames reach
// the parent as kWmListSelect and kWmListTextEdited (wParam: the list's
// control id, lParam: the row).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/ScopedHandles.h"
#include "ui/Gdiplus.h"
#include "ui/Window.h"

constexpr UINT kWmListSelect = 1125;  // WM_LIST_SELECT (0x465)
constexpr UINT kWmListTextEdited = 1136;  // WM_LIST_TEXT_EDITED (0x470)

// The style every owner gives its list: child, visible, vertical scroll bar,
// notify, variable owner-drawn rows with strings, unsorted.
constexpr DWORD kListBoxExStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;
static_assert(kListBoxExStyle == 0x50200061);

// An in-place rename holds at most this many characters.
constexpr int kListEditLimit = 10;

class CListBoxEx : public CWindow {
public:
    CListBoxEx();
    ~CListBoxEx() override;

    // Creates the list box at `rect` of `parent` and gives it its defaults.
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);

    // Appends a row and selects it; with `startEditing` the rename opens on
    // it whether or not the list is editable. An open rename is dropped first.
    void AddRow(std::uint32_t kind, const std::wstring& text, std::uint32_t value, bool startEditing = false);
    // Appends a row and leaves the selection and the view as they are (a
    // list being filled).
    void AppendRow(std::uint32_t kind, const std::wstring& text, std::uint32_t value);
    // Inserts a row before `index` and selects it.
    void InsertRow(int index, std::uint32_t kind, const std::wstring& text, std::uint32_t value);
    // Replaces the row at `index` (text and item word) and selects it.
    void ReplaceRow(int index, std::uint32_t kind, const std::wstring& text, std::uint32_t value);
    // Removes every row (dropping an open rename).
    void RemoveAllRows();

    int RowCount() const;
    int Selection() const;  // -1: none
    // Selects the row (none for -1 or a row that does not exist); no kWmListSelect.
    void Select(int index);
    std::wstring RowText(int index) const;
    std::uint32_t ItemWord(int index) const;
    // Where a menu asked for from the keyboard opens (screen coordinates):
    // below the selected row when it is in view, else at the list's top left.
    POINT MenuPoint() const;

    // Owner settings, made after Create.
    void SetRowHeight(short height);
    void SetColors(COLORREF text, COLORREF selectedText, COLORREF selection);
    // The list keeps a brush of this colour for its background.
    void SetBackground(COLORREF color);
    bool editable = false;
    std::wstring accessibleName;  // what screen readers call the list
    std::wstring renameName;  // what screen readers call the rename field
    // Where skins\Macro_editor\ is looked for; the program file's folder by default.
    void SetProgramFolder(const std::wstring& folder) {
        m_programFolder = folder;
        m_icons.clear();
    }

    int HotRow() const { return m_hotRow; }
    int EditingRow() const { return m_editingRow; }
    HWND EditWindow() const { return m_edit.Hwnd(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool FillControlFacts(ControlFacts& facts) const override;

private:
    // The rename field over a row; it hands its keys and its focus loss to
    // the list.
    class CRowEdit : public CWindow {
    public:
        explicit CRowEdit(CListBoxEx& list) : m_list(list) {}
        bool PreTranslateMessage(MSG& message) override;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
        bool FillControlFacts(ControlFacts& facts) const override;

    private:
        CListBoxEx& m_list;
    };

    void DrawRow(const DRAWITEMSTRUCT& item) const;
    // The decoded row icon from skins\Macro_editor\, null when it cannot be
    // read; each file is decoded once while the list keeps its rows.
    Gdiplus::Bitmap* RowIcon(std::u16string_view file) const;
    void TrackPointer(LPARAM point);
    int RowAt(LPARAM point) const;
    void InvalidateRow(int index) const;
    // Inserts the row at `index` (-1: at the end); its position, or -1 when the list is full.
    int SetRow(int index, std::uint32_t kind, const std::wstring& text, std::uint32_t value);
    void RenameRowUnderPointer();
    void OpenEdit(int index);
    void CommitEdit();
    void CancelEdit();
    void DropEdit();

    CScopedFont m_font;
    int m_hotRow = -1;
    int m_editingRow = -1;
    CRowEdit m_edit;
    std::wstring m_programFolder;
    bool m_pointerTracked = false;
    short m_rowHeight = 20;
    COLORREF m_selectedTextColor = 0;
    COLORREF m_textColor = 0;
    COLORREF m_selectionColor = 0;
    int m_iconWidth = 16, m_iconHeight = 16;
    CScopedBrush m_background;
    CScopedBrush m_selectionBrush;
    // Decoding a PNG for every row at every paint cost more than the whole
    // rest of the paint; a file that could not be read stays null until the
    // list is emptied.
    mutable std::map<std::u16string, std::unique_ptr<Gdiplus::Bitmap>, std::less<>> m_icons;
};
