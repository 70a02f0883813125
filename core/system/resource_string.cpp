#include "core/system/resource_string.h"

#include <vector>

std::wstring LoadGrowingString(const std::function<int(wchar_t* buffer, int capacity)>& load) {
  constexpr int kStep = 256;
  std::vector<wchar_t> buffer;
  for (int capacity = kStep;; capacity += kStep) {
    buffer.assign(static_cast<std::size_t>(capacity), L'\0');
    const int length = load(buffer.data(), capacity);
    if (length <= 0) return {};
    // The system cuts a text to capacity - 1 characters: only an answer
    // more than one short of the buffer is known to be whole.
    if (length < capacity - 1) return std::wstring(buffer.data(), static_cast<std::size_t>(length));
  }
}
