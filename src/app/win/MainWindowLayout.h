// The main window's skin layout: where its controls and painted texts lie on
// the 822 x 544 skin, and their colours.
#pragma once

#include <windows.h>

constexpr COLORREF kPaintedText = 0x646153;
constexpr COLORREF kNameBoxBackground = 0x060606;

constexpr RECT kMinimiseRect{759, 2, 790, 30};
constexpr RECT kCloseRect{791, 2, 821, 30};
constexpr RECT kAutoSwitchRect{372, 479, 390, 499};
constexpr RECT kProgramRect{394, 500, 544, 519};
constexpr RECT kApplyRect{722, 507, 799, 542};
constexpr RECT kResetRect{644, 507, 722, 542};
constexpr RECT kTabRects[4] = {{46, 56, 78, 86}, {93, 56, 130, 86}, {145, 56, 178, 86}, {193, 56, 226, 86}};
constexpr RECT kNameBoxRect{107, 502, 246, 515};
constexpr RECT kPageRect{0, 96, 820, 459};
// The profile selectors' captions share the strip's middle row (438..467);
// the third selector's shape reaches a pixel lower than the others.
constexpr int kProfileCaptionRow = 452;
constexpr RECT kMacroPageRect{0, 93, 820, 543};
// Where the profile row begins: the macro page's picture stops here, so the
// row below looks the same on every page (its controls only disabled).
constexpr int kFooterTop = 471;

constexpr RECT kVersionTextRect{10, 516, 220, 542};
// The footer's text links: About beside the version, the fallback profile
// of the automatic switch under the program button.
constexpr RECT kAboutRect{226, 521, 300, 539};
constexpr RECT kFallbackRect{372, 522, 640, 540};
// The product's name in the title strip, right of the skin's mouse mark and
// clear of the minimise button; in the caption's own font and colour.
constexpr RECT kCaptionTextRect{36, 6, 360, 30};
constexpr COLORREF kCaptionText = 0xD8D2C9;
constexpr RECT kAutoPathTextRect{393, 482, 552, 497};
// Right of that text: the switch works only while the program runs.
constexpr RECT kAutoSwitchMarkRect{556, 484, 568, 496};
constexpr RECT kProfileNameTextRect{30, 482, 153, 497};
constexpr UINT kTextFlags = 0x8134;  // single line, vertically centred, word break, no clip, end ellipsis
constexpr UINT kRightTextFlags = 0x8136;  // the same, right-aligned
