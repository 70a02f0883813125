#pragma once
// Waiting for what a dialog of the program under test shows in a field.

#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/support/wait_until.h"

namespace tarvik_test {

// Waits until the dialog's field shows the text.
inline bool FieldShows(HWND dialog, int field, const std::wstring& text, std::uint32_t timeoutMs = 10000) {
  return WaitUntil(
      [&] {
        wchar_t shown[64]{};
        GetDlgItemTextW(dialog, field, shown, 64);
        return text == shown;
      },
      timeoutMs);
}

}  // namespace tarvik_test
