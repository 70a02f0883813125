#pragma once
// The colour themes the program carries: setup-format texts with an
// [Identity] section naming the program and a [Colors] section.

#include <string>

inline constexpr int kBuiltInColorThemeCount = 3;

// Theme 1 the program's own look, 2 dark, 3 light; an empty text for any
// other number.
std::string BuiltInColorThemeText(int theme);
