#include "app/RemoteRequest.h"

#include "device/SettingsRecords.h"
#include "platform/ByteOrder.h"

namespace {
constexpr std::uint32_t kMagic = 0x52543751;
}  // namespace

std::vector<std::uint8_t> EncodeRemoteRequest(const RemoteRequest& request) {
    std::vector<std::uint8_t> bytes(kRemoteRequestSize, 0);
    WriteLE32(&bytes[0], kMagic);
    WriteLE32(&bytes[4], kRemoteVersion);
    WriteLE32(&bytes[8], std::uint32_t(request.command));
    WriteLE32(&bytes[12], std::uint32_t(request.profile));
    WriteLE32(&bytes[16], request.senderProcess);
    return bytes;
}

std::optional<RemoteRequest> DecodeRemoteRequest(std::span<const std::uint8_t> bytes, RemoteAnswer& answer) {
    answer = RemoteAnswer::BadRequest;
    if (bytes.size() < 8 || ReadLE32(&bytes[0]) != kMagic) return std::nullopt;
    // A later version may be longer; its layout is not ours to guess.
    if (ReadLE32(&bytes[4]) != kRemoteVersion) {
        answer = RemoteAnswer::UnknownVersion;
        return std::nullopt;
    }
    if (bytes.size() != kRemoteRequestSize) return std::nullopt;
    RemoteRequest request;
    std::uint32_t command = ReadLE32(&bytes[8]);
    std::uint32_t profile = ReadLE32(&bytes[12]);
    if (command == std::uint32_t(RemoteCommand::SwitchProfile) && profile < std::uint32_t(kProfileCount)) {
        request.command = RemoteCommand::SwitchProfile;
        request.profile = int(profile);
    } else if (command == std::uint32_t(RemoteCommand::Apply) && profile == 0) {
        request.command = RemoteCommand::Apply;
    } else {
        return std::nullopt;
    }
    request.senderProcess = ReadLE32(&bytes[16]);
    return request;
}

RemoteAnswer DecideRemote(const RemoteRequest& request, const RemoteFacts& facts) {
    // Another user's script does not change this user's mouse.
    if (!facts.sameSession) return RemoteAnswer::OtherSession;
    // A dialog waits for the user: what it answers would act on a changed page.
    if (facts.dialogOpen) return RemoteAnswer::DialogOpen;
    if (!facts.mouseConnected) return RemoteAnswer::NotConnected;
    // Apply writes the page, edits and all; a switch would drop them.
    if (request.command == RemoteCommand::SwitchProfile && facts.unappliedEdits) return RemoteAnswer::UnappliedEdits;
    return RemoteAnswer::Done;
}

int RemoteExitStatus(std::optional<RemoteAnswer> answer) {
    if (!answer) return kRemoteNotRunning;
    return *answer == RemoteAnswer::Done ? 0 : 1;
}

std::string RemoteAnswerText(std::intptr_t result) {
    switch (RemoteAnswer(result)) {
    case RemoteAnswer::Done: return "done";
    case RemoteAnswer::NotConnected: return "refused: the mouse is not connected";
    case RemoteAnswer::DialogOpen: return "refused: a dialog of the program is open";
    case RemoteAnswer::UnappliedEdits: return "refused: the page holds changes not yet applied";
    case RemoteAnswer::OtherSession: return "refused: the program runs in another user's session";
    case RemoteAnswer::UnknownVersion: return "refused: the program takes another version of requests";
    case RemoteAnswer::BadRequest: return "refused: the program does not take this request";
    case RemoteAnswer::WriteFailed: return "the settings did not reach the mouse";
    }
    if (result == 0) return "the program does not take requests (an older version)";
    return "the program answered " + std::to_string(result);
}
