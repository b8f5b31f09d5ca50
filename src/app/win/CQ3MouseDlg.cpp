#include "app/win/CQ3MouseDlg.h"

#include <shellapi.h>
#include <windowsx.h>

#include "app/MainWindowRules.h"
#include "app/TrayNotice.h"
#include "app/win/EventActionRunner.h"
#include "app/win/MainWindowLayout.h"
#include "buttons/win/SkinPopLibrary.h"
#include "controls/KeyboardRules.h"
#include "controls/win/CInfoDlg.h"
#include "controls/win/ClickTable.h"
#include "localization/TextTable.h"
#include "macros/MacroStore.h"
#include "platform/win/WideText.h"
#include "profiles/ProfileTransfer.h"
#include "ui/FileDialog.h"
#include "ui/Graphics.h"

CQ3MouseDlg::CQ3MouseDlg(const MainWindowPorts& ports, HWND parent)
    : CDialog(IDD_MAIN_WINDOW, parent),
      m_device(ports.device),
      m_settings(ports.settings),
      m_config(ports.config),
      m_registry(ports.registry),
      m_messages(ports.messages ? *ports.messages : m_ownMessages),
      m_pointer(ports.pointer ? *ports.pointer : m_ownPointer),
      m_userRegistry(ports.userRegistry ? *ports.userRegistry : m_ownUserRegistry),
      m_driver(ports.device, ports.pauses),
      m_profiles(ports.settings, ports.config, ports.registry, ports.files, ports.programFolder),
      m_progress(this),
      m_writer(m_driver.Link(), ports.registry, m_pointer, m_progress, m_profiles),
      m_controller(*this, m_profiles, m_writer, ports.registry, ports.files, ports.device),
      m_programFolder(ports.programFolder),
      m_actions(ports.actions),
      m_foregroundProgram(ports.foregroundProgram) {}

CQ3MouseDlg::~CQ3MouseDlg() {
    m_progress.Close();
    m_buttonPage.reset();
    m_performancePage.reset();
    m_lightingPage.reset();
    m_macroPage.reset();
    m_trayIcon.Remove();
    m_deviceNotify.Reset();
    DestroyWindow();
}

