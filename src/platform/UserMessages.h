// User-messages port: the system message box with caption "Info" and an OK
// button, owned by the main window, in which it shows what the profile store
// has to tell.
#pragma once

#include <string>

class IUserMessages {
public:
    virtual ~IUserMessages() = default;
    virtual void ShowInfo(const std::u16string& text) = 0;
};
