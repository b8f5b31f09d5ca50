// CAboutDlg: About, from the notification menu and the main window's footer.
// A small skinned dialog on the information box's face: the product's name
// and version, the folders the program uses, whether the mouse is connected,
// "Copy support information" (SupportText to the clipboard), "Back up...",
// "Restore..." and OK. The two last end the dialog with kAboutBackUp or
// kAboutRestore: the main window does them once About is closed.
#pragma once

#include <string>

#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CSkinnedDialog.h"
#include "ui/TextLabel.h"

constexpr INT_PTR kAboutBackUp = 100, kAboutRestore = 101;

class CAboutDlg : public CSkinnedDialog {
public:
    struct Facts {
        std::u16string programFolder;
        std::u16string profileFolder;
        bool mouseConnected = false;
        std::u16string supportText;
    };
    CAboutDlg(const Facts& facts, HWND parent);
    ~CAboutDlg() override;

    CGDIBitmapBtn& CopyButton() { return m_copy; }

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG& message) override;
    void PaintTexts(HDC dc) const override;
    std::vector<ClickHandler> Clicks() override;

private:
    void CopySupportText();
    // The painted lines, one to a line: what the face shows and a screen reader reads.
    std::u16string Lines() const;

    Facts m_facts;
    bool m_copied = false;
    CGDIBitmapBtn m_ok, m_close, m_copy, m_backUp, m_restore;
    CTextLabel m_text;
};

// The Windows version as "major.minor.build", as the system itself tells it.
std::u16string WindowsVersionText();
