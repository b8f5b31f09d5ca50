#include "macros/MacroListRows.h"

std::u16string_view RowIconFile(std::uint32_t kind, bool selected) {
    switch (kind) {
    case ROW_UP:
        return selected ? u"up_select.png" : u"up_normal.png";
    case ROW_DOWN:
        return selected ? u"down_select.png" : u"down_normal.png";
    case ROW_DELAY:
        return selected ? u"delay_select.png" : u"delay_normal.png";
    default:
        return {};
    }
}

std::u16string RowIconPath(std::u16string_view programFolder, std::u16string_view file) {
    std::u16string path(programFolder);
    path += u"skins\\Macro_editor\\";
    path += file;
    return path;
}
