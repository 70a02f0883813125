#include "devices/hosting/plugin_text.h"

#include <cstring>

#include "core/text/utf8.h"

std::string_view PluginTextBuffer::View() noexcept {
  text_[kBytes - 1] = 0;
  return std::string_view(text_, std::strlen(text_));
}

std::wstring PluginTextBuffer::Wide() { return FromUtf8(View()); }

void CopyTextToPlugin(char* destination, std::size_t capacity, std::string_view text) noexcept {
  if (destination == nullptr || capacity == 0) return;
  const std::size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
  std::memcpy(destination, text.data(), length);
  destination[length] = 0;
}
