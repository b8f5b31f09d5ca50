// Recording fakes of the ports: each keeps what it was asked to do, in order,
// instead of doing it. Tests read the records; the dry run of q7tctl prints them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Pauses.h"
#include "platform/PointerSettings.h"
#include "platform/ProtocolLog.h"
#include "platform/UserMessages.h"
#include "platform/WriteProgress.h"

// Records each pause in the log instead of sleeping.
class CRecordingPauses : public IPauses {
public:
    explicit CRecordingPauses(ProtocolLog& log) : log_(log) {}
    void Pause(std::uint32_t ms) override { log_.push_back({ProtocolStep::Pause, ms, {}, true}); }

private:
    ProtocolLog& log_;
};

// Records the progress dialog's life and positions in a protocol log.
class CRecordingProgress : public IWriteProgress {
public:
    explicit CRecordingProgress(ProtocolLog& log) : log_(log) {}
    void Open() override { log_.push_back({ProtocolStep::ProgressOpened, 0, {}, true}); }
    void SetPosition(int position) override {
        log_.push_back({ProtocolStep::Progress, std::uint32_t(position), {}, true});
    }
    void Close() override { log_.push_back({ProtocolStep::ProgressClosed, 0, {}, true}); }

private:
    ProtocolLog& log_;
};

// Records the pointer options instead of setting them.
class CRecordingPointerSettings : public IPointerSettings {
public:
    void SetMouse(const std::array<int, 3>& values) override { mouse.push_back(values); }
    void SetMouseSpeed(int speed) override { speeds.push_back(speed); }
    std::vector<std::array<int, 3>> mouse;
    std::vector<int> speeds;
};

// Records the messages instead of showing them.
class CRecordingMessages : public IUserMessages {
public:
    void ShowInfo(const std::u16string& text) override { shown.push_back(text); }
    std::vector<std::u16string> shown;
};
