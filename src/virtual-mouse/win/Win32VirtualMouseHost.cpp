#include "virtual-mouse/win/Win32VirtualMouseHost.h"

#include <dbt.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/TextFormat.h"
#include "platform/win/WideText.h"
#include "virtual-mouse/win/ConsoleLines.h"
#include "virtual-mouse/win/InputPlayer.h"

namespace {

// The USB device interface class and the path a plugged-in mouse would have.
constexpr wchar_t kDevicePath[] = L"\\\\?\\USB#VID_3F1C&PID_6B02#Q7TVIRTUAL0001#{A5DCBF10-6530-11D2-901F-00C04FB951ED}";
// Longest a script waits for the main window to take a device notification.
constexpr UINT kNotifyTimeoutMs = 10000;

}  // namespace

bool CWin32VirtualMouseHost::OpenLog(const std::wstring& path) {
    logFile_.Reset(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return bool(logFile_);
}

std::uint64_t CWin32VirtualMouseHost::Milliseconds() { return ::GetTickCount64(); }

void CWin32VirtualMouseHost::AppendLog(const std::string& line) {
    if (!logFile_) return;
    std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(logFile_.Get(), text.data(), DWORD(text.size()), &written, nullptr);
}

void CWin32VirtualMouseHost::Note(const std::string& line) { PrintLine(stdout, line); }

bool CWin32VirtualMouseHost::HoldSemaphore(const VirtualMouseClient& client, std::uint32_t handle) {
    HANDLE pipe = reinterpret_cast<HANDLE>(client.channel);
    ULONG pid = 0;
    CScopedHandle process(::GetNamedPipeClientProcessId(pipe, &pid) ? ::OpenProcess(PROCESS_DUP_HANDLE, FALSE, pid)
                                                                    : nullptr);
    HANDLE sem = nullptr;
    HANDLE value = reinterpret_cast<HANDLE>(std::uintptr_t(handle));
    if (!process ||
        !::DuplicateHandle(process.Get(), value, ::GetCurrentProcess(), &sem, SEMAPHORE_MODIFY_STATE, FALSE, 0)) {
        PrintLine(stdout, "VirtualMouse: the semaphore handle " + HexDigits(handle, 8, HexCase::Upper) +
                              " of process " + std::to_string(pid) + " cannot be used (error " +
                              std::to_string(::GetLastError()) + "): events cannot be signalled");
        sem = nullptr;
    }
    semaphore_.Reset(sem);
    return bool(semaphore_);
}

std::optional<std::uint32_t> CWin32VirtualMouseHost::ReleaseSemaphore() {
    if (!::ReleaseSemaphore(semaphore_.Get(), 1, nullptr)) return std::uint32_t(::GetLastError());
    return std::nullopt;
}

void CWin32VirtualMouseHost::DropSemaphore() { semaphore_.Reset(); }

int CWin32VirtualMouseHost::AnnounceDevice(bool arrived) {
    std::vector<HWND> targets;
    ::EnumWindows(
        [](HWND w, LPARAM list) -> BOOL {
            wchar_t title[64] = {};
            ::GetWindowTextW(w, title, int(std::size(title)));
            if (std::wcscmp(title, WidePtr(kMainWindowTitle)) == 0)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&targets));
    // Windows tells every window registered for the interface, the log-on
    // launcher's message-only window too, which no enumeration of the desktop finds.
    for (HWND w = nullptr; (w = ::FindWindowExW(HWND_MESSAGE, w, WidePtr(kLauncherWindowClass), nullptr));)
        targets.push_back(w);

    std::size_t nameChars = std::wcslen(kDevicePath) + 1;
    std::vector<std::uint8_t> buffer(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) +
                                     nameChars * sizeof(wchar_t));
    auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
    b->dbcc_size = DWORD(buffer.size());
    b->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    b->dbcc_classguid = ToGuid(kUsbDeviceInterface);
    std::memcpy(b->dbcc_name, kDevicePath, nameChars * sizeof(wchar_t));

    int told = 0;
    for (HWND w : targets) {
        DWORD_PTR result = 0;
        if (::SendMessageTimeoutW(w, WM_DEVICECHANGE, arrived ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                                  reinterpret_cast<LPARAM>(b), SMTO_ABORTIFHUNG, kNotifyTimeoutMs, &result))
            ++told;
    }
    return told;
}

bool CWin32VirtualMouseHost::PlayPress(const PressPlan& plan) { return PlayPressPlan(plan); }
