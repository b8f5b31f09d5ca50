#include "app/win/ForegroundProgram.h"

#include <windows.h>

#include <psapi.h>

#include "app/ForegroundSwitch.h"

std::u16string ForegroundProgramName() {
    wchar_t name[kTextFieldChars] = {};
    std::u16string_view unknown = kUnknownProgramName;
    std::copy(unknown.begin(), unknown.end(), name);

    DWORD processId = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &processId);
    if (HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId)) {
        // The first module is the executable; one handle-sized slot is enough.
        HMODULE module = nullptr;
        DWORD needed = 0;
        if (EnumProcessModules(process, &module, sizeof module, &needed) && module) {
            wchar_t base[kTextFieldChars] = {};
            if (GetModuleBaseNameW(process, module, base, DWORD(kTextFieldChars))) std::copy(std::begin(base), std::end(base), name);
        }
        CloseHandle(process);
    }
    name[kTextFieldChars - 1] = 0;
    std::u16string result;
    for (wchar_t c : name) {
        if (!c) break;
        result += char16_t(c);
    }
    return result;
}
