#include "controls/win/ResidenceGlyph.h"

#include <algorithm>

#include "platform/win/ScopedHandles.h"

void DrawResidenceGlyph(HDC dc, const RECT& box, bool needsProgram, COLORREF colour) {
    const int size = std::min(box.right - box.left, box.bottom - box.top);
    if (size < 6) return;
    const int stroke = std::max(1, size / 12);
    const int left = box.left + (box.right - box.left - size) / 2;
    const int top = box.top + (box.bottom - box.top - size) / 2;
    const CScopedPen pen(CreatePen(PS_SOLID, stroke, colour));
    const CSelection usePen(dc, pen.Get());
    const CSelection noFill(dc, GetStockObject(NULL_BRUSH));
    const int centre = left + size / 2;
    if (needsProgram) {
        // A screen on its foot.
        const int screenBottom = top + size * 3 / 4;
        Rectangle(dc, left, top + size / 12, left + size, screenBottom);
        MoveToEx(dc, centre, screenBottom, nullptr);
        LineTo(dc, centre, top + size - stroke);
        MoveToEx(dc, left + size / 4, top + size - stroke, nullptr);
        LineTo(dc, left + size - size / 4 + 1, top + size - stroke);
    } else {
        // A mouse from above: the body and the line between its buttons.
        const int halfWidth = size * 5 / 16;
        RoundRect(dc, centre - halfWidth, top, centre + halfWidth + 1, top + size, halfWidth * 2, halfWidth * 2);
        MoveToEx(dc, centre, top, nullptr);
        LineTo(dc, centre, top + size * 5 / 12);
    }
}
