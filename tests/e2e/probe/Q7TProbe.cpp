// Q7TProbe.exe: looks at the running program from outside, for the
// whole-program scenarios. Prints one JSON object or value on stdout.
//   window TITLE            the top-level window with that title
//   class NAME              the top-level window of that class (a menu is #32768)
//   message CLASS           the message-only window of that class (the launcher's)
//   windows                 every visible top-level window with a title
//   tips                    every visible tooltip window (the notification
//                           icons' tooltips and balloons) with what it says, one a line
//   mousespeed              the system pointer speed (SPI_GETMOUSESPEED)
//   mouse                   the two thresholds and the acceleration (SPI_GETMOUSE);
//                           an acceleration other than 0 is enhanced pointer precision
//   post TITLE MSG WP LP    posts a message to the window with that title
//   children TITLE          every visible child window of that window, one a line
//   accessible TITLE        what a screen reader hears of every visible child
//                           window of that window (its client object, asked
//                           from this process as a screen reader asks), one a line
//   self TITLE              what a screen reader hears of that window itself:
//                           the name of its frame object (heard as it opens)
//                           and the name and role of its client object
//   entries TITLE           the entries of that window's client object as a
//                           screen reader walks them (a menu's items): its
//                           role, the focused child and one line per child
//   focus                   prints "ready", then each focus event of any
//                           process (EVENT_OBJECT_FOCUS, asked from outside as a
//                           screen reader hears it), one a line, until ended
//   clipboard FILE          puts the UTF-8 text of FILE on the clipboard (CF_UNICODETEXT),
//                           as a user's copy in another program would
//   paste                   prints the clipboard's text (CF_UNICODETEXT) as UTF-8;
//                           exit 1 when it holds none
//   responsive TITLE UNTIL  asks the window with that title to answer (WM_NULL,
//                           waiting up to a second) again and again, prints
//                           "ready" once it starts and then, once a window titled
//                           UNTIL shows (or after 120 s), the longest answer in
//                           ms; exit 1 when one took a second or more
//   timers TITLE DLL        places DLL's TimerTapProc as a message hook on the
//                           window's thread, prints "ready" and stays until ended
//                           (the hook goes with it)
//   texts TITLE DLL         the same with DLL's TextTapProc (the texts the
//                           program draws and which of them are cut)
//   redraw TITLE            has that window and all its children paint again
// Exit status 0 when it found what it looked for, 1 otherwise, 2 for usage.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/win/ScopedHandles.h"

namespace {

std::string Utf8(const wchar_t* s) {
    int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::string Json(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

void PrintWindow(HWND w) {
    wchar_t title[256] = {};
    wchar_t cls[256] = {};
    GetWindowTextW(w, title, 256);
    GetClassNameW(w, cls, 256);
    RECT r{};
    GetWindowRect(w, &r);
    std::printf(
        "{\"title\": %s, \"class\": %s, \"visible\": %s, \"iconic\": %s, \"x\": %ld, \"y\": %ld, "
        "\"width\": %ld, \"height\": %ld, \"exstyle\": %lu, \"foreground\": %s}\n",
        Json(Utf8(title)).c_str(), Json(Utf8(cls)).c_str(), IsWindowVisible(w) ? "true" : "false",
        IsIconic(w) ? "true" : "false", r.left, r.top, r.right - r.left, r.bottom - r.top,
        static_cast<unsigned long>(GetWindowLongW(w, GWL_EXSTYLE)), GetForegroundWindow() == w ? "true" : "false");
}

BOOL CALLBACK ListChild(HWND w, LPARAM) {
    if (IsWindowVisible(w)) PrintWindow(w);
    return TRUE;
}

std::string Text(BSTR text) { return text ? Utf8(text) : std::string(); }

// The window's client object through the system, as a screen reader asks: the
// GUID from the header, the import library's IID_IAccessible being a thunk.
BOOL CALLBACK ListAccessible(HWND w, LPARAM parent) {
    if (!IsWindowVisible(w)) return TRUE;
    wchar_t cls[256] = {};
    GetClassNameW(w, cls, 256);
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&r), 2);
    IAccessible* object = nullptr;
    const bool found = SUCCEEDED(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                            reinterpret_cast<void**>(&object))) &&
                       object;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr, value = nullptr;
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    bool hasValue = false;
    if (found) {
        object->get_accName(self, &name);
        hasValue = object->get_accValue(self, &value) == S_OK && value;
        object->get_accRole(self, &role);
        object->get_accState(self, &state);
        object->Release();
    }
    std::printf(
        "{\"class\": %s, \"x\": %ld, \"y\": %ld, \"found\": %s, \"name\": %s, \"role\": %ld, "
        "\"state\": %ld, \"value\": %s}\n",
        Json(Utf8(cls)).c_str(), r.left, r.top, found ? "true" : "false", Json(Text(name)).c_str(),
        role.vt == VT_I4 ? role.lVal : 0L, state.vt == VT_I4 ? state.lVal : 0L,
        hasValue ? Json(Text(value)).c_str() : "null");
    SysFreeString(name);
    SysFreeString(value);
    return TRUE;
}

