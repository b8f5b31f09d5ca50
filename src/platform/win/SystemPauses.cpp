#include <windows.h>

#include "platform/Pauses.h"

namespace {

double Elapsed(const LARGE_INTEGER& since, const LARGE_INTEGER& frequency) {
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return double(now.QuadPart - since.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Returns once `ms` milliseconds have passed since `since`, never earlier.
// A sleep ends up to a millisecond late and a pause rounded up to whole
// milliseconds adds as much again; an Apply holds some twenty pauses. So the
// whole milliseconds but the last are slept and the rest is waited out
// against the clock, giving the processor away meanwhile.
void WaitUntil(const LARGE_INTEGER& since, const LARGE_INTEGER& frequency, double ms) {
    for (double left = ms - Elapsed(since, frequency); left > 0; left = ms - Elapsed(since, frequency)) {
        if (left >= 2.0)
            ::Sleep(DWORD(left) - 1);
        else
            ::SwitchToThread();
    }
}

class CWin32Pauses : public IPauses {
public:
    CWin32Pauses() { ::QueryPerformanceFrequency(&frequency_); }

    void Pause(std::uint32_t ms) override {
        PauseAround(ms, [] {});
    }

    void PauseAround(std::uint32_t ms, const std::function<void()>& work) override {
        LARGE_INTEGER start{};
        ::QueryPerformanceCounter(&start);
        work();
        WaitUntil(start, frequency_, double(ms));
    }

private:
    LARGE_INTEGER frequency_{};
};

}  // namespace

IPauses& SystemPauses() {
    static CWin32Pauses pauses;
    return pauses;
}
