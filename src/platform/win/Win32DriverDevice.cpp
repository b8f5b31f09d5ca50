#include "platform/win/Win32DriverDevice.h"

#include <setupapi.h>
#include <shlwapi.h>

#include <string>

#include "platform/win/ScopedHandles.h"

bool CWin32DriverDevice::Open() {
    // A handle still held from an earlier open is closed rather than leaked.
    Close();
    CScopedFile device(::CreateFileW(L"\\\\.\\hxkbms", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    if (!device) return false;
    handle_.store(device.Release());  // closed by Close()
    return true;
}

bool CWin32DriverDevice::Control(std::uint32_t code, const void* in, std::size_t inSize, void* out,
                                 std::size_t outSize) {
    HANDLE h = handle_.load();
    if (!h) return false;
    DWORD returned = 0;
    bool ok =
        ::DeviceIoControl(h, code, const_cast<void*>(in), DWORD(inSize), out, DWORD(outSize), &returned, nullptr) != 0;
    // A handle opened before the driver restarted answers with one of these
    // from then on; a request the driver refuses answers otherwise.
    DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
    lost_.store(error == ERROR_INVALID_HANDLE || error == ERROR_DEVICE_NOT_CONNECTED || error == ERROR_DEV_NOT_EXIST ||
                error == ERROR_FILE_NOT_FOUND || error == ERROR_DEVICE_REMOVED);
    return ok;
}

void CWin32DriverDevice::Close() {
    const CScopedFile closing(handle_.exchange(nullptr));  // closed as it goes out of scope
}

bool CWin32DriverDevice::IsDevicePresent(std::u16string_view part) {
    std::wstring search(part.begin(), part.end());
    const CScopedDeviceInfoSet set(::SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES));
    if (!set) return false;
    wchar_t hardwareId[130] = {};  // a failed read keeps the previous device's text
    bool found = false;
    for (DWORD index = 0;; ++index) {
        SP_DEVINFO_DATA info{};
        info.cbSize = sizeof info;
        if (!::SetupDiEnumDeviceInfo(set.Get(), index, &info)) break;
        ::SetupDiGetDeviceRegistryPropertyW(set.Get(), &info, SPDRP_HARDWAREID, nullptr,
                                            reinterpret_cast<BYTE*>(hardwareId), sizeof hardwareId - sizeof(wchar_t),
                                            nullptr);
        if (::StrStrIW(hardwareId, search.c_str())) {
            found = true;
            break;
        }
    }
    return found;
}