BOOL CQ3MouseDlg::OnInitDialog() {
    m_icon.Reset(static_cast<HICON>(
        LoadImageW(ModuleInstance(), MAKEINTRESOURCEW(IDI_MAIN_ICON), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, LPARAM(m_icon.Get()));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, LPARAM(m_icon.Get()));
    SetWindowTextW(m_hWnd, Wide(kMainWindowTitle).c_str());
    m_ownMessages.SetOwner(m_hWnd);
    m_ownPointer.SetNotifyWindow(m_hWnd);

    // Without the HID library the window stays empty.
    if (!m_driver.Initialize(m_hWnd)) return TRUE;
    OpenDeviceWhileCreatingControls();
    m_controller.LoadProfiles();
    ShowFallback();
    RefreshControls();
    RegisterDeviceNotifications();

    // The window lives hidden in the notification area; it is not a task-bar
    // window until it is shown.
    m_placement.length = sizeof m_placement;
    GetWindowPlacement(m_hWnd, &m_placement);
    WINDOWPLACEMENT hidden = m_placement;
    hidden.showCmd = SW_HIDE;
    SetWindowPlacement(m_hWnd, &hidden);
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE,
                      (GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW);
    m_showWhenModal = false;
    m_initialized = true;

    const bool present = IsMousePresent();
    if (present) ShowPresent(true);
    // After the window: the shell's answer to a new icon is not what the user waits for.
    m_trayIcon.Add(m_hWnd, m_icon.Get(), TrayTip(present), StartBalloon());
    m_active = GetForegroundWindow() == m_hWnd;
    UpdatePeriodicWork();
    return TRUE;
}

void CQ3MouseDlg::UpdatePeriodicWork() {
    if (!m_initialized) return;
    const WindowSight sight{.shown = IsWindowVisible(m_hWnd) && !IsIconic(m_hWnd), .inFront = m_active, .page = m_page};
    const PeriodicWork work = m_controller.PeriodicWorkFor(sight);
    if (work.foreground && !m_work.foreground) SetTimer(kForegroundTimer, kForegroundPeriodMs);
    if (!work.foreground && m_work.foreground) KillTimer(kForegroundTimer);
    if (m_buttonPage) m_buttonPage->RunHoverLight(work.hover);
    if (m_macroPage) m_macroPage->RunRepeatCheck(work.repeatCheck);
    m_work = work;
}

void CQ3MouseDlg::CreateControls() {
    m_skin.Create(m_hWnd, m_controls);
    CreatePages();
    ShowPage(1);
}

void CQ3MouseDlg::CreatePages() {
    m_buttonPage = std::make_unique<CButtonDlg>(m_hWnd, m_settings, m_registry, [this]() -> ProfileEntry* {
        int current = m_profiles.CurrentProfile();
        return current >= 0 && current < kProfileCount ? &m_config.profiles[current] : nullptr;
    });
    m_buttonPage->CreatePage(kPageRect);
}

// The other pages are made when first shown: each costs tens of milliseconds
// and megabytes of pictures, and most starts never show them.
void CQ3MouseDlg::CreatePage(int page) {
    switch (page) {
    case 2:
        if (m_performancePage) return;
        m_performancePage = std::make_unique<CADVDlg>(m_hWnd, m_settings);
        m_performancePage->CreatePage(kPageRect);
        return;
    case 3:
        if (m_lightingPage) return;
        m_lightingPage = std::make_unique<CLedSetDlg>(m_hWnd, m_settings);
        m_lightingPage->CreatePage(kPageRect);
        return;
    case 4:
        if (m_macroPage) return;
        m_macroPage = std::make_unique<CMacroDlg>(
            m_hWnd, [this](std::uint32_t id) { return MacroBoundInProfiles(m_config, id); });
        m_macroPage->SetStoreLocation(kMacroBaseKey);
        m_macroPage->CreatePage(kMacroPageRect);
        if (HWND macroPage = m_macroPage->Hwnd()) {
            CScopedRegion shape(CreateRectRgn(0, 0, kMacroPageRect.right, kFooterTop - kMacroPageRect.top));
            // Given to the window: the system owns a region it was set to.
            if (SetWindowRgn(macroPage, shape.Get(), FALSE)) (void)shape.Release();
        }
        return;
    }
}

void CQ3MouseDlg::ShowPage(int page) {
    if (m_macroPage) m_macroPage->StopAndSave();
    std::optional<PagePlan> plan = PlanForPage(page);
    if (!plan) return;
    for (int i = 0; i < 4; ++i) m_controls.tabs[i].SetCheck(i + 1 == plan->tab);
    CreatePage(plan->page);
    const std::array<CSkinPage*, 4> pages = Pages();
    // Hide first, then show: the macro page overlaps the others.
    for (int i = 0; i < 4; ++i)
        if (pages[i] && pages[i]->Hwnd() && i + 1 != plan->page) ShowWindow(pages[i]->Hwnd(), SW_HIDE);
    if (CSkinPage* shown = pages[plan->page - 1]; shown && shown->Hwnd()) ShowWindow(shown->Hwnd(), SW_SHOW);
    EnableProfileControls(plan->profileControlsEnabled);
    m_page = page;
    UpdatePeriodicWork();
}

void CQ3MouseDlg::EnableProfileControls(bool enable) {
    HWND controls[] = {m_controls.program.Hwnd(), m_controls.autoSwitch.Hwnd(), m_controls.apply.Hwnd(),
                       m_controls.reset.Hwnd(), m_controls.nameBox};
    for (HWND control : controls)
        if (control) EnableWindow(control, enable);
    // An edit box that is off draws its text in the system's grey, brighter
    // than the skin's own: off, the window paints the name in its place.
    if (m_controls.nameBox) ShowWindow(m_controls.nameBox, enable ? SW_SHOWNA : SW_HIDE);
    m_skin.EnableSwitchMark(enable);
    for (CIrrButton& selector : m_controls.selectors)
        if (selector.Hwnd()) EnableWindow(selector.Hwnd(), enable);
}

void CQ3MouseDlg::RefreshControls() {
    if (m_controls.nameBox) SetWindowTextW(m_controls.nameBox, Wide(GetTextField(m_settings.profileName)).c_str());
    InvalidateRect(m_hWnd, &kNameBoxRect, FALSE);  // the name painted while the box is off
    int current = m_profiles.CurrentProfile();
    if (current >= 0) m_controls.program.SetText(Wide(GetTextField(m_config.profiles[current].programName)));
    if (m_controls.program.Hwnd())
        ShowWindow(m_controls.program.Hwnd(), m_controls.autoSwitch.GetCheck() ? SW_SHOW : SW_HIDE);
    if (m_buttonPage) m_buttonPage->RefreshLabels();
    if (m_performancePage) m_performancePage->ReloadFromSettings();
    if (m_lightingPage) m_lightingPage->ReloadFromSettings();
}

void CQ3MouseDlg::RefreshMacroNames() {
    m_controller.RefreshMacroNames();
    if (m_buttonPage) m_buttonPage->RefreshLabels();
}

void CQ3MouseDlg::CloseToolDialogs() {
    for (std::u16string_view title : kToolDialogTitles)
        if (HWND window = FindWindowW(nullptr, Wide(title).c_str())) PostMessageW(window, WM_CLOSE, 0, 0);
}

void CQ3MouseDlg::Show(bool bringToTop) {
    const bool present = IsMousePresent();
    if (present) ShowPresent(bringToTop);
    if (std::optional<TrayBalloon> balloon = BalloonOnShow(present)) m_trayIcon.ShowInfo(*balloon);
}

void CQ3MouseDlg::ShowPresent(bool bringToTop) {
    // Macros may have gone while the window was hidden: their labels say so;
    // profiles another program changed meanwhile show as they are now.
    m_controller.RefreshMacroNames();
    m_controller.TakeStoredChanges(false);
    RefreshControls();
    if (!bringToTop && m_macroPage) m_macroPage->StopAndSave();
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE,
                      (GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_TOOLWINDOW)) | WS_EX_APPWINDOW);
    // The shell reads a window's extended style when it sees the window shown,
    // and only then gives a WS_EX_APPWINDOW window its task-bar button: hence
    // the hide and show around the new style, also when the window is already
    // on screen. The shell, in another process, hears of both afterwards;
    // giving up the rest of this thread's time slice lets it see the window
    // hidden before it comes back, so that the button follows the new style.
    ShowWindow(m_hWnd, SW_HIDE);
    Sleep(1);
    if (m_placement.length) SetWindowPlacement(m_hWnd, &m_placement);
    ShowWindow(m_hWnd, SW_SHOW);
    if (bringToTop) BringWindowToTop(m_hWnd);
}

