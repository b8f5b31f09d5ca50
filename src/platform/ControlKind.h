// What a control is, as the keyboard rules (controls/KeyboardRules.h) and
// screen readers (platform/AccessibleFacts.h) both see it: one list, so a
// control is described once for both.
#pragma once

enum class ControlKind {
    PushButton,  // a command (Apply, OK, the icon buttons)
    CheckBox,  // any number of a group may be on (also the DPI levels)
    RadioButton,  // one choice of a group (report rate, swatch, effect)
    PageTab,  // the main window's page tabs
    ProfileTab,  // the main window's profile selector
    MenuLabel,  // a button page label: opens its function menu
    Slider,
    SliderThumb,  // the part of a slider that is dragged
    Edit,
    List,
    ProgressBar,
    Picture,  // part of the skin, not something to use
    Label,  // a text to read (a message), not something to use
    Dialog,  // a dialog window itself, named by the caption it paints
};
