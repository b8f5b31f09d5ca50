#include "ui/FileDialog.h"

#include "platform/win/WideText.h"
#include "ui/SystemEntry.h"

bool ShowOpenFileDialog(OPENFILENAMEW& ofn) {
    using Entry = BOOL(WINAPI*)(OPENFILENAMEW*);
    static const Entry open = SystemEntry<Entry>(L"comdlg32.dll", "GetOpenFileNameW");
    return open && open(&ofn);
}

bool ChooseExeFile(HWND owner, std::u16string& path) {
    wchar_t file[MAX_PATH] = L"*.exe";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = L"exe(*.exe)\0*.exe\0\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = L"exe";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    if (!ShowOpenFileDialog(ofn)) return false;
    path = FromWide(file);
    return true;
}
