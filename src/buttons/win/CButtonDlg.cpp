#include "buttons/win/CButtonDlg.h"

#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>

#include "buttons/win/CComboDlg.h"
#include "controls/SkinColours.h"
#include "controls/win/CInfoDlg.h"
#include "controls/win/ClickTable.h"
#include "localization/TextTable.h"
#include "macros/MacroStore.h"
#include "macros/win/CDlgMacro.h"
#include "platform/win/ScopedHandles.h"
#include "platform/win/WideText.h"
#include "ui/FileDialog.h"

namespace {

constexpr RECT kLabelRects[kButtonCount] = {
    {132, 57, 263, 82},   {132, 87, 263, 112},  {132, 115, 263, 141}, {132, 156, 263, 182},
    {132, 185, 263, 211}, {132, 230, 263, 256}, {132, 260, 263, 286},
};
constexpr RECT kHotspotRects[kButtonCount] = {
    {479, 66, 506, 92},   {563, 66, 589, 92}, {522, 86, 548, 112},  {447, 127, 473, 152},
    {453, 177, 479, 202}, {523, 57, 549, 81}, {523, 117, 548, 142},
};

// The menu's look: item height 26 (the skin's images) and the images of its entries.
constexpr int kMenuItemHeight = 26;
const wchar_t* const kMenuImages[8] = {L"MenuNor.BMP",         L"MenuOver.BMP",       L"MenuDown.BMP",
                                       L"MenuNor.BMP",         L"MenuNorHaveSub.BMP", L"MenuOverHaveSub.BMP",
                                       L"MenuDownHaveSub.BMP", L"MenuNorHaveSub.BMP"};

// The open-file dialog of an advanced entry: default extension, file name
// pattern, filter and initial folder.
struct FileChoice {
    std::uint32_t item;
    const wchar_t* extension;
    const wchar_t* pattern;
    const wchar_t* filter;  // pairs of NUL-terminated strings, ended by an empty one
    const wchar_t* folder;
};
const FileChoice kFileChoices[] = {
    {kMenuSound, L".wav", L"*.wav", L"(*.wav)\0*.wav\0\0", L"c:\\Windows\\Media"},
    {kMenuProgram, L".*", L"*.*", L"(*.*)\0*.*\0\0", L"c:\\Program Files"},
    {kMenuFile, L".*", L"*.*", L"(*.*)\0*.*\0\0", L"D:\\"},
};

std::optional<std::u16string> OpenFile(const FileChoice& choice) {
    wchar_t file[MAX_PATH];
    wcsncpy(file, choice.pattern, MAX_PATH);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = choice.filter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = choice.folder;
    ofn.lpstrDefExt = choice.extension + 1;
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    if (!ShowOpenFileDialog(ofn)) return std::nullopt;
    return FromWide(file);
}

std::optional<std::u16string> BrowseFolder() {
    BROWSEINFOW info{};
    const CScopedTaskMemory<PIDLIST_ABSOLUTE> list(SHBrowseForFolderW(&info));
    if (!list) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    // A folder without a file-system path counts as no choice.
    if (!SHGetPathFromIDListW(list.Get(), path) || !path[0]) return std::nullopt;
    return FromWide(path);
}

}  // namespace

CButtonDlg::CButtonDlg(HWND parent, DeviceSettings& settings, IRegistry& registry,
                       std::function<ProfileEntry*()> profile)
    : CSkinPage(IDD_BUTTON_PAGE_TEMPLATE, IDB_BUTTON_PAGE_NORMAL, parent),
      m_registry(registry),
      m_settings(settings),
      m_page(settings, registry, *this, std::move(profile)) {}

BOOL CButtonDlg::OnInitDialog() {
    LoadButtonLooks(IDB_BUTTON_PAGE_OVER, IDB_BUTTON_PAGE_PRESSED);
    for (int i = 0; i < kButtonCount; ++i) {
        CreateSkinButton(m_labels[i], kLabelRects[i], false);
        m_labels[i].textNormal = kSkinText;
        m_labels[i].textOver = m_labels[i].textPressed = kSkinTextLit;
        CreateSkinButton(m_hotspots[i], kHotspotRects[i], true);
        m_hotspots[i].toggle = true;
        // The numbered circles on the mouse's picture are the buttons
        // themselves: heard like their labels, pressed like a click.
        m_hotspots[i].accessibleKind = ControlKind::PushButton;
    }
    RefreshLabels();

    // Without the menu library no function can be chosen; the page stays,
    // so that a click on a label can say why nothing opens.
    m_skinPop = FindSkinPop(true);
    return TRUE;
}

void CButtonDlg::RunHoverLight(bool on) {
    if (on == m_hoverAllowed || !m_hWnd) return;
    m_hoverAllowed = on;
    // Come to the front, the circle the pointer rests on lights without
    // waiting for the pointer to move.
    POINT cursor;
    if (on && GetCursorPos(&cursor) && ScreenToClient(m_hWnd, &cursor)) OnPointerMoved(cursor);
}

void CButtonDlg::RefreshLabels() {
    for (int i = 0; i < kButtonCount; ++i) ShowLabel(i, m_page.LabelText(i));
}

