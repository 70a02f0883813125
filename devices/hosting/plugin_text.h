#pragma once
// Text exchanged with plug-ins. Plug-ins often write more than the lengths
// the interface documents, so every buffer handed to one is zeroed and much
// larger than those lengths, and its last byte is forced to zero before the
// text is read; strings the host writes into a plug-in's buffer are cut to
// that buffer's size.

#include <cstddef>
#include <string>
#include <string_view>

class PluginTextBuffer {
 public:
  static constexpr std::size_t kBytes = 1024;

  char* Data() noexcept { return text_; }
  // The text up to its terminator (forced at the end of the buffer).
  std::string_view View() noexcept;
  // The same converted from UTF-8.
  std::wstring Wide();

 private:
  char text_[kBytes] = {};
};

// Copies text into a plug-in's buffer of `capacity` bytes: at most
// capacity - 1 bytes and a terminator.
void CopyTextToPlugin(char* destination, std::size_t capacity, std::string_view text) noexcept;