void CQ3MouseDlg::Exit() {
    if (OwnDialogOpen() || !m_controller.SettleEdits()) return;
    CloseToolDialogs();
    m_driver.Link().CloseDriverDevice();
    m_buttonPage.reset();
    m_performancePage.reset();
    m_lightingPage.reset();
    m_macroPage.reset();
    m_trayIcon.Remove();
    m_controller.SetEnded();
    EndDialog(IDCANCEL);
}

std::u16string CQ3MouseDlg::ProfileNameText() {
    wchar_t name[kTextFieldChars] = {};
    if (m_controls.nameBox) GetWindowTextW(m_controls.nameBox, name, int(kTextFieldChars));
    return FromWide(name);
}

void CQ3MouseDlg::SetProgramText(const std::u16string& text) { m_controls.program.SetText(Wide(text)); }

void CQ3MouseDlg::SetProgramButtonVisible(bool shown) {
    if (m_controls.program.Hwnd()) ShowWindow(m_controls.program.Hwnd(), shown ? SW_SHOW : SW_HIDE);
}

void CQ3MouseDlg::MarkProfileSelectors(const std::array<bool, kProfileCount>& marked) {
    for (int i = 0; i < kProfileCount; ++i) m_controls.selectors[i].SetCheck(marked[std::size_t(i)]);
}

void CQ3MouseDlg::RedrawFromSettings() {
    RefreshControls();
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool CQ3MouseDlg::ChooseTextFile(bool save, std::u16string& path) { return ::ChooseTextFile(m_hWnd, save, path); }

bool CQ3MouseDlg::IsOwnWindow(HWND hwnd) const { return hwnd && (hwnd == m_hWnd || IsChild(m_hWnd, hwnd)); }

bool CQ3MouseDlg::PreTranslateMessage(MSG& message) {
    CheckEditsAfter(message);
    if (IsOwnWindow(message.hwnd) && m_initialized) {
        // Ctrl+Tab goes through the pages as the tabs' clicks do.
        KeyboardActions actions;
        actions.changePage = [this](bool forward) {
            const int next = forward ? m_page % 4 + 1 : (m_page + 2) % 4 + 1;
            SendMessageW(m_controls.tabs[next - 1].Hwnd(), BM_CLICK, 0, 0);
        };
        auto entries = [this] {
            return MainWindowFocusEntries(m_controls, m_page >= 1 && m_page <= 4 ? Pages()[m_page - 1] : nullptr);
        };
        if (HandleKeyboard(message, entries, actions)) return true;
    }
    // No other Enter, Escape or Space ends the window or reaches a control.
    if (IsOwnWindow(message.hwnd) &&
        IsDiscardedKey(KeyFilter::MainWindow, KeyFocusOf(message.hwnd), message.message, message.wParam))
        return true;
    if (message.message == WM_RBUTTONUP)
        for (int i = 0; i < kProfileCount; ++i)
            if (message.hwnd == m_controls.selectors[i].Hwnd()) {
                OnProfileMenu(i);
                return true;
            }
    return CDialog::PreTranslateMessage(message);
}

void CQ3MouseDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    if (!control) return OnTrayCommand(LOWORD(wParam));
    if (control == m_controls.nameBox) return;
    OnButton(control);
}

