// The audio status report as it is saved: its text holds what drivers and
// devices name themselves, read here from the input as UTF-8. The saved
// file is that text in UTF-8 without a byte-order mark, exactly, and the
// message for a failed save names the path whatever the status.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/files/file_status.h"
#include "core/text/utf8.h"
#include "dialogs/app/report_text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvik-report-fuzz.txt";
  if (!Succeeded(WriteReportTextFile(path.wstring(), text))) return 0;
  std::ifstream in(path, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (saved != ToUtf8(text)) std::abort();
  static constexpr FileStatus kStatuses[] = {kFileOk,          kFileFailed,       kFileFolderNotFound, kFileMarkedReadOnly,
                                             kFileCannotWrite, kFileInaccessible, -1,                  7};
  const FileStatus status = kStatuses[size % std::size(kStatuses)];
  if (ReportNotWrittenText(text, status).find(text) == std::wstring::npos) std::abort();
  return 0;
}
