// The process-wide text table as a test found it, put back when the test ends:
// for tests that load a language file or set texts of their own.
#pragma once

#include <string>
#include <vector>

#include "localization/TextTable.h"

class CSavedTexts {
public:
    CSavedTexts() {
        for (const TextEntry& e : TextTable()) saved_.push_back(*e.text);
    }
    CSavedTexts(const CSavedTexts&) = delete;
    CSavedTexts& operator=(const CSavedTexts&) = delete;
    ~CSavedTexts() {
        std::size_t i = 0;
        for (const TextEntry& e : TextTable()) *e.text = saved_[i++];
    }

private:
    std::vector<std::u16string> saved_;
};
