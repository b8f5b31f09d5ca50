// The driver link object of the main window: the event semaphore that the
// driver releases once per queued event, the event thread that reads those
// events and posts them to the notify window as WM_DEVICE_EVENT, a hidden
// window "VeldaQ3Drivers", and DevBridge.dll with its OpenHidDevice export.
// Requests go through Link(), on the UI thread.
#pragma once

#include <windows.h>

#include <atomic>

#include "device/DriverTransport.h"
#include "platform/win/ScopedHandles.h"

class CUSBDriver {
public:
    CUSBDriver(IDriverDevice& device, IPauses& pauses);
    ~CUSBDriver();
    CUSBDriver(const CUSBDriver&) = delete;
    CUSBDriver& operator=(const CUSBDriver&) = delete;

    // 1 when DevBridge.dll and its OpenHidDevice export are both available.
    // The semaphore, the event thread and the hidden window are made either way.
    int Initialize(HWND notifyWindow);
    // Calls OpenHidDevice (closing a handle from an earlier call first) and keeps its handle.
    void OpenHidDevice();

    CDriverLink& Link() { return link_; }
    IDriverDevice& Device() { return device_; }
    HANDLE EventSemaphore() const { return semaphore_.Get(); }
    HWND Window() const { return window_; }
    HWND NotifyWindow() const { return notify_.load(); }
    HANDLE HidHandle() const { return hidHandle_.Get(); }

private:
    static DWORD WINAPI DriverEventThread(LPVOID argument);

    using OpenHidDeviceEntry = HANDLE(__cdecl*)(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD);

    IDriverDevice& device_;
    CDriverLink link_;
    std::atomic<HWND> notify_{nullptr};
    std::atomic<bool> stopping_{false};
    CScopedHandle semaphore_;  // goes last: the event thread waits on it until it is joined
    CScopedHandle thread_;
    HWND window_ = nullptr;
    CScopedModule hidLibrary_;
    OpenHidDeviceEntry openHidDevice_ = nullptr;
    CScopedHandle hidHandle_;  // from OpenHidDevice, which answers null when it finds no device
};
