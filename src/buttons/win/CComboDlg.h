// CComboDlg: the combination-key dialog run by the button page (template 158;
// looks 161 normal, 159 over, 160 pressed; 349 x 185, centred). Four boxes for
// Ctrl, Alt, Shift and Win and one key caught system-wide through HookTap.dll.
// The keyboard follows CombinationKeys: in the key box Enter, Esc and Space
// are recorded instead of ending the dialog, Tab and Shift+Tab reach OK, the
// close button and the boxes. OK ends with IDOK when something was set; the
// close button always with IDCANCEL.
#pragma once

#include "buttons/KeyCombination.h"
#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CSkinnedDialog.h"

constexpr UINT IDD_COMBO_TEMPLATE = 158;
constexpr UINT IDB_COMBO_NORMAL = 161;
constexpr UINT IDB_COMBO_OVER = 159;
constexpr UINT IDB_COMBO_PRESSED = 160;

class CComboDlg : public CSkinnedDialog {
public:
    explicit CComboDlg(HWND parent = nullptr);
    ~CComboDlg() override;

    // After IDOK: the combination and its code.
    const KeyCombination& Combination() const { return m_combination; }

    CGDIBitmapBtn& OkButton() { return m_ok; }
    CGDIBitmapBtn& CloseButton() { return m_close; }
    CGDIBitmapBtn& Box(int index) { return m_boxes[index]; }  // Ctrl, Alt, Shift, Win
    CGDIBitmapBtn& KeyBox() { return m_key; }

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG& message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The title, the tip and the combination so far.
    void PaintTexts(HDC dc) const override;
    std::vector<ClickHandler> Clicks() override;

private:
    void OnKey(std::uint32_t virtualKey, bool release);
    void Finish(bool ok);
    // OK or Cancel pressed by `virtualKey`.
    void EndByKey(std::uint32_t virtualKey, bool ok);
    ComboStop FocusedStop() const;
    HWND StopWindow(ComboStop stop);
    // The boxes and the key box show what m_keys holds.
    void ShowKeys();

    CGDIBitmapBtn m_ok, m_close, m_key;
    CGDIBitmapBtn m_boxes[4];
    CombinationKeys m_keys;
    bool m_hooked = false;
    // A key reported by the hook that ends the dialog, and how. The hook's
    // report comes before the key's own messages: the dialog ends on those
    // (or on the key's release), so that they do not reach the owner.
    std::uint32_t m_endingKey = 0;
    bool m_endingOk = false;
    KeyCombination m_combination{};
};
