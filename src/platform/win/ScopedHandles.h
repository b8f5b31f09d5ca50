// Owners of Win32 handles: each closes what it holds when it goes out of
// scope, and can be moved but not copied, so a handle has exactly one owner.
// Every handle the program and its companions open is held by one of these;
// a raw close call stands only here, or where a handle is handed to someone
// else on purpose (Release()), with a comment saying so.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <setupapi.h>

#include <utility>

// The handle kinds: what "none" is and how one is closed.
struct KernelHandleKind {  // events, mutexes, processes, threads, pipes
    using Handle = HANDLE;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { CloseHandle(h); }
};
struct FileHandleKind {  // CreateFile and CreateNamedPipe say "none" with INVALID_HANDLE_VALUE
    using Handle = HANDLE;
    static Handle None() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { CloseHandle(h); }
};
struct DeviceInfoSetKind {  // SetupDiGetClassDevs says "none" with INVALID_HANDLE_VALUE
    using Handle = HDEVINFO;
    static Handle None() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { SetupDiDestroyDeviceInfoList(h); }
};
struct RegistryKeyKind {
    using Handle = HKEY;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { RegCloseKey(h); }
};
struct ModuleKind {  // a library this code loaded itself
    using Handle = HMODULE;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { FreeLibrary(h); }
};
struct IconKind {  // an icon or cursor this code created or loaded unshared
    using Handle = HICON;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { DestroyIcon(h); }
};
struct MemoryDcKind {  // CreateCompatibleDC, CreateDC; not a window's DC (CWindowDc)
    using Handle = HDC;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
};
struct GlobalMemoryKind {  // GlobalAlloc, as the clipboard takes its data
    using Handle = HGLOBAL;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { GlobalFree(h); }
};
struct LocalMemoryKind {  // what Windows allocates for the caller with LocalAlloc (messages, security descriptors)
    using Handle = HLOCAL;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { LocalFree(h); }
};
template <typename Pointer>
struct TaskMemoryKind {  // what the shell allocates for the caller with CoTaskMemAlloc (paths, item lists)
    using Handle = Pointer;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { CoTaskMemFree(h); }
};
template <typename GdiHandle>
struct GdiObjectKind {  // bitmaps, brushes, pens, fonts, regions
    using Handle = GdiHandle;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};
template <typename Interface>
struct ComReferenceKind {  // one reference to a COM object, given back with Release
    using Handle = Interface*;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { h->Release(); }
};

template <typename Kind>
class CScoped {
public:
    using Handle = typename Kind::Handle;

    CScoped() = default;
    explicit CScoped(Handle h) : m_handle(h) {}
    CScoped(CScoped&& other) noexcept : m_handle(other.Release()) {}
    CScoped& operator=(CScoped&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    CScoped(const CScoped&) = delete;
    CScoped& operator=(const CScoped&) = delete;
    ~CScoped() { Reset(); }

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return Holds(m_handle); }

    // Closes what is held and takes `h` in its place.
    void Reset(Handle h = Kind::None()) {
        if (Holds(m_handle) && m_handle != h) Kind::Close(m_handle);
        m_handle = h;
    }
    // Gives the handle away: the caller (or the one it hands it to) closes it.
    [[nodiscard]] Handle Release() { return std::exchange(m_handle, Kind::None()); }
    // For calls that return a handle through a pointer: closes what is held first.
    Handle* Out() {
        Reset();
        return &m_handle;
    }

private:
    // Null is never an open handle, also for the kinds whose "none" is another value.
    static bool Holds(Handle h) { return h != Handle() && h != Kind::None(); }

    Handle m_handle = Kind::None();
};

using CScopedHandle = CScoped<KernelHandleKind>;
using CScopedFile = CScoped<FileHandleKind>;
using CScopedDeviceInfoSet = CScoped<DeviceInfoSetKind>;
using CScopedKey = CScoped<RegistryKeyKind>;
using CScopedModule = CScoped<ModuleKind>;
using CScopedIcon = CScoped<IconKind>;
using CScopedDc = CScoped<MemoryDcKind>;
using CScopedGlobal = CScoped<GlobalMemoryKind>;
using CScopedLocal = CScoped<LocalMemoryKind>;
template <typename Pointer>
using CScopedTaskMemory = CScoped<TaskMemoryKind<Pointer>>;
template <typename GdiHandle>
using CScopedGdi = CScoped<GdiObjectKind<GdiHandle>>;
using CScopedBitmap = CScopedGdi<HBITMAP>;
using CScopedBrush = CScopedGdi<HBRUSH>;
using CScopedFont = CScopedGdi<HFONT>;
using CScopedPen = CScopedGdi<HPEN>;
using CScopedRegion = CScopedGdi<HRGN>;
template <typename Interface>
using CScopedCom = CScoped<ComReferenceKind<Interface>>;

// A window's device context (GetDC; a null window for the screen's), given
// back to the window.
class CWindowDc {
public:
    explicit CWindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    CWindowDc(const CWindowDc&) = delete;
    CWindowDc& operator=(const CWindowDc&) = delete;
    ~CWindowDc() {
        if (m_dc) ReleaseDC(m_window, m_dc);
    }
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_window;
    HDC m_dc;
};

// An object selected into a device context for a scope: the one it replaced
// is selected back at the end, so the DC never ends up owning ours. Declared
// after the owners of the DC and of the object, so it goes before either.
// Not for regions: selecting one answers with its complexity, not with the
// region it replaced.
class CSelection {
public:
    CSelection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(dc && object ? SelectObject(dc, object) : nullptr) {}
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;
    ~CSelection() {
        if (m_previous && m_previous != HGDI_ERROR) SelectObject(m_dc, m_previous);
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// A window's registration for device notifications (RegisterDeviceNotification).
struct DeviceNotifyKind {
    using Handle = HDEVNOTIFY;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { UnregisterDeviceNotification(h); }
};
using CScopedDeviceNotify = CScoped<DeviceNotifyKind>;

// A window this code created and destroys on its own thread, when nothing
// else (a dialog's end, a parent) destroys it first.
struct WindowKind {
    using Handle = HWND;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { DestroyWindow(h); }
};
using CScopedWindow = CScoped<WindowKind>;
