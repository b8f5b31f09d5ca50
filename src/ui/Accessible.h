// The Active Accessibility object of a framework window that describes itself
// (CWindow::Accessible). Name, role, state and value come from the window's
// object at each call, so a screen reader holding the object hears the
// control as it is now; location, navigation, children, hit testing and the
// default action are the system's own object's for the window. Used by
// CWindow's window procedure alone.
#pragma once

#include <windows.h>

// The answer to WM_GETOBJECT for OBJID_CLIENT of `hwnd`, or for OBJID_WINDOW
// (`frame`: the window's frame object, of which only the name is the
// window's own, so that a dialog is heard by the caption it paints and not
// by its title); 0 when no object could be made (the caller then leaves the
// message to the system).
LRESULT AnswerAccessibleObject(HWND hwnd, WPARAM wParam, bool frame = false);
