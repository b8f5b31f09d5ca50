// Pauses port: every sleep of the driver protocol goes through it, so tests
// record the pacing instead of waiting.
#pragma once

#include <cstdint>
#include <functional>

class IPauses {
public:
    virtual ~IPauses() = default;
    virtual void Pause(std::uint32_t milliseconds) = 0;
    // Runs `work` (no request of the mouse) within a pause: the pause lasts
    // `milliseconds` from the start of the work, or as long as the work takes.
    // Without a clock, the work comes first and the whole pause after it.
    virtual void PauseAround(std::uint32_t milliseconds, const std::function<void()>& work) {
        work();
        Pause(milliseconds);
    }
};

// Really sleeps (Win32 Sleep, or the host's sleep).
IPauses& SystemPauses();
