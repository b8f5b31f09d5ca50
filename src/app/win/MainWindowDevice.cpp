// The main window's part in the mouse being there: the driver opened at
// start-up, the device notifications of the mouse plugged in or out (and the
// notification icon's tooltip that says which), and the reconnect timer that
// enables a mouse the driver did not take at once.
#include "app/win/CQ3MouseDlg.h"

#include <dbt.h>

#include "app/MainWindowRules.h"
#include "app/TrayNotice.h"
#include "platform/win/WideText.h"

namespace {

struct DriverOpening {
    CUSBDriver& driver;
    bool enabled = false;  // the driver took the device's open and the enable request
};

// Opens the driver device and enables the mouse on a thread of its own: the
// driver's answers take about as long as making the window's controls, which
// nothing of the driver's touches, so the two go on at once.
DWORD WINAPI OpenDriver(LPVOID openingObject) {
    auto& opening = *static_cast<DriverOpening*>(openingObject);
    CUSBDriver& driver = opening.driver;
    driver.OpenHidDevice();
    driver.Link().OpenDriverDevice();
    opening.enabled = driver.Link().HasDevice() && driver.Link().SendEnableRequest();
    return 0;
}

}  // namespace

void CQ3MouseDlg::OpenDeviceWhileCreatingControls() {
    DriverOpening opening{m_driver};
    const CScopedHandle thread(CreateThread(nullptr, 0, OpenDriver, &opening, 0, nullptr));
    if (!thread) OpenDriver(&opening);
    CreateControls();
    // The device is open before anything asks it (the profiles' load, the presence question).
    if (thread) WaitForSingleObject(thread.Get(), INFINITE);
    // A mouse plugged in a moment ago (the log-on launcher starts the program
    // as it arrives) can be refused by the driver until it has settled: the
    // reconnect timer keeps trying, as after an arrival, or the mouse would
    // never be enabled and report none of its events.
    if (!opening.enabled && IsMousePresent()) SetTimer(kReconnectTimer, kReconnectPeriodMs);
}

void CQ3MouseDlg::RegisterDeviceNotifications() {
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = 32;  // the filter without a device name
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = ToGuid(kUsbDeviceInterface);
    m_deviceNotify.Reset(RegisterDeviceNotificationW(m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE));
}

bool CQ3MouseDlg::IsMousePresent() { return ::IsMousePresent(m_device); }

void CQ3MouseDlg::OnDeviceChange(WPARAM event, LPARAM data) {
    if ((event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) || !data) return;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data), header->dbch_size);
    switch (DecodeDeviceNotification(event, bytes)) {
    case MouseNotification::Arrived:
        // A mouse that was plugged in again must be enabled as at start-up, or
        // it reports none of its events; until the driver takes both requests
        // the reconnect timer keeps trying.
        if (!ReconnectDevice()) SetTimer(kReconnectTimer, kReconnectPeriodMs);
        m_trayIcon.SetTip(TrayTip(true));
        break;
    case MouseNotification::Removed:
        CloseToolDialogs();
        ShowWindow(m_hWnd, SW_HIDE);
        m_trayIcon.SetTip(TrayTip(false));
        break;
    case MouseNotification::None: break;
    }
}

bool CQ3MouseDlg::ReconnectDevice() {
    CDriverLink& link = m_driver.Link();
    return link.OpenDriverDevice() && link.HasDevice() && link.SendEnableRequest();
}

void CQ3MouseDlg::OnReconnectTimer() {
    if (ReconnectDevice()) KillTimer(kReconnectTimer);
}
