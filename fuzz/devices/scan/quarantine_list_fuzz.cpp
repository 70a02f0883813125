// The quarantine list and the scan log from arbitrary bytes: reading the
// file gives the entries of its parsed bytes (none for a file of 65536
// bytes or more), no entry is empty or holds a line break, every entry is
// found again in the set whatever its letter case, and the log names a
// path only within its size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <string_view>

#include "devices/hosting/scan/quarantine_list.h"
#include "devices/hosting/scan/scan_log.h"
#include "fuzz/support/fuzz_input_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string_view AfterByteOrderMark(std::string_view text) {
  return text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::wstring> entries = ParseQuarantineList(AfterByteOrderMark(bytes));
  for (const std::wstring& entry : entries) {
    Check(!entry.empty());
    Check(entry.find_first_of(L"\r\n") == std::wstring::npos);
  }
  static tarvik_fuzz::FuzzInputFile listFile(".txt");
  const QuarantineSet set = ReadQuarantineList(listFile.Write(data, size));
  if (size > kMaxQuarantineListBytes) Check(set.empty());
  for (const std::wstring& entry : set) {
    std::wstring upper = entry;
    for (wchar_t& c : upper) c = wchar_t(std::towupper(wint_t(c)));
    Check(set.count(upper) == 1);
  }
  if (size <= kMaxQuarantineListBytes)
    for (const std::wstring& entry : entries) Check(set.count(entry) == 1);

  const std::optional<std::wstring> logged = ParseScanLog(AfterByteOrderMark(bytes));
  if (logged) Check(!logged->empty() && AfterByteOrderMark(bytes).size() <= kMaxScanLogBytes);
  return 0;
}
