// CProgressDlg: the small skinned window that shows how far a settings write
// has come. It is made modeless, without an owner, for one write, shows a
// fixed message over its picture and a progress bar, forces itself to the
// foreground and is destroyed when the write ends. The write runs on the UI
// thread, so every position change repaints the window at once.
#pragma once

#include <memory>

#include "controls/win/CPngHProgressBar.h"
#include "ui/Dialog.h"
#include "ui/Gdiplus.h"

constexpr UINT IDD_PROGRESS_TEMPLATE = 151;

// The dialog's two pictures (skins\Progress_Bar\), read the first time a
// dialog needs them. An owner that opens a dialog for every write keeps one
// set for all of them: reading them costs milliseconds of each write.
struct ProgressPictures {
    std::unique_ptr<Gdiplus::Bitmap> background, bar;
};

class CProgressDlg : public CDialog {
public:
    // `parent` is remembered but not made the window's owner. `pictures`, when
    // given, outlives the dialog and is filled by the first one that needs it.
    explicit CProgressDlg(CWindow* parent = nullptr, ProgressPictures* pictures = nullptr);
    ~CProgressDlg() override;

    // Creates the window from its template and shows it.
    bool Open();
    void SetProgress(int position);

    int RequestedPosition() const { return m_requested; }
    CPngHProgressBar& Bar() { return m_bar; }
    // Renders the dialog's face (picture and message) at (0, 0).
    void Draw(HDC dc) const;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();

    CPngHProgressBar m_bar;
    ProgressPictures m_ownPictures;
    ProgressPictures& m_pictures;
    int m_requested = 0;
};
