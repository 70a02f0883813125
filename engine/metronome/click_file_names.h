#pragma once
// The numbered click files of a metronome sound folder.

#include <string>
#include <vector>

constexpr int kMostClickFiles = 8;

// For n = 1, 2, … 8 the first entry matching "*n.wav" that is not a folder;
// the search stops at the first number without one. Empty for an empty or
// relative folder path.
std::vector<std::wstring> FindClickFileNames(const std::wstring& folder);
