#pragma once
// Conversion between the program's wide strings and UTF-8.
//
// Wide strings hold UTF-16 where wchar_t is 16 bits (Windows) and UTF-32
// where it is 32 bits (the host build); both directions are right for both.
// Malformed input never fails: every invalid sequence becomes U+FFFD, and
// embedded zero characters are converted like any other.

#include <string>
#include <string_view>

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 throughout (no overlong forms,
// surrogates or code points above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
