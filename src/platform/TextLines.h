// The line layer of the program's readable text files (a profile or a macro
// as text, see profiles/ProfileText.h and macros/MacroText.h): UTF-8 split into
// numbered lines, quoted strings, and the error that names a line. People
// write these files by hand, so every reader says where it stopped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TextLine {
    int number = 0;  // one-based, as an editor counts
    std::string text;  // without the line end and without trailing blanks
};

struct TextError {
    int line = 0;  // 0: the text as a whole
    std::string message;
};

// The error as the user is told it: "line N: message", or the message alone
// when it is about the text as a whole.
std::string TextErrorText(const TextError& error);

// The lines that carry something: a byte-order mark at the start is dropped,
// LF and CRLF both end a line, blank lines and lines starting with '#' (after
// blanks) are left out, and the remaining lines keep their numbers. False with
// `error` naming the first line that is not UTF-8.
bool SplitTextLines(std::string_view text, std::vector<TextLine>& lines, TextError& error);

// `text` between double quotes in UTF-8, with \\, \", \n, \r and \t escaped
// and other control characters as \u followed by four hex digits.
std::string QuoteText(std::u16string_view text);

// Reads one quoted text from the start of `rest` (blanks before it skipped)
// and leaves `rest` after the closing quote; nothing when `rest` does not
// start with a whole quoted text, and then `problem` (when given) says what
// is wrong: no quote, no closing quote, or which escape.
std::optional<std::u16string> ReadQuotedText(std::string_view& rest, std::string* problem = nullptr);

// A whole decimal number in [low, high], nothing else in the word.
std::optional<std::int64_t> ReadNumber(std::string_view word, std::int64_t low, std::int64_t high);

// Eight hex digits ("0000002a"), as macro identifiers are written.
std::string HexIdentifier(std::uint32_t identifier);
// One to eight hex digits, with or without "0x".
std::optional<std::uint32_t> ReadHex(std::string_view word);

// Splits off the first word (up to a blank) of `rest`; `rest` keeps what
// follows with its leading blanks removed.
std::string_view TakeWord(std::string_view& rest);
std::string_view TrimBlanks(std::string_view text);
