// The system side of the mouse's program actions: a program that cannot be
// started is refused at once, and one that starts but ends in failure is
// told to the window afterwards, never one that succeeds.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "app/win/EventActionRunner.h"
#include "platform/win/ScopedHandles.h"

namespace {

struct Failure {
    WPARAM word;
    LPARAM status;
};

// The next kWmActionFailed posted to `window`, or nothing within 20 s.
std::optional<Failure> NextFailure(HWND window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        MSG message;
        if (PeekMessageW(&message, window, kWmActionFailed, kWmActionFailed, PM_REMOVE))
            return Failure{message.wParam, message.lParam};
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE);
    }
    return std::nullopt;
}

TEST(EventActionRunnerTest, AProgramThatEndsInFailureIsToldToTheWindowAndOneThatSucceedsIsNot) {
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    // Started first, ends well: nothing may be posted for it.
    const std::filesystem::path marker = std::filesystem::temp_directory_path() / "q7t-runner-marker.txt";
    std::filesystem::remove(marker);
    CWin32EventActionRunner succeeding(window, 0x4000C900);
    ASSERT_TRUE(succeeding.Run("cmd /c echo done> \"" + marker.string() + "\""));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    ASSERT_TRUE(std::filesystem::exists(marker));

    CWin32EventActionRunner failing(window, 0x4000CB00);
    ASSERT_TRUE(failing.Run("cmd /c exit 7"));
    std::optional<Failure> failure = NextFailure(window);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->word, WPARAM(0x4000CB00));
    EXPECT_EQ(failure->status, LPARAM(7));

    // A program that is not there is refused at once, and nothing is posted.
    CWin32EventActionRunner missing(window, 0x4000CA00);
    EXPECT_FALSE(missing.Run("Q7TNoSuchProgram.exe -t window -p"));
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, window, kWmActionFailed, kWmActionFailed, PM_REMOVE));

    std::filesystem::remove(marker);
    DestroyWindow(window);
}

}  // namespace
