// Start.exe from a folder with spaces, against a virtual mouse of its own (a
// pipe per test), with a stand-in program that notes that it was started:
// with the mouse it starts the program at once; without it, it waits on its
// message-only window, hears only the mouse's arrival, starts the program
// then and ends; a second launcher meanwhile ends at once.
#include <windows.h>

#include <dbt.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/SharedNames.h"
#include "platform/win/ScopedHandles.h"
#include "platform/win/VirtualMousePipe.h"
#include "platform/win/WideText.h"

namespace {

namespace fs = std::filesystem;

CScopedFile OutputFile(const fs::path& p) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CScopedFile(CreateFileW(p.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Starts `exe` with `args`, its output (if any) going to `output`.
CScopedHandle Start(const fs::path& exe, const std::wstring& args = L"", const fs::path& output = {}) {
    std::wstring cmd = L"\"" + exe.wstring() + L"\" " + args;
    CScopedFile out = output.empty() ? CScopedFile() : OutputFile(output);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (out) {
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = out.Get();
        si.hStdError = out.Get();
    }
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.wstring().c_str(), cmd.data(), nullptr, nullptr, bool(out), CREATE_NO_WINDOW, nullptr,
                        nullptr, &si, &pi))
        return CScopedHandle();
    const CScopedHandle thread(pi.hThread);
    return CScopedHandle(pi.hProcess);
}

// The exit code once the process ended within `ms`; one still running is ended.
DWORD WaitForExit(HANDLE process, DWORD ms) {
    if (WaitForSingleObject(process, ms) != WAIT_OBJECT_0) {
        TerminateProcess(process, 9);
        return STILL_ACTIVE;
    }
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    return code;
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The launcher's waiting window, which no enumeration of the desktop finds.
HWND LauncherWindow() { return FindWindowExW(HWND_MESSAGE, nullptr, WidePtr(kLauncherWindowClass), nullptr); }

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const std::wstring pipe =
            L"Q7TLauncherTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        root_ = fs::temp_directory_path() / (L"q7t launcher test " + pipe);
        dir_ = root_ / L"Program Files";
        fs::remove_all(root_);
        fs::create_directories(dir_);
        fs::copy_file(L"" Q7T_TEST_BIN_DIR L"\\Start.exe", dir_ / L"Start.exe");
        // The launcher, the virtual mouse and the stand-in program inherit these.
        SetEnvironmentVariableW(L"Q7T_DEVICE", L"virtual");
        SetEnvironmentVariableW(L"Q7T_VIRTUAL_MOUSE_PIPE", pipe.c_str());
        SetEnvironmentVariableW(L"Q7T_VIRTUAL_MOUSE_LOG", (root_ / L"requests.log").wstring().c_str());
    }
    void TearDown() override {
        for (CScopedHandle* p : {&launcher_, &mouse_}) {
            if (*p && WaitForSingleObject(p->Get(), 0) == WAIT_TIMEOUT) {
                if (p == &mouse_) Mouse(L"quit");
                WaitForExit(p->Get(), 5000);
            }
            p->Reset();
        }
        for (const wchar_t* name : {L"Q7T_DEVICE", L"Q7T_VIRTUAL_MOUSE_PIPE", L"Q7T_VIRTUAL_MOUSE_LOG"})
            SetEnvironmentVariableW(name, nullptr);
        // The stand-in program may still be ending, its file still mapped.
        WaitFor(
            [this] {
                std::error_code ec;
                fs::remove_all(root_, ec);
                return !ec;
            },
            10000);
    }

    ::testing::AssertionResult StartMouse(bool plugged) {
        mouse_ =
            Start(L"" Q7T_TEST_BIN_DIR L"\\VirtualMouse.exe", plugged ? L"" : L"--unplugged", root_ / L"mouse.out");
        if (!mouse_) return ::testing::AssertionFailure() << "the virtual mouse did not start";
        const std::wstring path = VirtualMousePipePath();
        if (WaitFor([&] { return CScopedHandle(ConnectVirtualMouse(path, 0)) || !Running(mouse_); }, 15000) &&
            Running(mouse_))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the virtual mouse does not serve: " << ReadText(root_ / L"mouse.out");
    }

