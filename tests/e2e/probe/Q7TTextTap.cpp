// Q7TTextTap.dll: a message hook that the probe's `texts` command places on
// the program's window thread. Windows loads it into the program, where it
// takes the place of DrawTextW and TextOutW in the import tables of the
// program's own modules (those in the folder of its .exe: the program and the
// libraries it ships) and notes every text they draw, once each, in the file
// beside the library with the extension .log, one line a text:
//   drawn|cut <TAB> module <TAB> DrawText flags (0 for TextOut) <TAB>
//   needed/given (pixels: the width, or the height where that is short) <TAB> text
// with tab, line feed, carriage return and backslash written \t \n \r \\.
// A text is cut when it needs more room than it is given: DrawText's
// rectangle (its width on one line; its width or height when it wraps),
// TextOut's clipping box. A wrapping text drawn without clipping (a
// message's lines flowing down from where they start) is judged by its width
// alone. Windows lays a text out the same way whether the
// program cuts it with an ellipsis or lets the rectangle clip it, so both are
// found, and the measure is the system's own (DT_CALCRECT, text extents in
// the font selected at the time).
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>

#include "platform/win/ScopedHandles.h"

namespace {

using DrawTextFn = int(WINAPI*)(HDC, LPCWSTR, int, LPRECT, UINT);
using TextOutFn = BOOL(WINAPI*)(HDC, int, int, LPCWSTR, int);

DrawTextFn g_drawText = nullptr;
TextOutFn g_textOut = nullptr;
wchar_t g_logPath[MAX_PATH] = {};
CRITICAL_SECTION g_lock;
std::set<std::wstring>* g_noted = nullptr;  // the lines written: each once
std::set<HMODULE>* g_patched = nullptr;
DWORD g_lastScan = 0;

std::string Utf8(const std::wstring& s) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring ModuleName(const void* address) {
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH] = {};
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(address), &module))
        GetModuleFileNameW(module, path, MAX_PATH);
    const wchar_t* slash = wcsrchr(path, L'\\');
    return slash ? slash + 1 : path;
}

void Note(bool cut, const void* caller, UINT flags, LONG needed, LONG given, const wchar_t* text, int length) {
    if (length < 0) length = int(wcslen(text));
    std::wstring line = cut ? L"cut\t" : L"drawn\t";
    line += ModuleName(caller) + L"\t" + std::to_wstring(flags) + L"\t" + std::to_wstring(needed) + L"/" +
            std::to_wstring(given) + L"\t";
    for (int i = 0; i < length; ++i) {
        switch (text[i]) {
        case L'\t': line += L"\\t"; break;
        case L'\n': line += L"\\n"; break;
        case L'\r': line += L"\\r"; break;
        case L'\\': line += L"\\\\"; break;
        default: line += text[i];
        }
    }
    line += L"\n";
    EnterCriticalSection(&g_lock);
    if (g_noted->insert(line).second) {
        const std::string bytes = Utf8(line);
        const CScopedFile file(CreateFileW(g_logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (file) WriteFile(file.Get(), bytes.data(), DWORD(bytes.size()), &written, nullptr);
    }
    LeaveCriticalSection(&g_lock);
}

int WINAPI TapDrawText(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT flags) {
    if (text && rect && !(flags & DT_CALCRECT)) {
        // Measured as drawn, without what shortens or moves the text.
        RECT needed = *rect;
        const UINT measure =
            (flags & ~UINT(DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS | DT_MODIFYSTRING)) | DT_CALCRECT;
        g_drawText(dc, text, length, &needed, measure);
        const LONG width = rect->right - rect->left, height = rect->bottom - rect->top;
        const bool wide = needed.right - needed.left > width;
        const bool tall = !(flags & (DT_SINGLELINE | DT_NOCLIP)) && needed.bottom - needed.top > height;
        if (tall && !wide)
            Note(true, __builtin_return_address(0), flags, needed.bottom - needed.top, height, text, length);
        else
            Note(wide, __builtin_return_address(0), flags, needed.right - needed.left, width, text, length);
    }
    return g_drawText(dc, text, length, rect, flags);
}

BOOL WINAPI TapTextOut(HDC dc, int x, int y, LPCWSTR text, int length) {
    if (text && length > 0) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text, length, &size);
        const UINT align = GetTextAlign(dc) & (TA_LEFT | TA_CENTER | TA_RIGHT);
        const int left = align == TA_CENTER ? x - size.cx / 2 : align == TA_RIGHT ? x - size.cx : x;
        RECT box{};
        const bool clipped = GetClipBox(dc, &box) != ERROR && (left < box.left || left + size.cx > box.right);
        Note(clipped, __builtin_return_address(0), 0, size.cx, box.right - std::max(LONG(left), box.left), text,
             length);
    }
    return g_textOut(dc, x, y, text, length);
}

