// CInfoDlg: the program's own message box. A small skinned modal dialog with
// one text under the title str_tips (also the dialog's name and, over the
// painted text, a label screen readers read), an OK button (mode 0), OK and Cancel
// (mode 1) or three answers (mode 2: `answers`, the last one Cancel's), and
// a close button in its top-right corner. The modal run returns 1 for OK (or
// the first answer), kInfoSecondAnswer for the second answer and 2 for
// Cancel or close. ShowInfoMessage and AskInfoQuestion are the one-call
// forms used for the program's messages and questions.
#pragma once

#include <array>
#include <string>

#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CSkinnedDialog.h"
#include "controls/win/KeyboardFocus.h"
#include "ui/TextLabel.h"

// The empty dialog template and the skin images (330 × 160) per mode.
constexpr UINT IDD_INFO_DIALOG = 150;
constexpr UINT IDB_INFO_OK_NORMAL = 148;
constexpr UINT IDB_INFO_OK_OVER = 144;
constexpr UINT IDB_INFO_OK_PRESSED = 146;
constexpr UINT IDB_INFO_QUESTION_NORMAL = 147;
constexpr UINT IDB_INFO_QUESTION_OVER = 149;
constexpr UINT IDB_INFO_QUESTION_PRESSED = 145;

// What the run returns for the second of three answers (IDNO).
constexpr INT_PTR kInfoSecondAnswer = 7;

class CInfoDlg : public CSkinnedDialog {
public:
    explicit CInfoDlg(HWND parent = nullptr);
    ~CInfoDlg() override;

    CGDIBitmapBtn& OkButton() { return m_ok; }
    CGDIBitmapBtn& CancelButton() { return m_cancel; }
    CGDIBitmapBtn& CloseButton() { return m_close; }
    CGDIBitmapBtn& SecondButton() { return m_second; }

    std::u16string text;  // the message, empty by default
    int mode = 0;  // 0: OK only; 1: OK and Cancel; 2: three answers
    std::array<std::u16string, 3> answers;  // mode 2's captions, left to right

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG& message) override;
    // The message and the title str_tips.
    void PaintTexts(HDC dc) const override;
    std::vector<ClickHandler> Clicks() override;

private:
    CGDIBitmapBtn m_ok, m_second, m_cancel, m_close;
    CTextLabel m_message;  // the message as screen readers read it
};

// Shows `text` in an information dialog of `mode` and returns its result.
// While it runs, InfoMessageShowing() is true, which tells the main window
// not to exit.
INT_PTR ShowInfoMessage(const std::u16string& text, int mode = 0, HWND parent = nullptr);
bool InfoMessageShowing();
// Asks `text` with three answers (the last one Cancel's): IDOK, kInfoSecondAnswer or IDCANCEL.
INT_PTR AskInfoQuestion(const std::u16string& text, const std::array<std::u16string, 3>& answers, HWND parent);
