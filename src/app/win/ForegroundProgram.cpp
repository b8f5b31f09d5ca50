#include "app/win/ForegroundProgram.h"

#include <windows.h>

#include <psapi.h>

#include "app/ForegroundSwitch.h"
#include "platform/ByteOrder.h"

std::u16string ForegroundProgramName() {
    std::u16string name = kUnknownProgramName;
    DWORD processId = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &processId);
    if (HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId)) {
        // The first module is the executable; one handle-sized slot is enough.
        HMODULE module = nullptr;
        DWORD needed = 0;
        wchar_t base[kTextFieldChars] = {};
        if (EnumProcessModules(process, &module, sizeof module, &needed) && module) {
            if (DWORD length = GetModuleBaseNameW(process, module, base, DWORD(kTextFieldChars)))
                name.assign(base, base + length);
        }
        CloseHandle(process);
    }
    return name;
}