    // A script command of the virtual mouse: its exit code and what it said.
    std::pair<DWORD, std::string> Mouse(const std::wstring& command) {
        static std::atomic<int> n{0};
        const fs::path out = root_ / (L"command" + std::to_wstring(++n) + L".out");
        CScopedHandle p = Start(L"" Q7T_TEST_BIN_DIR L"\\VirtualMouse.exe", command, out);
        DWORD code = p ? WaitForExit(p.Get(), 20000) : 1;
        p.Reset();
        return {code, ReadText(out)};
    }

    static bool Running(const CScopedHandle& process) { return WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT; }
    bool Launched() const { return fs::exists(dir_ / L"launched.txt"); }
    bool WaitLaunched() const {
        return WaitFor([this] { return Launched() && fs::file_size(dir_ / L"launched.txt") > 0; }, 10000);
    }
    void InstallProgram() { fs::copy_file(L"" Q7T_TEST_BIN_DIR L"\\launch_probe.exe", dir_ / L"Q7TMouse.exe"); }

    fs::path root_, dir_;
    CScopedHandle mouse_, launcher_;
};

TEST_F(LauncherTest, StartsTheProgramFromItsOwnFolderEvenWithSpaces) {
    ASSERT_TRUE(StartMouse(true));
    InstallProgram();
    launcher_ = Start(dir_ / L"Start.exe");
    ASSERT_TRUE(launcher_);
    EXPECT_EQ(WaitForExit(launcher_.Get(), 20000), 0u);
    EXPECT_TRUE(WaitLaunched());
}

TEST_F(LauncherTest, EndsWithZeroWhenTheProgramIsMissing) {
    ASSERT_TRUE(StartMouse(true));
    launcher_ = Start(dir_ / L"Start.exe");
    ASSERT_TRUE(launcher_);
    EXPECT_EQ(WaitForExit(launcher_.Get(), 20000), 0u);
    EXPECT_FALSE(Launched());
}

TEST_F(LauncherTest, WithoutTheMouseWaitsAndStartsTheProgramWhenItIsPluggedIn) {
    ASSERT_TRUE(StartMouse(false));
    InstallProgram();
    launcher_ = Start(dir_ / L"Start.exe");
    ASSERT_TRUE(launcher_);
    // Its window, once there, is listening: the presence was looked at after it.
    ASSERT_TRUE(WaitFor([&] { return LauncherWindow() || !Running(launcher_); }, 15000));
    HWND window = LauncherWindow();
    ASSERT_TRUE(window) << "the launcher ended without waiting";
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    EXPECT_EQ(owner, GetProcessId(launcher_.Get()));
    EXPECT_FALSE(Launched());

    // Another device arriving is heard and waited past: once the sent message
    // is answered the window is still there and nothing was started.
    const wchar_t other[] = L"\\\\?\\USB#VID_046D&PID_C077#1#{A5DCBF10-6530-11D2-901F-00C04FB951ED}";
    std::vector<std::uint8_t> buffer(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + sizeof other);
    auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
    broadcast->dbcc_size = DWORD(buffer.size());
    broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    broadcast->dbcc_classguid = ToGuid(kUsbDeviceInterface);
    std::memcpy(broadcast->dbcc_name, other, sizeof other);
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, LPARAM(broadcast), SMTO_ABORTIFHUNG,
                                    10000, &result));
    EXPECT_EQ(LauncherWindow(), window);
    EXPECT_TRUE(Running(launcher_));
    EXPECT_FALSE(Launched());

    // A second launcher leaves the waiting to the first.
    CScopedHandle second = Start(dir_ / L"Start.exe");
    ASSERT_TRUE(second);
    EXPECT_EQ(WaitForExit(second.Get(), 20000), 0u);
    EXPECT_EQ(LauncherWindow(), window);
    EXPECT_EQ(FindWindowExW(HWND_MESSAGE, window, WidePtr(kLauncherWindowClass), nullptr), nullptr);
    EXPECT_FALSE(Launched());

    const auto [code, said] = Mouse(L"plug");
    EXPECT_EQ(code, 0u) << said;
    EXPECT_NE(said.find("1 window(s) told"), std::string::npos) << said;
    EXPECT_TRUE(WaitLaunched());
    EXPECT_EQ(WaitForExit(launcher_.Get(), 10000), 0u);
    EXPECT_EQ(LauncherWindow(), nullptr);
}

}  // namespace
