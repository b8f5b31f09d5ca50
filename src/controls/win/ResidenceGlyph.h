// The little picture that says where something works: a mouse for what the
// mouse keeps and plays itself, a screen for what needs the program running.
// Drawn with lines, so it is as sharp at any size; the program's marks
// (CResidenceMark) and the function menu (SkinPop.dll) both draw it.
#pragma once

#include <windows.h>

// Draws the glyph centred in `box` (square; 12 x 12 at 100 %) in `colour`.
void DrawResidenceGlyph(HDC dc, const RECT& box, bool needsProgram, COLORREF colour);