// Puts the tap in place of the named imports of one module.
void Patch(HMODULE module) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!directory.VirtualAddress) return;
    for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); import->Name;
         ++import) {
        if (!import->OriginalFirstThunk) continue;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const char* name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
            ULONG_PTR tap = 0;
            if (std::strcmp(name, "DrawTextW") == 0) tap = reinterpret_cast<ULONG_PTR>(&TapDrawText);
            if (std::strcmp(name, "TextOutW") == 0) tap = reinterpret_cast<ULONG_PTR>(&TapTextOut);
            if (!tap) continue;
            DWORD old = 0;
            if (VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old)) {
                slots->u1.Function = tap;
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            }
        }
    }
}

bool InFolder(const wchar_t* path, const std::wstring& folder) {
    return _wcsnicmp(path, folder.c_str(), folder.size()) == 0 && !wcschr(path + folder.size(), L'\\');
}

// The program's modules, patched as they come: a library it loads later
// (the skinned menu's) is found on a later message.
void PatchProgramModules() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder = exe;
    folder.resize(folder.rfind(L'\\') + 1);
    HMODULE module = nullptr;
    const BYTE* address = nullptr;
    MEMORY_BASIC_INFORMATION region{};
    // Every image mapped in the process, walked by its allocation.
    while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
        if (region.Type == MEM_IMAGE && region.AllocationBase == region.BaseAddress) {
            module = static_cast<HMODULE>(region.AllocationBase);
            wchar_t path[MAX_PATH] = {};
            if (GetModuleFileNameW(module, path, MAX_PATH) && InFolder(path, folder) &&
                g_patched->insert(module).second)
                Patch(module);
        }
        const BYTE* next = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize;
        if (next <= address) break;
        address = next;
    }
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK TextTapProc(int code, WPARAM removal, LPARAM message) {
    const DWORD now = GetTickCount();
    if (g_logPath[0] && (g_lastScan == 0 || now - g_lastScan > 200)) {
        g_lastScan = now ? now : 1;
        PatchProgramModules();
    }
    return CallNextHookEx(nullptr, code, removal, message);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    InitializeCriticalSection(&g_lock);
    g_noted = new std::set<std::wstring>;
    g_patched = new std::set<HMODULE>;
    HMODULE user32 = GetModuleHandleW(L"user32.dll"), gdi32 = GetModuleHandleW(L"gdi32.dll");
    // Through void*: the entries' types are known here, not to GetProcAddress.
    g_drawText = reinterpret_cast<DrawTextFn>(reinterpret_cast<void*>(GetProcAddress(user32, "DrawTextW")));
    g_textOut = reinterpret_cast<TextOutFn>(reinterpret_cast<void*>(GetProcAddress(gdi32, "TextOutW")));
    const DWORD length = GetModuleFileNameW(instance, g_logPath, MAX_PATH);
    wchar_t* dot = length && length < MAX_PATH ? wcsrchr(g_logPath, L'.') : nullptr;
    if (dot && dot + 4 < g_logPath + MAX_PATH && g_drawText && g_textOut)
        wcscpy(dot, L".log");
    else
        g_logPath[0] = 0;
    return TRUE;
}
