// User-messages port: the system message box with caption "Info" and an OK
// button that the profile persistence shows, owned by the main window.
#pragma once

#include <string>

class IUserMessages {
public:
    virtual ~IUserMessages() = default;
    virtual void ShowInfo(const std::u16string& text) = 0;
};
