// Whether something a profile holds works from the mouse alone or needs the
// program running: the mouse keeps its bindings, macros and settings and
// plays them itself; what Windows is handed (the pointer options) and what
// the mouse only reports to the program (sound, program, file and folder
// actions, screenshots, the automatic switch) needs the program.
#pragma once

#include <string>

#include "localization/TextTable.h"

enum class Residence { Mouse, Program };

// What the mark of a residence says, on its tooltip and to screen readers.
inline const std::u16string& ResidenceText(Residence residence) {
    return residence == Residence::Mouse ? str_on_mouse : str_needs_program;
}
