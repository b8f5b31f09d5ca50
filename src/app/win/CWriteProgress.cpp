#include "app/win/CWriteProgress.h"

void CWriteProgress::Open() {
    m_dialog = std::make_unique<CProgressDlg>(m_parent, &m_pictures);
    if (!m_dialog->Open()) m_dialog.reset();
}

void CWriteProgress::SetPosition(int position) {
    if (m_dialog) m_dialog->SetProgress(position);
}
