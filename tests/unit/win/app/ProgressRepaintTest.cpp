// The progress dialog repaints its bar during a write only when the filled
// width changes: every repaint holds up the write on the UI thread.
#include <windows.h>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "app/win/CProgressDlg.h"

namespace {

int g_barPaints = 0;
WNDPROC g_barProc = nullptr;

LRESULT CALLBACK CountingBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) ++g_barPaints;
    return CallWindowProcW(g_barProc, window, message, wParam, lParam);
}

TEST(ProgressRepaintTest, TheBarIsRepaintedOnlyWhenItsFillChanges) {
    GraphicsSession graphics;
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Open());
    HWND bar = dialog.Bar().Hwnd();
    ASSERT_NE(bar, nullptr);
    g_barProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(bar, GWLP_WNDPROC, LONG_PTR(CountingBarProc)));
    struct Step {
        int position;
        bool repainted;
    };
    // Positions outside 0..100 show the minimum.
    const Step steps[] = {{10, true}, {10, false}, {0, true},  {101, false}, {-1, false},
                          {40, true}, {40, false}, {95, true}, {100, true},  {100, false}};
    for (Step step : steps) {
        g_barPaints = 0;
        dialog.SetProgress(step.position);
        EXPECT_EQ(g_barPaints > 0, step.repainted) << step.position;
        EXPECT_EQ(dialog.RequestedPosition(), step.position);
    }
    SetWindowLongPtrW(bar, GWLP_WNDPROC, LONG_PTR(g_barProc));
}

}  // namespace
