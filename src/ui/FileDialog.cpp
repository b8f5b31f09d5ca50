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

bool ChooseTextFile(HWND owner, bool save, std::u16string& path) {
    wchar_t file[MAX_PATH] = {};
    CopyWide(file, MAX_PATH, path);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = L"Text (*.txt)\0*.txt\0All files (*.*)\0*.*\0\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = L"txt";
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    using Entry = BOOL(WINAPI*)(OPENFILENAMEW*);
    static const Entry saveDialog = SystemEntry<Entry>(L"comdlg32.dll", "GetSaveFileNameW");
    bool chosen = save ? saveDialog && saveDialog(&ofn) : ShowOpenFileDialog(ofn);
    if (!chosen) return false;
    path = FromWide(file);
    return true;
}
