// profile switch N and apply, on Windows: asked of the program running on
// this desktop through a WM_COPYDATA message to its main window
// (app/RemoteRequest.h), for scripts and launchers. Exit status 0 when done,
// 1 when refused, 3 when the program is not running.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/RemoteRequest.h"
#include "device/SettingsRecords.h"
#include "platform/SharedNames.h"
#include "tools/Commands.h"

namespace {

// A switch and its write take a few seconds; a program that answers nothing
// this long is hung.
constexpr UINT kAnswerTimeoutMs = 60000;

int Ask(const RemoteRequest& request) {
    std::wstring title(std::begin(kMainWindowTitle), std::end(kMainWindowTitle) - 1);
    HWND window = FindWindowW(nullptr, title.c_str());
    if (!window) {
        std::fputs("q7tctl: the program is not running\n", stderr);
        return RemoteExitStatus(std::nullopt);
    }
    std::vector<std::uint8_t> bytes = EncodeRemoteRequest(request);
    COPYDATASTRUCT data{kRemoteRequestTag, DWORD(bytes.size()), bytes.data()};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                             kAnswerTimeoutMs, &result)) {
        if (!IsWindow(window)) {
            std::fputs("q7tctl: the program ended before it answered\n", stderr);
            return RemoteExitStatus(std::nullopt);
        }
        std::fputs("q7tctl: the program did not answer\n", stderr);
        return 1;
    }
    auto answer = RemoteAnswer(std::intptr_t(result));
    if (answer == RemoteAnswer::Done) return 0;
    std::fprintf(stderr, "q7tctl: %s\n", RemoteAnswerText(std::intptr_t(result)).c_str());
    return RemoteExitStatus(answer);
}

}  // namespace

int RunRemoteSwitch(CommandArgs args) {
    if (args.size() != 1) return kUsageError;
    const char* word = args[0];
    if (std::strlen(word) != 1 || word[0] < '1' || word[0] > '0' + kProfileCount) return kUsageError;
    return Ask({RemoteCommand::SwitchProfile, word[0] - '1', GetCurrentProcessId()});
}

int RunRemoteApply(CommandArgs args) {
    if (!args.empty()) return kUsageError;
    return Ask({RemoteCommand::Apply, 0, GetCurrentProcessId()});
}
