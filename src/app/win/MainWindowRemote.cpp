// CQ3MouseDlg: the requests of q7tctl.exe (profile switch N, apply) that come
// as WM_COPYDATA. The layout and the rules of what is refused are
// app/RemoteRequest.h's; here the window gathers what it knows and, when the
// rules allow, does what its Apply button and profile selectors do.
#include <windows.h>

#include "app/RemoteRequest.h"
#include "app/win/CQ3MouseDlg.h"

namespace {

// The session a process runs in; nothing when it cannot be told.
std::optional<DWORD> SessionOf(DWORD process) {
    DWORD session = 0;
    if (!ProcessIdToSessionId(process, &session)) return std::nullopt;
    return session;
}

}  // namespace

LRESULT CQ3MouseDlg::OnRemoteRequest(LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // Another sender's data: not ours to answer.
    if (!data || data->dwData != kRemoteRequestTag) return 0;
    RemoteAnswer answer = RemoteAnswer::BadRequest;
    const auto* bytes = static_cast<const std::uint8_t*>(data->lpData);
    std::optional<RemoteRequest> request =
        bytes ? DecodeRemoteRequest(std::span<const std::uint8_t>(bytes, data->cbData), answer) : std::nullopt;
    if (!request) return LRESULT(answer);
    // A process that cannot be looked at (gone, or of another user) counts as another session's.
    std::optional<DWORD> sender = SessionOf(request->senderProcess);
    std::optional<DWORD> own = SessionOf(GetCurrentProcessId());
    RemoteFacts facts{.sameSession = sender && own && *sender == *own,
                      .mouseConnected = m_initialized && IsMousePresent(),
                      // A modal dialog of the window disables it, whoever opened it.
                      .dialogOpen = !m_initialized || OwnDialogOpen() || !IsWindowEnabled(m_hWnd),
                      .unappliedEdits = m_controller.HasUnappliedEdits()};
    answer = DecideRemote(*request, facts);
    if (answer != RemoteAnswer::Done) return LRESULT(answer);
    const int index = request->command == RemoteCommand::SwitchProfile ? request->profile : -1;
    return LRESULT(m_controller.ApplyRequested(index) ? RemoteAnswer::Done : RemoteAnswer::WriteFailed);
}
