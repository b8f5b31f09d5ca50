// CNamedControl: gives a standard control that has no object of its own (the
// profile name box, the macro page's number fields) the kind and name screen
// readers are told, by subclassing it; the control behaves as before.
#pragma once

#include <string>

#include "ui/Window.h"

class CNamedControl : public CWindow {
public:
    // False when `control` is null or already bound to an object.
    bool Attach(HWND control, ControlKind kind, const std::u16string& name);
    void SetName(const std::u16string& name) { m_name = name; }

protected:
    bool FillControlFacts(ControlFacts& facts) const override;

private:
    ControlKind m_kind = ControlKind::Edit;
    std::u16string m_name;
};
