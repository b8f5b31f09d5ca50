#include <windows.h>

#include "platform/Pauses.h"

namespace {
class CWin32Pauses : public IPauses {
public:
    void Pause(std::uint32_t ms) override { ::Sleep(ms); }

    void PauseAround(std::uint32_t ms, const std::function<void()>& work) override {
        LARGE_INTEGER frequency{}, start{}, end{};
        ::QueryPerformanceFrequency(&frequency);
        ::QueryPerformanceCounter(&start);
        work();
        ::QueryPerformanceCounter(&end);
        const double spent = double(end.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
        // Whole milliseconds, rounded up: the pause is never shorter than asked.
        if (spent < double(ms)) ::Sleep(DWORD(double(ms) - spent + 0.999));
    }
};
}  // namespace

IPauses& SystemPauses() {
    static CWin32Pauses pauses;
    return pauses;
}
