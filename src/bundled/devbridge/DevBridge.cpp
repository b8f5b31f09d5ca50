// DevBridge.dll: opens the mouse's vendor HID interface for the configuration
// program. One export, OpenHidDevice, called with eight 32-bit arguments and
// cleaned up by the caller:
//   usagePage, usage   the top-level collection wanted (0xFF01, 1: the vendor
//                      interface); a usage page of 0 takes any collection
//   four reserved words (0)
//   readWrite          non-zero: open for reading and writing, else for reading
//   flags              CreateFileW flags (0x40000000 = FILE_FLAG_OVERLAPPED)
// It returns the opened handle, or null when no present HID interface of the
// mouse (hardware ID VID_3F1C&PID_6B02) has that collection.
#include <windows.h>

// The mingw-w64 HID headers declare no C linkage of their own.
extern "C" {
#include <hidsdi.h>  // first: it brings the usage types hidpi.h is written against

#include <hidpi.h>
}
#include <setupapi.h>
#include <shlwapi.h>

#include <cstdint>
#include <vector>

#include "platform/win/ScopedHandles.h"
#include "platform/win/WideText.h"

namespace {

// The HID library's parsed report descriptor; only this library's code asks for one.
struct PreparsedDataKind {
    using Handle = PHIDP_PREPARSED_DATA;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { ::HidD_FreePreparsedData(h); }
};

bool HasCollection(HANDLE device, DWORD usagePage, DWORD usage) {
    if (usagePage == 0) return true;
    PHIDP_PREPARSED_DATA data = nullptr;
    if (!::HidD_GetPreparsedData(device, &data)) return false;
    const CScoped<PreparsedDataKind> owner(data);
    HIDP_CAPS caps{};
    return ::HidP_GetCaps(data, &caps) == HIDP_STATUS_SUCCESS && caps.UsagePage == usagePage && caps.Usage == usage;
}

}  // namespace

extern "C" __declspec(dllexport) HANDLE
    __cdecl OpenHidDevice(DWORD usagePage, DWORD usage, DWORD, DWORD, DWORD, DWORD, DWORD readWrite, DWORD flags) {
    GUID hidClass;
    ::HidD_GetHidGuid(&hidClass);
    const CScopedDeviceInfoSet set(
        ::SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    if (!set) return nullptr;
    HANDLE found = nullptr;
    for (DWORD index = 0; !found; ++index) {
        SP_DEVICE_INTERFACE_DATA item{};
        item.cbSize = sizeof item;
        if (!::SetupDiEnumDeviceInterfaces(set.Get(), nullptr, &hidClass, index, &item)) break;
        DWORD needed = 0;
        ::SetupDiGetDeviceInterfaceDetailW(set.Get(), &item, nullptr, 0, &needed, nullptr);
        if (needed < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
        std::vector<std::uint8_t> buffer(needed);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!::SetupDiGetDeviceInterfaceDetailW(set.Get(), &item, detail, needed, nullptr, nullptr)) continue;
        // An interface path names the device's hardware ID: \\?\hid#vid_3f1c&pid_6b02&mi_01#...
        if (!::StrStrIW(detail->DevicePath, WidePtr(kMouseHardwareId))) continue;
        DWORD access = readWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
        CScopedFile device(::CreateFileW(detail->DevicePath, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, flags, nullptr));
        if (!device) continue;
        if (HasCollection(device.Get(), usagePage, usage)) found = device.Release();  // the caller closes it
    }
    return found;
}
