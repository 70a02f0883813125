#pragma once
// Pan positions -100 (left) .. 100 (right) as text and back.

#include <string>

// "C", "L", "R", "L05", "R30".
std::wstring FormatPan(int pan);
// Digits give the amount, L/l/- and R/r/+ the side (a side alone is 100);
// other characters are ignored. "L30" and "30L" give -30, "R150" 100.
int ParsePan(const std::wstring& text);