void CQ3MouseDlg::HideWindow(int showCommand) {
    ShowWindow(m_hWnd, showCommand);
    if (m_macroPage) m_macroPage->StopAndSave();
}

void CQ3MouseDlg::OnButton(HWND button) {
    CloseSkinPopMenu();
    std::vector<ClickHandler> handlers{
        {m_controls.close.Hwnd(), [this] { OnCloseButton(); }},
        {m_controls.minimise.Hwnd(), [this] { HideWindow(SW_MINIMIZE); }},
        {m_controls.tabs[0].Hwnd(), [this] { m_controls.tabs[0].SetCheck(true), RefreshMacroNames(), ShowPage(1); }},
        {m_controls.tabs[1].Hwnd(), [this] { ShowPage(2); }},
        {m_controls.tabs[2].Hwnd(), [this] { ShowPage(3); }},
        {m_controls.tabs[3].Hwnd(), [this] { ShowPage(4); }},
        {m_controls.apply.Hwnd(), [this] { m_controller.Apply(); }},
        {m_controls.reset.Hwnd(), [this] { m_controller.Reset(); }},
        {m_controls.autoSwitch.Hwnd(), [this] { m_controller.OnAutoSwitchBox(); }},
        {m_controls.program.Hwnd(), [this] { m_controller.OnProgramButton(); }},
        {m_controls.fallback.Hwnd(), [this] { OnFallbackButton(); }},
        {m_controls.about.Hwnd(), [this] { OnAbout(); }},
    };
    for (int i = 0; i < kProfileCount; ++i)
        handlers.push_back({m_controls.selectors[i].Hwnd(), [this, i] { m_controller.SelectProfile(i); }});
    DispatchClick(handlers, button);
}

bool CQ3MouseDlg::ChooseProgramFile(std::u16string& path) { return ChooseExeFile(m_hWnd, path); }

LRESULT CQ3MouseDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Explorer started again: the window lives in the notification area, so
    // its icon must come back or the program cannot be reached.
    if (message == CTrayIcon::TaskbarCreatedMessage()) {
        m_trayIcon.Restore();
        return 0;
    }
    switch (message) {
    case WM_ACTIVATE: m_active = LOWORD(wParam) != WA_INACTIVE; break;
    case WM_ACTIVATEAPP: m_active = m_active && wParam; break;
    }
    const LRESULT result = HandleMessage(message, wParam, lParam);
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) PlaceStartFocus();
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_WINDOWPOSCHANGED:  // shown, hidden, minimised, restored
    case WM_COMMAND:  // a page, a profile, a program bound or unbound
    case kWmHideConfig:
    case kWmShowConfig:
    case kWmTrayNotify: UpdatePeriodicWork(); break;
    }
    return result;
}

LRESULT CQ3MouseDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: m_skin.Paint(m_hWnd, m_icon.Get()); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(m_icon.Get());
    case WM_LBUTTONDOWN: {
        CloseSkinPopMenu();
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(m_hWnd, &at);
        PostMessageW(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (m_controls.nameBox && reinterpret_cast<HWND>(lParam) == m_controls.nameBox)
            return reinterpret_cast<LRESULT>(m_skin.NameBoxColours(reinterpret_cast<HDC>(wParam)));
        break;
    case WM_CLOSE: Exit(); return 0;
    case WM_CONTEXTMENU:
        if (OnContextMenu(reinterpret_cast<HWND>(wParam), lParam)) return 0;
        break;
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        CheckEditsAfter(MSG{m_hWnd, message, wParam, lParam, 0, {}});
        return 0;
    case WM_TIMER:
        if (wParam == kForegroundTimer)
            OnForegroundTimer();
        else if (wParam == kReconnectTimer)
            OnReconnectTimer();
        break;
    case kWmTrayNotify: OnTrayNotify(lParam); return 0;
    case kWmCheckEdits: m_editCheckPosted = false, m_controller.RecheckEdits(); return 0;
    case kWmDeviceEvent: OnDeviceEvent(wParam); return 1;
    case kWmActionFailed: OnEventActionFailed(wParam); return 0;
    case WM_DEVICECHANGE: OnDeviceChange(wParam, lParam); return TRUE;
    case kWmHideConfig: ShowWindow(m_hWnd, SW_HIDE); return 0;
    case kWmShowConfig: Show(false); return 0;
    case WM_COPYDATA: return OnRemoteRequest(lParam);
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
