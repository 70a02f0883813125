#include "core/files/whole_file.h"

#include "core/files/file_handle.h"

std::optional<std::string> ReadWholeTextFile(const std::wstring& path, std::uint64_t maxSize) {
  FileHandle file(path);
  if (!Succeeded(file.Open(kFileReadOnly | kFileText))) return std::nullopt;
  std::uint64_t size = 0;
  if (!Succeeded(file.GetSize(&size)) || size > maxSize || size < file.DataStart()) return std::nullopt;
  std::string text(static_cast<std::size_t>(size - file.DataStart()), '\0');
  if (!text.empty() && !Succeeded(file.Read(text.data(), static_cast<std::uint32_t>(text.size())))) {
    return std::nullopt;
  }
  return text;
}
