// CButtonDlg: the button page, first page of the main window (template 132;
// looks 135 normal, 133 over, 134 pressed with the numbered circles lit).
// Seven labels name the functions of the mouse's seven controls; a click on
// one opens the function menu through SkinPop.dll, and the choice comes back
// as kWmMenuChoice. The rules are ButtonPage's; the window opens the dialogs
// it asks for and shows the labels. The main window reads the dialog-open
// flag to hold off its exit command while one of the page's dialogs runs.
#pragma once

#include <functional>

#include "buttons/ButtonPage.h"
#include "buttons/win/SkinPopLibrary.h"
#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CSkinPage.h"
#include "device/SettingsRecords.h"
#include "platform/Registry.h"
#include "platform/SharedNames.h"

constexpr UINT IDD_BUTTON_PAGE_TEMPLATE = 132;
constexpr UINT IDB_BUTTON_PAGE_NORMAL = 135;
constexpr UINT IDB_BUTTON_PAGE_OVER = 133;
constexpr UINT IDB_BUTTON_PAGE_PRESSED = 134;

class CButtonDlg : public CSkinPage, private IButtonPageView {
public:
    CButtonDlg(HWND parent, DeviceSettings& settings, IRegistry& registry, std::function<ProfileEntry*()> profile);

    // Shows each binding's display text on its label and tooltip.
    void RefreshLabels();
    // True while one of the page's modal dialogs is open.
    bool DialogOpen() const { return m_page.DialogOpen(); }
    // Allows or stops the hover light; the main window allows it only while
    // the page is shown with the window in front. It follows the pointer's
    // moves over the page.
    void RunHoverLight(bool on);
    bool HoverLightAllowed() const { return m_hoverAllowed; }

    void AddFocusEntries(std::vector<FocusEntry>& entries, int firstGroup) override;

    CGDIBitmapBtn& Label(int button) { return m_labels[button]; }
    CGDIBitmapBtn& Hotspot(int button) { return m_hotspots[button]; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnButton(HWND button) override;

private:
    // A move of the pointer, at `at` in the page's client coordinates.
    void OnPointerMoved(POINT at);
    void OpenMenu(int button);
    void CloseMenu();

    // IButtonPageView
    void ShowInformation(const std::u16string& text) override;
    std::optional<std::u16string> ChoosePath(std::uint32_t item) override;
    std::optional<KeyCombination> RunCombinationDialog() override;
    std::optional<MacroChoice> RunMacroManager(int initialPosition) override;
    void ShowLabel(int button, const std::u16string& text) override;

    IRegistry& m_registry;
    DeviceSettings& m_settings;
    ButtonPage m_page;
    CGDIBitmapBtn m_labels[kButtonCount];
    CGDIBitmapBtn m_hotspots[kButtonCount];
    bool m_hoverAllowed = false;
    SkinPopEntries m_skinPop;
};
