// The lines VirtualMouse.exe prints for the people and scripts that run it.
#pragma once

#include <cstdio>
#include <string>

// One line, flushed at once: a script reads it while the process still runs.
inline void PrintLine(FILE* to, const std::string& text) {
    std::fputs(text.c_str(), to);
    if (text.empty() || text.back() != '\n') std::fputc('\n', to);
    std::fflush(to);
}

// A wide path for a printed line, each code unit cut to a byte.
inline std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }
