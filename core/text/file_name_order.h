#pragma once
// The order file lists show names in: regardless of case (and, on Windows,
// of kana type and width), with runs of digits compared as numbers, so that
// "Take 2" comes before "Take 10".

#include <string_view>

// Negative when a comes first, 0 when the two sort together, positive when
// b comes first.
int CompareFileNames(std::wstring_view a, std::wstring_view b);