VARIANT Child(LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// One child's (or the object's own) name, role and state as a JSON object's fields.
std::string Described(IAccessible* object, LONG id) {
    BSTR name = nullptr;
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    object->get_accName(Child(id), &name);
    object->get_accRole(Child(id), &role);
    object->get_accState(Child(id), &state);
    BSTR description = nullptr;
    object->get_accDescription(Child(id), &description);
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, ", \"role\": %ld, \"state\": %ld", role.vt == VT_I4 ? role.lVal : 0L,
                  state.vt == VT_I4 ? state.lVal : 0L);
    std::string fields = "\"name\": " + Json(Text(name)) + numbers + ", \"description\": " + Json(Text(description));
    SysFreeString(name);
    SysFreeString(description);
    return fields;
}

IAccessible* ObjectOf(HWND w, LONG id) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(w, static_cast<DWORD>(id), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

int PrintSelf(HWND w) {
    IAccessible* frame = ObjectOf(w, OBJID_WINDOW);
    IAccessible* client = ObjectOf(w, OBJID_CLIENT);
    if (!frame || !client) return 1;
    BSTR frameName = nullptr;
    frame->get_accName(Child(CHILDID_SELF), &frameName);
    std::printf("{\"frame\": %s, %s}\n", Json(Text(frameName)).c_str(), Described(client, CHILDID_SELF).c_str());
    SysFreeString(frameName);
    frame->Release();
    client->Release();
    return 0;
}

int PrintEntries(HWND w) {
    IAccessible* object = ObjectOf(w, OBJID_CLIENT);
    if (!object) return 1;
    LONG count = 0;
    object->get_accChildCount(&count);
    VARIANT focus;
    VariantInit(&focus);
    object->get_accFocus(&focus);
    std::printf("{%s, \"count\": %ld, \"focus\": %ld}\n", Described(object, CHILDID_SELF).c_str(), count,
                focus.vt == VT_I4 ? focus.lVal : -1L);
    for (LONG i = 1; i <= count; ++i) std::printf("{\"child\": %ld, %s}\n", i, Described(object, i).c_str());
    object->Release();
    return 0;
}

// The focus events in the order they came. Asking about one pumps messages
// while the other process answers, and with them the next events: each is
// queued as it comes and asked about in turn, so that they are printed in
// their order.
struct FocusEvent {
    HWND w;
    LONG objectId, childId;
};
std::vector<FocusEvent> g_focusQueue;

void CALLBACK OnFocus(HWINEVENTHOOK, DWORD, HWND w, LONG objectId, LONG childId, DWORD, DWORD) {
    g_focusQueue.push_back({w, objectId, childId});
    // The system may call in from within GetMessage without a message to return: one wakes the loop.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void PrintFocus(HWND w, LONG objectId, LONG childId) {
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (FAILED(
            AccessibleObjectFromEvent(w, static_cast<DWORD>(objectId), static_cast<DWORD>(childId), &object, &child)) ||
        !object)
        return;
    wchar_t cls[256] = {};
    GetClassNameW(w, cls, 256);
    const LONG id = child.vt == VT_I4 ? child.lVal : CHILDID_SELF;
    std::printf("{\"class\": %s, \"child\": %ld, %s}\n", Json(Utf8(cls)).c_str(), childId,
                Described(object, id).c_str());
    std::fflush(stdout);
    object->Release();
}

// A tooltip's text is not its window title: GetWindowText reads only the
// title of another process's window, so WM_GETTEXT is sent, which the system
// carries across.
BOOL CALLBACK ListTip(HWND w, LPARAM) {
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (!IsWindowVisible(w) || _wcsicmp(cls, L"tooltips_class32") != 0) return TRUE;
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
    RECT r{};
    GetWindowRect(w, &r);
    std::printf("{\"text\": %s, \"x\": %ld, \"y\": %ld, \"width\": %ld, \"height\": %ld}\n", Json(Utf8(text)).c_str(),
                r.left, r.top, r.right - r.left, r.bottom - r.top);
    return TRUE;
}

BOOL CALLBACK ListWindow(HWND w, LPARAM) {
    wchar_t title[256] = {};
    if (IsWindowVisible(w) && GetWindowTextW(w, title, 256) > 0) PrintWindow(w);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && wcscmp(argv[1], L"window") == 0) {
        HWND w = FindWindowW(nullptr, argv[2]);
        if (!w) {
            std::printf("{\"found\": false}\n");
            return 1;
        }
        PrintWindow(w);
        return 0;
    }
    if (argc == 3 && wcscmp(argv[1], L"class") == 0) {
        HWND w = FindWindowW(argv[2], nullptr);
        if (!w || !IsWindowVisible(w)) {
            std::printf("{\"found\": false}\n");
            return 1;
        }
        PrintWindow(w);
        return 0;
    }
    if (argc == 3 && wcscmp(argv[1], L"message") == 0) {
        HWND w = FindWindowExW(HWND_MESSAGE, nullptr, argv[2], nullptr);
        if (!w) {
            std::printf("{\"found\": false}\n");
            return 1;
        }
        PrintWindow(w);
        return 0;
    }
    if (argc == 2 && wcscmp(argv[1], L"windows") == 0) {
        EnumWindows(ListWindow, 0);
        return 0;
    }
    if (argc == 2 && wcscmp(argv[1], L"tips") == 0) {
        EnumWindows(ListTip, 0);
        return 0;
    }
    if (argc == 2 && wcscmp(argv[1], L"mousespeed") == 0) {
        int speed = 0;
        if (!SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0)) return 1;
        std::printf("%d\n", speed);
        return 0;
    }
    if (argc == 2 && wcscmp(argv[1], L"mouse") == 0) {
        int values[3] = {};
        if (!SystemParametersInfoW(SPI_GETMOUSE, 0, values, 0)) return 1;
        std::printf("%d %d %d\n", values[0], values[1], values[2]);
        return 0;
    }
    if (argc == 6 && wcscmp(argv[1], L"post") == 0) {
        HWND w = FindWindowW(nullptr, argv[2]);
        if (!w) return 1;
        const UINT msg = static_cast<UINT>(wcstoul(argv[3], nullptr, 0));
        const WPARAM wp = static_cast<WPARAM>(wcstoull(argv[4], nullptr, 0));
        const LPARAM lp = static_cast<LPARAM>(wcstoll(argv[5], nullptr, 0));
        return PostMessageW(w, msg, wp, lp) ? 0 : 1;
    }
    if (argc == 3 && wcscmp(argv[1], L"children") == 0) {
        HWND w = FindWindowW(nullptr, argv[2]);
        if (!w) return 1;
        EnumChildWindows(w, ListChild, 0);
        return 0;
    }
    if (argc == 3 && wcscmp(argv[1], L"accessible") == 0) {
        HWND w = FindWindowW(nullptr, argv[2]);
        if (!w || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
        EnumChildWindows(w, ListAccessible, reinterpret_cast<LPARAM>(w));
        CoUninitialize();
        return 0;
    }
    if (argc == 3 && (wcscmp(argv[1], L"self") == 0 || wcscmp(argv[1], L"entries") == 0)) {
        HWND w = FindWindowW(nullptr, argv[2]);
        if (!w || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
        const int result = wcscmp(argv[1], L"self") == 0 ? PrintSelf(w) : PrintEntries(w);
        CoUninitialize();
        return result;
    }
    if (argc == 2 && wcscmp(argv[1], L"focus") == 0) {
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
        if (!SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnFocus, 0, 0,
                             WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS))
            return 1;
        std::printf("ready\n");
        std::fflush(stdout);
        MSG message;
        std::size_t printed = 0;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
            // Events that come while one is asked about join the queue behind it.
            for (; printed < g_focusQueue.size(); ++printed) {
                const FocusEvent e = g_focusQueue[printed];  // a copy: the queue may grow meanwhile
                PrintFocus(e.w, e.objectId, e.childId);
            }
        }
        return 0;
    }
    if (argc == 3 && wcscmp(argv[1], L"clipboard") == 0) {
        std::FILE* file = _wfopen(argv[2], L"rb");
        if (!file) return 1;
        std::string bytes;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
        std::fclose(file);
        const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), nullptr, 0);
        CScopedGlobal memory(GlobalAlloc(GMEM_MOVEABLE, (std::size_t(units) + 1) * sizeof(wchar_t)));
        auto* text = memory ? static_cast<wchar_t*>(GlobalLock(memory.Get())) : nullptr;
        if (!text) return 1;
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), text, units);
        text[units] = 0;
        GlobalUnlock(memory.Get());
        if (!OpenClipboard(nullptr)) return 1;
        EmptyClipboard();
        const bool set = SetClipboardData(CF_UNICODETEXT, memory.Get()) != nullptr;
        CloseClipboard();
        // Taken by the clipboard, which frees it itself.
        if (set) (void)memory.Release();
        std::printf(set ? "set\n" : "refused\n");
        return set ? 0 : 1;
    }
    if (argc == 2 && wcscmp(argv[1], L"paste") == 0) {
        if (!OpenClipboard(nullptr)) return 1;
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        const auto* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
        if (text) {
            std::fputs(Utf8(text).c_str(), stdout);
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text ? 0 : 1;
    }
    if (argc == 4 && wcscmp(argv[1], L"responsive") == 0) {
        HWND w = FindWindowW(nullptr, argv[2]);
        if (!w) return 1;
        std::printf("ready\n");
        std::fflush(stdout);
        DWORD longest = 0;
        bool hung = false;
        const ULONGLONG end = GetTickCount64() + 120000;
        while (!FindWindowW(nullptr, argv[3]) && GetTickCount64() < end) {
            const ULONGLONG sent = GetTickCount64();
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result)) hung = true;
            const DWORD took = DWORD(GetTickCount64() - sent);
            if (took > longest) longest = took;
            Sleep(20);
        }
        std::printf("%lu\n", static_cast<unsigned long>(longest));
        return hung || longest >= 1000 ? 1 : 0;
    }
    if (argc == 4 && (wcscmp(argv[1], L"timers") == 0 || wcscmp(argv[1], L"texts") == 0)) {
        const char* entry = wcscmp(argv[1], L"timers") == 0 ? "TimerTapProc" : "TextTapProc";
        HWND w = FindWindowW(nullptr, argv[2]);
        const DWORD thread = w ? GetWindowThreadProcessId(w, nullptr) : 0;
        HMODULE tap = LoadLibraryW(argv[3]);
        // Through void*: the entry is a hook procedure, not the FARPROC GetProcAddress is declared to give.
        auto proc = tap ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(tap, entry))) : nullptr;
        if (!thread || !proc || !SetWindowsHookExW(WH_GETMESSAGE, proc, tap, thread)) {
            std::fputs("tap: no window, library or hook\n", stderr);
            return 1;
        }
        std::printf("ready\n");
        std::fflush(stdout);
        Sleep(INFINITE);
    }
    if (argc == 3 && wcscmp(argv[1], L"redraw") == 0) {
        HWND w = FindWindowW(nullptr, argv[2]);
        return w && RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN) ? 0 : 1;
    }
    std::fputs(
        "usage: Q7TProbe window TITLE | class NAME | windows | tips | children TITLE | accessible TITLE | self TITLE | "
        "entries TITLE | focus | clipboard FILE | responsive TITLE UNTIL | timers TITLE DLL | texts TITLE DLL | "
        "redraw TITLE | mousespeed | "
        "mouse | post TITLE MSG WPARAM LPARAM\n",
        stderr);
    return 2;
}
