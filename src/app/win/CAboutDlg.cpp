#include "app/win/CAboutDlg.h"

#include <cstring>

#include "app/SupportInfo.h"
#include "controls/SkinColours.h"
#include "controls/win/CInfoDlg.h"
#include "controls/win/KeyboardFocus.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"

namespace {

constexpr int kWidth = 330, kHeight = 160;
constexpr int kLineHeight = 16;
constexpr RECT kLinesRect{90, 32, 320, 32 + 5 * kLineHeight};

void DrawLine(HDC dc, const std::u16string& text, RECT rect) {
    const std::wstring wide = Wide(text);
    DrawTextW(dc, wide.c_str(), int(wide.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
}

}  // namespace

CAboutDlg::CAboutDlg(const Facts& facts, HWND parent)
    : CSkinnedDialog(IDD_INFO_DIALOG, parent, str_about, {kWidth, kHeight}, kSkinText, false), m_facts(facts) {}

CAboutDlg::~CAboutDlg() { DestroyWindow(); }

BOOL CAboutDlg::OnInitDialog() {
    SetWindowTextW(m_hWnd, Wide(str_about).c_str());
    UseSkin(IDB_INFO_OK_NORMAL, IDB_INFO_OK_OVER, IDB_INFO_OK_PRESSED);
    CreateCloseButton(m_close, RECT{300, 0, 329, 29});
    CreateCaptionButton(m_ok, RECT{240, 127, 306, 159}, str_ok);
    // Text links on the face, left of OK: the support text above the backup's two.
    const auto link = [this](CGDIBitmapBtn& button, const RECT& rect, const std::u16string& text) {
        button.Create(rect, m_hWnd);
        m_skins.Dress(button, rect);
        button.textNormal = kSkinText;
        button.textOver = button.textPressed = kSkinTextLit;
        button.SetText(Wide(text));
    };
    link(m_copy, RECT{12, 116, 230, 136}, str_copy_support);
    link(m_backUp, RECT{12, 138, 110, 158}, str_back_up);
    link(m_restore, RECT{116, 138, 230, 158}, str_restore);
    m_text.Create(m_hWnd, kLinesRect, Lines());
    SetFocus(m_hWnd);
    return FALSE;
}

std::u16string CAboutDlg::Lines() const {
    std::u16string text = str_program_title + u" \u2013 " + FormatMessageTemplate(str_about_version, ProductVersion());
    for (const std::u16string& line : {FormatMessageTemplate(str_about_program_folder, m_facts.programFolder),
                                       FormatMessageTemplate(str_about_profile_folder, m_facts.profileFolder),
                                       m_facts.mouseConnected ? str_mouse_connected : str_mouse_not_connected})
        text.append(u"\n").append(line);
    if (m_copied) text.append(u"\n").append(str_support_copied);
    return text;
}

void CAboutDlg::PaintTexts(HDC dc) const {
    DrawLine(dc, str_about, RECT{10, 9, 200, 23});
    // Right of the face's information mark, as the information box's message.
    const std::u16string lines = Lines();
    int top = kLinesRect.top;
    for (std::size_t at = 0; at <= lines.size();) {
        const std::size_t end = std::min(lines.find(u'\n', at), lines.size());
        DrawLine(dc, lines.substr(at, end - at), RECT{kLinesRect.left, top, kLinesRect.right, top + kLineHeight});
        top += kLineHeight;
        at = end + 1;
    }
}

std::vector<ClickHandler> CAboutDlg::Clicks() {
    return {{m_close.Hwnd(), [this] { EndDialog(IDCANCEL); }},
            {m_ok.Hwnd(), [this] { EndDialog(IDOK); }},
            {m_copy.Hwnd(), [this] { CopySupportText(); }},
            {m_backUp.Hwnd(), [this] { EndDialog(kAboutBackUp); }},
            {m_restore.Hwnd(), [this] { EndDialog(kAboutRestore); }}};
}

bool CAboutDlg::PreTranslateMessage(MSG& message) {
    const auto entries = [this] {
        return std::vector<FocusEntry>{{m_copy.Hwnd(), ControlKind::PushButton},
                                       {m_backUp.Hwnd(), ControlKind::PushButton},
                                       {m_restore.Hwnd(), ControlKind::PushButton},
                                       {m_ok.Hwnd(), ControlKind::PushButton},
                                       {m_close.Hwnd(), ControlKind::PushButton}};
    };
    if (HandleKeyboard(message, entries, {})) return true;
    return CDialog::PreTranslateMessage(message);
}

void CAboutDlg::CopySupportText() {
    const std::wstring text = Wide(m_facts.supportText);
    if (!OpenClipboard(m_hWnd)) return;
    EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* at = GlobalLock(memory)) {
            std::memcpy(at, text.c_str(), bytes);
            GlobalUnlock(memory);
            // Given to the clipboard, which frees it; freed here only when refused.
            if (SetClipboardData(CF_UNICODETEXT, memory)) {
                m_copied = true;
            } else {
                GlobalFree(memory);
            }
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    SetWindowTextW(m_text.Hwnd(), Wide(Lines()).c_str());
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

std::u16string WindowsVersionText() {
    // GetVersionEx answers what the manifest claims; ntdll tells the truth.
    using GetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto getVersion =
        ntdll ? reinterpret_cast<GetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
              : nullptr;
    if (!getVersion || getVersion(&info) != 0) return u"unknown";
    std::string text = std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + "." +
                       std::to_string(info.dwBuildNumber);
    return std::u16string(text.begin(), text.end());
}
