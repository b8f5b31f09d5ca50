// What q7tctl.exe asks of the running program ("profile switch N", "apply")
// and what the program answers: the request travels in a WM_COPYDATA message
// to the main window (dwData kRemoteRequestTag), the answer is the message's
// result. Both sides read the layout and the rules here, so that they are
// tested without a window; the window (app/win/MainWindowRemote.cpp) only
// gathers the facts and does what the rules allow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// WM_COPYDATA's dwData for a request: "Q7TR".
constexpr std::uintptr_t kRemoteRequestTag = 0x52543751;
// The layout's version; a program answers a request of another with UnknownVersion.
constexpr std::uint32_t kRemoteVersion = 1;

enum class RemoteCommand : std::uint32_t { SwitchProfile = 1, Apply = 2 };

// The request's bytes, little-endian:
//   0  magic "Q7TR" (LE32 0x52543751)
//   4  version
//   8  command
//  12  profile, 0-based (SwitchProfile; 0 for Apply)
//  16  the sending process's identifier: its session is checked
constexpr std::size_t kRemoteRequestSize = 20;

struct RemoteRequest {
    RemoteCommand command = RemoteCommand::Apply;
    int profile = 0;
    std::uint32_t senderProcess = 0;
};

// The message's result. 0 is what a window that does not know the request
// returns, so every answer is another value.
enum class RemoteAnswer : std::intptr_t {
    Done = 1,  // switched and applied, or applied: the mouse has it
    NotConnected = 2,
    DialogOpen = 3,
    UnappliedEdits = 4,  // a switch would drop the page's edits
    OtherSession = 5,  // the sender runs in another session (another user's)
    UnknownVersion = 6,
    BadRequest = 7,  // not a request, or no such profile
    WriteFailed = 8,
};

std::vector<std::uint8_t> EncodeRemoteRequest(const RemoteRequest& request);
// The request of these bytes, or nothing with `answer` saying why
// (UnknownVersion or BadRequest).
std::optional<RemoteRequest> DecodeRemoteRequest(std::span<const std::uint8_t> bytes, RemoteAnswer& answer);

// What the window knows when a request comes.
struct RemoteFacts {
    bool sameSession = false;  // the sender's session is the program's
    bool mouseConnected = false;
    bool dialogOpen = false;  // one of the window's modal dialogs or questions
    bool unappliedEdits = false;
};
// Done: the window may do what is asked; else the refusal to answer.
RemoteAnswer DecideRemote(const RemoteRequest& request, const RemoteFacts& facts);

// q7tctl's exit status: 0 done, 1 refused or failed, 3 the program is not
// running (nothing: no window to ask, or it went before it answered).
constexpr int kRemoteNotRunning = 3;
int RemoteExitStatus(std::optional<RemoteAnswer> answer);
// What q7tctl says on stderr when the answer is not Done; the raw result
// for a value it does not know (0: the program does not take requests).
std::string RemoteAnswerText(std::intptr_t result);
