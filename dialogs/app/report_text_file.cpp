/*
 * Converts the report to UTF-8 in memory, writes it in one call and passes the outcome through
 * Close, whose status is the result.
 */
#include "dialogs/app/report_text_file.h"

#include <limits>

#include "core/files/file_handle.h"
#include "core/text/utf8.h"

FileStatus WriteReportTextFile(const std::wstring& path, const std::wstring& text) {
  const std::string bytes = ToUtf8(text);
  // The byte count is cast to 32 bits below; a larger size would be truncated, so it is refused
  // before the file is created.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return kFileFailed;
  FileHandle file(path);
  const FileStatus created = file.Create(0);
  if (!Succeeded(created)) return created;
  const FileStatus written = bytes.empty() ? kFileOk : file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return file.Close(written);
}

std::wstring ReportNotWrittenText(const std::wstring& path, FileStatus status) {
  std::wstring text = L"Could not save the report as \"" + path + L"\".";
  const std::wstring_view reason = FileStatusText(status);
  if (!reason.empty()) text += L"\n\n" + std::wstring(reason);
  return text;
}
