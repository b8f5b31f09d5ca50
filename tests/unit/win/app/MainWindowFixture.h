// The main window against the simulated mouse (behind the recording driver
// device), an in-memory registry and a temporary program folder with real
// profile files, for the main window's tests and for what a screen reader
// finds in it. The window runs modeless here; the information dialogs it
// opens are answered by a timer.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "app/win/CQ3MouseDlg.h"
#include "app/win/EventActionRunner.h"
#include "platform/fake/FakeDriverDevice.h"
#include "platform/fake/MemoryRegistry.h"
#include "platform/fake/Recording.h"
#include "virtual-mouse/SimulatedMouse.h"

// Answers the next information dialog: with OK (Enter) or Cancel (Escape),
// after running `during` while it is open.
struct InfoAnswer {
    bool ok = false;
    std::function<void()> during;
    int shown = 0;
    std::u16string text;
};
void ArmAnswer(InfoAnswer& answer);

class TestMainDlg : public CQ3MouseDlg {
public:
    using CQ3MouseDlg::CQ3MouseDlg;
    // What the file dialog answers: a path, or nothing for Cancel; `during`
    // runs while it is "open".
    std::optional<std::u16string> chosenFile;
    std::function<void()> duringFileDialog;
    int fileDialogs = 0;

protected:
    bool ChooseProgramFile(std::u16string& path) override {
        ++fileDialogs;
        if (duringFileDialog) duringFileDialog();
        if (!chosenFile) return false;
        path = *chosenFile;
        return true;
    }
};

// What the window's program actions would play, open and run.
struct RecordingActions : IEventActionRunner {
    bool PlaySoundFile(const std::u16string& path) override { return Called(u"sound " + path); }
    bool Open(const std::u16string& path) override { return Called(u"open " + path); }
    bool Run(const std::string& command) override {
        return Called(u"run " + std::u16string(command.begin(), command.end()));
    }
    bool Called(std::u16string call) {
        calls.push_back(std::move(call));
        return !fails;
    }
    std::vector<std::u16string> calls;
    bool fails = false;
};

void Click(HWND owner, HWND button);
// A child's window rectangle in its parent's client coordinates.
RECT RectIn(HWND child, HWND parent);
std::vector<std::uint8_t> ReadWholeFile(const std::wstring& path);

// The window's surroundings, with zeroed settings records; `Start` makes the
// window, which each test's TearDown destroys before putting back what it
// changed.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture();

    TestMainDlg& Start();
    HWND Hwnd() const { return window->Hwnd(); }
    std::wstring ProfileFile(int n) const;
    std::size_t Requests() const;
    // Commands (first payload word) of the 180-byte requests so far.
    std::vector<std::uint32_t> Commands() const;
    void SendDeviceChange(WPARAM event, const std::wstring& path);

    TempFolder folder;
    std::u16string programFolder;
    CSimulatedMouse mouse;
    ProtocolLog log;
    CFakeDriverDevice device{log, &mouse};
    CRecordingPauses pauses{log};
    CMemoryRegistry registry;
    CMemoryRegistry user;  // the user's own registry: what is told once per user
    CRecordingMessages messages;
    CRecordingPointerSettings pointer;
    RecordingActions actions;
    std::u16string foreground = u"explorer.exe";
    std::unique_ptr<DeviceSettings> settings = std::make_unique<DeviceSettings>();
    std::unique_ptr<ConfigInfo> config = std::make_unique<ConfigInfo>();
    std::unique_ptr<TestMainDlg> window;
};

// With short texts of its own for the keys the window shows, and the cursor
// away from the window.
class MainWindowTest : public MainWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::pair<std::u16string*, std::u16string>> saved;
};
