// The scan log of an interrupted plug-in scan, with any content: it is
// always deleted, and only a valid path reaches the quarantine list, which
// then holds exactly that path after its byte-order mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "devices/hosting/scan/scan_log.h"
#include "core/files/path_utils.h"
#include "core/text/utf8.h"
#include "fuzz/support/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile log(".txt");
  static tarvik_fuzz::FuzzInputFile list(".list");
  const std::wstring listPath = list.Write(nullptr, 0);
  const std::filesystem::path listFile(ToUtf8(listPath));
  std::error_code ignored;
  std::filesystem::remove(listFile, ignored);
  const std::wstring& logPath = log.Write(data, size);
  const std::optional<std::wstring> plugin = QuarantineInterruptedScan(logPath, listPath);
  if (FileExists(logPath)) std::abort();
  if (!plugin) return 0;
  if (!IsValidPath(*plugin)) std::abort();
  std::ifstream in(listFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes != "\xEF\xBB\xBF" + ToUtf8(*plugin)) std::abort();
  return 0;
}
