// The file buffer the system's file dialog hands back, arbitrary (with any
// name offset): nothing is read past the buffer, the folder ends in a
// backslash unless empty, and no chosen name is empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gui/windows/file_dialog_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t offset = data[0] | data[1] << 8;
  std::vector<wchar_t> buffer;
  for (std::size_t i = 2; i + 1 < size; i += 2) buffer.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
  const ChosenFiles chosen = ParseChosenFiles(buffer.data(), buffer.size(), offset);
  if (!chosen.directory.empty()) {
    const wchar_t last = chosen.directory.back();
    if (last != L'\\' && last != L'/' && last != L':') std::abort();
  }
  for (const auto& name : chosen.names)
    if (name.empty()) std::abort();
  return 0;
}
