#include "app/win/ForegroundProgram.h"

#include <windows.h>

#include <psapi.h>

#include "app/ForegroundSwitch.h"
#include "platform/ByteOrder.h"
#include "platform/win/ScopedHandles.h"

std::u16string ForegroundProgramName(HWND window) {
    std::u16string name = kUnknownProgramName;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (const CScopedHandle process{OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId)}) {
        // The first module is the executable; one handle-sized slot is enough.
        HMODULE module = nullptr;
        DWORD needed = 0;
        wchar_t base[kTextFieldChars] = {};
        if (EnumProcessModules(process.Get(), &module, sizeof module, &needed) && module) {
            if (DWORD length = GetModuleBaseNameW(process.Get(), module, base, DWORD(kTextFieldChars)))
                name.assign(base, base + length);
        }
    }
    return name;
}
