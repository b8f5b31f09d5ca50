#include "MainWindowFixture.h"

#include <dbt.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "controls/win/CInfoDlg.h"
#include "controls/win/KeyboardFocus.h"
#include "localization/TextTable.h"
#include "platform/ByteOrder.h"

namespace {

InfoAnswer* g_answer = nullptr;

void CALLBACK AnswerInfoDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowW(nullptr, L"VeldaQ7TInfoDlg");
    if (!dialog || !g_answer) return;
    KillTimer(nullptr, id);
    ++g_answer->shown;
    if (auto* info = dynamic_cast<CInfoDlg*>(CWindow::FromHandle(dialog))) g_answer->text = info->text;
    if (g_answer->during) g_answer->during();
    PostMessageW(dialog, WM_KEYDOWN, g_answer->ok ? VK_RETURN : VK_ESCAPE, 0);
}

}  // namespace

void ArmAnswer(InfoAnswer& answer) {
    g_answer = &answer;
    SetTimer(nullptr, 0, 20, AnswerInfoDialog);
}

void Click(HWND owner, HWND button) { SendMessageW(owner, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), LPARAM(button)); }

RECT RectIn(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::vector<std::uint8_t> ReadWholeFile(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

MainWindowFixture::MainWindowFixture() {
    std::memset(settings.get(), 0, sizeof *settings);
    std::memset(config.get(), 0, sizeof *config);
    std::wstring f = folder.Path(L"");
    programFolder = std::u16string(f.begin(), f.end());
    if (programFolder.back() != u'\\') programFolder += u'\\';
}

TestMainDlg& MainWindowFixture::Start() {
    MainWindowPorts ports{
        device,    pauses,   registry, SystemProfileFiles(),          *settings, *config, programFolder,
        &messages, &pointer, &actions, [this] { return foreground; }, &user};
    window = std::make_unique<TestMainDlg>(ports);
    EXPECT_TRUE(window->Create());
    Pump();
    // The window shows its focus look from the start; these tests click with
    // messages, without the mouse press that hides it, so Enter in the
    // dialogs they answer keeps the dialog's own meaning, as after a click.
    ShowFocusCues(false);
    return *window;
}

std::wstring MainWindowFixture::ProfileFile(int n) const {
    return std::wstring(programFolder.begin(), programFolder.end()) + L"Profile\\Profile" + std::to_wstring(n) +
           L".cfg";
}

std::size_t MainWindowFixture::Requests() const {
    return std::size_t(
        std::count_if(log.begin(), log.end(), [](const ProtocolStep& s) { return s.kind == ProtocolStep::Request; }));
}

std::vector<std::uint32_t> MainWindowFixture::Commands() const {
    std::vector<std::uint32_t> out;
    for (const ProtocolStep& s : log)
        if (s.kind == ProtocolStep::Request && s.value == IOCTL_SEND_REQUEST && s.bytes.size() >= 4)
            out.push_back(ReadLE32(s.bytes.data()));
    return out;
}

void MainWindowFixture::SendDeviceChange(WPARAM event, const std::wstring& path) {
    std::vector<std::uint8_t> buffer(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) +
                                     (path.size() + 1) * sizeof(wchar_t));
    auto* d = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
    d->dbcc_size = DWORD(buffer.size());
    d->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::memcpy(d->dbcc_name, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(SendMessageW(Hwnd(), WM_DEVICECHANGE, event, LPARAM(buffer.data())), TRUE);
}

void MainWindowTest::SetUp() {
    std::u16string* keys[] = {&str_profile1,     &str_profile2,      &str_profile3, &str_profile4,
                              &str_profile5,     &str_apply,         &str_reset,    &str_resetinfo,
                              &str_msg7,         &str_program_title, &str_autopath, &str_proname,
                              &str_soft_version, &str_tips,          &str_ok,       &str_cancel};
    const char16_t* texts[] = {u"Profile 1",
                               u"Profile 2",
                               u"Profile 3",
                               u"Profile 4",
                               u"Profile 5",
                               u"Apply",
                               u"Reset",
                               u"Reset all settings?",
                               u"Program already bound",
                               u"Q7T Mouse",
                               u"Auto switch",
                               u"Profile name:",
                               u"Version 1.0",
                               u"Tips",
                               u"OK",
                               u"Cancel"};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        saved.push_back({keys[i], *keys[i]});
        *keys[i] = texts[i];
    }
    SetCursorPos(1270, 1010);
}

void MainWindowTest::TearDown() {
    window.reset();
    for (auto& [key, text] : saved) *key = text;
    g_answer = nullptr;
}
