#pragma once
// Texts of the program's string table.

#include <cstdint>
#include <functional>
#include <string>

// The text of a string-table id from the program's module; empty when there
// is none. Windows tree only.
std::wstring LoadResourceString(std::uint32_t id);

// Loads a text of unknown length through load (which fills a buffer of the
// given capacity and returns the characters it wrote, 0 on failure): a
// buffer of 256 characters first, 256 more each time the answer may have
// been cut.
std::wstring LoadGrowingString(const std::function<int(wchar_t* buffer, int capacity)>& load);
