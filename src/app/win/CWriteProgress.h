// CWriteProgress: the progress dialog of the main window's writes. The write
// sequence drives it through IWriteProgress; it opens a CProgressDlg for one
// write and destroys it when the write ends, and keeps the dialog's pictures
// for every write (reading them costs milliseconds of each one).
#pragma once

#include <memory>

#include "app/win/CProgressDlg.h"
#include "platform/WriteProgress.h"

class CWriteProgress : public IWriteProgress {
public:
    // `parent` is the window the dialogs remember (see CProgressDlg).
    explicit CWriteProgress(CWindow* parent) : m_parent(parent) {}

    void Open() override;
    void SetPosition(int position) override;
    void Close() override { m_dialog.reset(); }

    // The dialog of the write going on; null between writes.
    CProgressDlg* Dialog() const { return m_dialog.get(); }

private:
    CWindow* m_parent;
    ProgressPictures m_pictures;  // before the dialog, which uses them
    std::unique_ptr<CProgressDlg> m_dialog;
};
