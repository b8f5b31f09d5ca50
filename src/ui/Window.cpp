#include "ui/Window.h"

#include <mutex>
#include <unordered_map>

#include "ui/Accessible.h"
#include "ui/Menu.h"

namespace {

const wchar_t kClassName[] = L"Q7TWindow";

// Which object each bound window belongs to. Kept in the process, not as a
// window property: it is looked up for every message, and under Wine every
// property read is a round trip to the server.
struct WindowObjects {
    std::mutex lock;
    std::unordered_map<HWND, CWindow*> objects;

    CWindow* Find(HWND hwnd) {
        std::lock_guard<std::mutex> hold(lock);
        auto found = objects.find(hwnd);
        return found == objects.end() ? nullptr : found->second;
    }
    void Set(HWND hwnd, CWindow* object) {
        std::lock_guard<std::mutex> hold(lock);
        objects[hwnd] = object;
    }
    void Remove(HWND hwnd) {
        std::lock_guard<std::mutex> hold(lock);
        objects.erase(hwnd);
    }
};

// Never destroyed: windows may still end while static objects are torn down.
WindowObjects& Objects() {
    static WindowObjects* objects = new WindowObjects;
    return *objects;
}

// Our own class routes WM_NCCREATE's creation parameter to the object.
LRESULT CALLBACK StartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

bool RegisterOwnClass() {
    static bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = StartProc;
        wc.hInstance = ModuleInstance();
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

}  // namespace

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

std::u16string WindowText(HWND hwnd) {
    const int length = hwnd ? GetWindowTextLengthW(hwnd) : 0;
    if (length <= 0) return {};
    std::u16string text(std::size_t(length) + 1, u'\0');
    const int copied = GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(copied > 0 ? std::size_t(copied) : 0);
    return text;
}

std::wstring ModuleFolder() {
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    std::size_t cut = folder.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : folder.substr(0, cut + 1);
}

namespace {

LRESULT CALLBACK StartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        if (auto* object = static_cast<CWindow*>(create->lpCreateParams)) {
            // Bind through the public subclass path: it records DefWindowProcW
            // as the previous procedure because StartProc forwards to it.
            object->Subclass(hwnd);
            return SendMessageW(hwnd, message, wParam, lParam);
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

CWindow::~CWindow() {
    DestroyWindow();
    // A window that outlives its object (another thread's, which this thread
    // cannot destroy) must not lead its messages to the object.
    if (m_hWnd) Objects().Remove(m_hWnd);
}

CWindow* CWindow::FromHandle(HWND hwnd) { return hwnd ? Objects().Find(hwnd) : nullptr; }

bool CWindow::CreateEx(DWORD exStyle, const wchar_t* title, DWORD style, const RECT& rect, HWND parent, UINT id) {
    if (m_hWnd || !RegisterOwnClass()) return false;
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    HWND hwnd = CreateWindowExW(exStyle, kClassName, title ? title : L"", style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent, menu, ModuleInstance(), this);
    return hwnd != nullptr && m_hWnd == hwnd;
}

bool CWindow::CreateControl(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, HWND parent,
                            UINT id, DWORD exStyle) {
    if (m_hWnd) return false;
    HWND hwnd = CreateWindowExW(exStyle, className, title ? title : L"", style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ModuleInstance(), nullptr);
    if (!hwnd) return false;
    if (!Subclass(hwnd)) {
        ::DestroyWindow(hwnd);
        return false;
    }
    return true;
}

bool CWindow::Subclass(HWND hwnd) {
    if (m_hWnd || !hwnd || FromHandle(hwnd)) return false;
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    if (previous == StartProc) previous = DefWindowProcW;
    Bind(hwnd, previous);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindow::StaticProc));
    return true;
}

void CWindow::Bind(HWND hwnd, WNDPROC previous) {
    m_hWnd = hwnd;
    m_previousProc = previous;
    Objects().Set(hwnd, this);
}

void CWindow::DestroyWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

// A window that is not on screen is painted whole when it is shown: asking
// now would only cost a round trip to the system (the controls are set up,
// text and looks, before their window is first shown).
void CWindow::Invalidate() const {
    if (m_hWnd && IsWindowVisible(m_hWnd)) InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CWindow::ModifyStyle(DWORD remove, DWORD add) const {
    if (!m_hWnd) return;
    LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    LONG_PTR changed = (style & ~LONG_PTR(remove)) | LONG_PTR(add);
    if (changed == style) return;
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, changed);
    SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

UINT_PTR CWindow::SetTimer(UINT_PTR id, UINT milliseconds) const {
    return m_hWnd ? ::SetTimer(m_hWnd, id, milliseconds, nullptr) : 0;
}

void CWindow::KillTimer(UINT_PTR id) const {
    if (m_hWnd) ::KillTimer(m_hWnd, id);
}

LRESULT CWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return DefaultProc(message, wParam, lParam); }

LRESULT CWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = m_previousProc ? m_previousProc : DefWindowProcW;
    return CallWindowProcW(previous, m_hWnd, message, wParam, lParam);
}

