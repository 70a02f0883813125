#pragma once
// Times in hundredths of a second as text: "5.25", "1:05.25",
// "1:00:00.00" (FormatHundredths), and with minutes always shown, "0:05.25"
// (FormatHundredthsFixed). Each writes into the caller's buffer and returns
// the length, or -1 when the text does not fit.

#include <cstddef>
#include <cstdint>

int FormatHundredths(wchar_t* buffer, std::size_t capacity, std::int64_t hundredths);
int FormatHundredthsFixed(wchar_t* buffer, std::size_t capacity, std::int64_t hundredths);
int FormatHundredthsFixed(char* buffer, std::size_t capacity, std::int64_t hundredths);

// A duration as object descriptions show it: minutes always, hours only
// when there are any ("0:05.25", "1:05.00", "1:02:03.45").
inline int FormatDuration(wchar_t* buffer, std::size_t capacity, std::int64_t hundredths) {
  return FormatHundredthsFixed(buffer, capacity, hundredths);
}