void CButtonDlg::AddFocusEntries(std::vector<FocusEntry>& entries, int) {
    // The numbered circles only light up with their labels: the labels are the controls.
    for (const CGDIBitmapBtn& label : m_labels) entries.push_back({label.Hwnd(), ControlKind::MenuLabel});
}

void CButtonDlg::ShowLabel(int button, const std::u16string& text) {
    CGDIBitmapBtn& label = m_labels[button];
    if (!label.Hwnd()) return;
    std::wstring wide = Wide(text);
    // Named before the caption changes: the change is announced with it.
    label.accessibleName = Wide(GroupedName(str_button_name + u' ' + char16_t(u'1' + button), text));
    m_hotspots[button].accessibleName = label.accessibleName;
    label.SetText(wide);
    label.SetTooltip(wide);
    InvalidateRect(label.Hwnd(), nullptr, FALSE);
}

void CButtonDlg::OnPointerMoved(POINT at) {
    // The pointer's own moves drive the light: the page's, and those its
    // labels and circles pass on (a label holds the pointer while it is
    // over it, so the move that leaves it comes here too). Nothing polls
    // while the pointer rests.
    ClientToScreen(m_hWnd, &at);
    for (int i = 0; i < kButtonCount; ++i) {
        CGDIBitmapBtn& hotspot = m_hotspots[i];
        RECT label;
        if (!m_labels[i].Hwnd() || !hotspot.Hwnd() || !GetWindowRect(m_labels[i].Hwnd(), &label)) continue;
        hotspot.SetCheck(HotspotLitAfterMove(PtInRect(&label, at) != FALSE, m_hoverAllowed, hotspot.GetCheck()));
    }
}

void CButtonDlg::CloseMenu() {
    if (m_skinPop.destroy) m_skinPop.destroy();
}

void CButtonDlg::OnButton(HWND button) {
    CloseMenu();
    std::vector<ClickHandler> handlers;
    for (int i = 0; i < kButtonCount; ++i) handlers.push_back({m_labels[i].Hwnd(), [this, i] { OpenMenu(i); }});
    DispatchClick(handlers, button);
}

void CButtonDlg::OpenMenu(int button) {
    if (!m_skinPop.create) return m_page.MenuUnavailable();
    const std::vector<MenuItemRecord>& items = m_page.OpenMenu(button);
    std::wstring images[8];
    for (int i = 0; i < 8; ++i) images[i] = SkinFilePath(L"Menu", kMenuImages[i]);
    m_skinPop.create(m_hWnd, kMenuItemHeight, 0, kSkinText, kSkinTextLit, kSkinAccent, images[0].c_str(),
                     images[1].c_str(), images[2].c_str(), images[3].c_str(), images[4].c_str(), images[5].c_str(),
                     images[6].c_str(), images[7].c_str(), items.data(), int(items.size()));
    HWND menu = FindWindowW(L"VeldaSkinPopMenu", L"SkinPopMenu");
    if (!menu) return;
    // Each entry's mark says whether its function works without the program.
    const std::vector<std::uint8_t> marks = MenuMarkList(m_page.Menu());
    const MenuMarks given{sizeof(MenuMarks),
                          std::uint32_t(marks.size()),
                          marks.data(),
                          {str_on_mouse.c_str(), str_needs_program.c_str()}};
    SendMessageW(menu, kWmMenuMarks, 0, reinterpret_cast<LPARAM>(&given));
    // The menu opens where the pointer is; opened from the keyboard, it goes
    // below its label instead (its submenus follow it), and starts on the
    // button's function, so that Enter keeps it and the arrows go from there.
    if (!FocusCuesShown()) return;
    RECT label{};
    if (GetWindowRect(m_labels[button].Hwnd(), &label))
        SetWindowPos(menu, nullptr, label.left, label.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(menu, kWmMenuStartAt, WPARAM(m_page.CurrentEntry()), 0);
}

void CButtonDlg::ShowInformation(const std::u16string& text) { ShowInfoMessage(text, 0, m_parent); }

std::optional<std::u16string> CButtonDlg::ChoosePath(std::uint32_t item) {
    if (item == kMenuFolder) return BrowseFolder();
    for (const FileChoice& choice : kFileChoices)
        if (choice.item == item) return OpenFile(choice);
    return std::nullopt;
}

std::optional<KeyCombination> CButtonDlg::RunCombinationDialog() {
    CComboDlg dialog(m_parent);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.Combination();
}

std::optional<IButtonPageView::MacroChoice> CButtonDlg::RunMacroManager(int initialPosition) {
    CDlgMacro dialog(m_registry, m_parent);
    dialog.initialPosition = initialPosition;
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return MacroChoice{dialog.chosenIdentifier, dialog.chosenIndex};
}

LRESULT CButtonDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kWmMenuChoice:
        CloseMenu();
        m_page.OnChoice(LOWORD(wParam), LOWORD(lParam));
        return 0;
    case WM_MOUSEMOVE: OnPointerMoved(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); break;
    case WM_LBUTTONDOWN: CloseMenu(); break;
    case WM_CLOSE:
        // A page never ends by itself; without its menu library it goes away.
        m_hoverAllowed = false;
        DestroyWindow();
        return 0;
    }
    return CSkinPage::WindowProc(message, wParam, lParam);
}
