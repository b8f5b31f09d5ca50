#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/Pauses.h"

namespace {

double MillisecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Work done within a pause shortens what is left of it, never the pause: the
// mouse still sees at least the pause between two requests.
TEST(SystemPausesTest, WorkWithinAPauseNeverShortensIt) {
    IPauses& pauses = SystemPauses();
    struct Case {
        DWORD work, pause;
    } cases[] = {{0, 20}, {8, 20}, {19, 20}, {30, 10}};
    for (const Case& c : cases) {
        bool ran = false;
        const double took = MillisecondsOf([&] {
            pauses.PauseAround(c.pause, [&] {
                ran = true;
                Sleep(c.work);
            });
        });
        EXPECT_TRUE(ran);
        EXPECT_GE(took, double(c.pause > c.work ? c.pause : c.work)) << c.work << " within " << c.pause;
    }
}

// The short pauses of the protocol are waited out against the clock: none may
// end early, whatever the timer's granularity.
TEST(SystemPausesTest, APauseIsNeverShorterThanAsked) {
    IPauses& pauses = SystemPauses();
    for (std::uint32_t ms : {1u, 2u, 3u, 10u, 20u}) {
        for (int i = 0; i < 5; ++i) EXPECT_GE(MillisecondsOf([&] { pauses.Pause(ms); }), double(ms)) << ms << " ms";
    }
}
