// CPausePrompt: the small modal question of the event list's "Set every
// pause to…": one number of milliseconds, OK and Cancel.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/Dialog.h"

class CPausePrompt : public CDialog {
public:
    explicit CPausePrompt(HWND parent) : CDialog(0, parent) {}
    // The milliseconds confirmed with OK.
    std::optional<std::uint32_t> Milliseconds() const { return m_ms; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    HWND m_field = nullptr;
    std::optional<std::uint32_t> m_ms;
};

// Runs the prompt; the milliseconds, or nothing when cancelled.
std::optional<std::uint32_t> AskEveryPause(HWND parent);
