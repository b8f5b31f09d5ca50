#include "ui/NamedControl.h"

bool CNamedControl::Attach(HWND control, ControlKind kind, const std::u16string& name) {
    m_kind = kind;
    m_name = name;
    return Subclass(control);
}

bool CNamedControl::FillControlFacts(ControlFacts& facts) const {
    facts.kind = m_kind;
    facts.name = m_name;
    // An edit's value is its text; a button's text is its name already.
    if (m_kind == ControlKind::Edit) facts.value = WindowText(m_hWnd);
    return true;
}
