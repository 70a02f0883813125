#include "devices/hosting/scan/quarantine_list.h"

#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "core/files/whole_file.h"
#include "core/text/utf8.h"

std::vector<std::wstring> ParseQuarantineList(std::string_view text) {
  std::vector<std::wstring> entries;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) entries.push_back(FromUtf8(text.substr(start, end - start)));
    start = end + 1;
  }
  return entries;
}

QuarantineSet ReadQuarantineList(const std::wstring& path) {
  QuarantineSet set;
  const std::optional<std::string> text = ReadWholeTextFile(path, kMaxQuarantineListBytes);
  if (!text || text->empty()) return set;
  for (std::wstring& entry : ParseQuarantineList(*text)) set.insert(std::move(entry));
  return set;
}

bool AppendToQuarantineList(const std::wstring& path, const std::wstring& entry) {
  FileHandle file(path);
  const bool exists = FileExists(path);
  FileStatus status = exists ? file.Open(0) : file.Create(kFileText);
  if (!Succeeded(status)) return false;
  std::uint64_t size = 0;
  status = file.GetSize(&size);
  if (Succeeded(status)) status = file.Seek(size);
  std::string bytes = size > 0 && exists ? "\r\n" : "";
  bytes += ToUtf8(entry);
  if (Succeeded(status)) status = file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return Succeeded(file.Close(status));
}
