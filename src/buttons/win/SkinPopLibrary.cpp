#include "buttons/win/SkinPopLibrary.h"

SkinPopEntries FindSkinPop(bool load) {
    HMODULE library = load ? LoadLibraryW(L"SkinPop.dll") : GetModuleHandleW(L"SkinPop.dll");
    if (!library) return {};
    auto find = [library](const char* name) { return reinterpret_cast<void*>(GetProcAddress(library, name)); };
    SkinPopEntries entries{reinterpret_cast<SkinPopEntries::Create>(find("CreateSkinPop")),
                           reinterpret_cast<SkinPopEntries::Destroy>(find("DestroySkinPop"))};
    if (!entries.create || !entries.destroy) return {};
    return entries;
}

void CloseSkinPopMenu() {
    if (SkinPopEntries entries = FindSkinPop(false); entries.destroy) entries.destroy();
}