bool CWindow::OnReflected(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool CWindow::PreTranslateMessage(MSG&) { return false; }

bool CWindow::FillControlFacts(ControlFacts&) const { return false; }

// Screen readers hear only what is on screen; a window not shown is read
// afresh when it is, and asking the system costs a round trip under Wine.
void CWindow::AnnounceChange(DWORD event) const {
    if (m_hWnd && IsWindowVisible(m_hWnd)) NotifyWinEvent(event, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
}

std::optional<AccessibleFacts> CWindow::Accessible() const {
    ControlFacts control;
    if (!m_hWnd || !FillControlFacts(control)) return std::nullopt;
    control.disabled = !IsWindowEnabled(m_hWnd);
    control.focused = GetFocus() == m_hWnd;
    control.hidden = !IsWindowVisible(m_hWnd);
    return DescribeControl(control);
}

bool CWindow::Reflect(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND control = nullptr;
    switch (message) {
    case WM_COMMAND: control = reinterpret_cast<HWND>(lParam); break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: control = reinterpret_cast<HWND>(lParam); break;
    case WM_DRAWITEM: {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (draw->CtlType == ODT_MENU) {
            CMenu* menu = CMenu::FromHandle(reinterpret_cast<HMENU>(draw->hwndItem));
            if (!menu) return false;
            menu->DrawItem(draw);
            result = TRUE;
            return true;
        }
        control = draw->hwndItem;
        break;
    }
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // An owner-drawn list names itself only by its control id.
        if (measure->CtlType == ODT_LISTBOX) {
            control = GetDlgItem(parent, static_cast<int>(measure->CtlID));
            break;
        }
        if (measure->CtlType != ODT_MENU) return false;
        CMenu* menu = CMenu::Tracking();
        if (!menu) return false;
        menu->MeasureItem(measure);
        result = TRUE;
        return true;
    }
    default: return false;
    }
    CWindow* object = FromHandle(control);
    return object && object->OnReflected(message, wParam, lParam, result);
}

LRESULT CALLBACK CWindow::StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWindow* object = FromHandle(hwnd);
    if (!object) return DefWindowProcW(hwnd, message, wParam, lParam);

    LRESULT result = 0;
    if (Reflect(hwnd, message, wParam, lParam, result)) return result;

    if (message == WM_NCDESTROY) {
        LRESULT done = object->WindowProc(message, wParam, lParam);
        // Unbind after the class's own clean-up has run.
        Objects().Remove(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(object->m_previousProc));
        object->m_hWnd = nullptr;
        object->m_previousProc = nullptr;
        object->OnFinalMessage();
        return done;
    }
    // Screen readers ask for the client object; the others (the window's
    // frame, its caret) stay the system's, but for a dialog's frame, whose
    // name is heard as it opens. The identifier is compared as the DWORD it
    // is: 64-bit Windows may sign-extend it in lParam.
    if (message == WM_GETOBJECT) {
        const DWORD id = static_cast<DWORD>(lParam);
        if (id == static_cast<DWORD>(OBJID_CLIENT) || id == static_cast<DWORD>(OBJID_WINDOW)) {
            const bool frame = id == static_cast<DWORD>(OBJID_WINDOW);
            const std::optional<AccessibleFacts> facts = object->Accessible();
            if (facts && (!frame || facts->role == accessible_role::kDialog))
                if (LRESULT answer = AnswerAccessibleObject(hwnd, wParam, frame)) return answer;
        }
    }
    return object->WindowProc(message, wParam, lParam);
}
