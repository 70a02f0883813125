#pragma once
// Case-insensitive comparisons of texts, as used for file names,
// extensions and setup keys.

#include <string>
#include <string_view>

// True when both texts have the same length and match regardless of case.
bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b);
// Every character lowered as EqualsIgnoringCase compares them: two texts
// are equal regardless of case exactly when these forms are equal (a key
// for hashing names).
std::wstring CaseFolded(std::wstring_view text);
// True when text is at least as long as suffix and its last characters match
// suffix regardless of case.
bool EndsWithIgnoringCase(std::wstring_view text, std::wstring_view suffix);
// True when both byte texts have the same length and match with the ASCII
// letters compared regardless of case (other bytes exactly).
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
