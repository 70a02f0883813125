#include "core/system/crash_dump.h"

#include "core/files/path_utils.h"

namespace {
std::wstring& DumpPath() {
  static std::wstring path;
  return path;
}
}  // namespace

std::wstring MakeCrashDumpFileName(const std::wstring& productName, const std::wstring& productVersion) {
  std::wstring name = productName + L"_" + productVersion;
  for (wchar_t& c : name) {
    if (c == L' ' || c == L'.') c = L'_';
  }
  return name + L"_crash.dmp";
}

std::wstring MakeCrashDumpPath(const std::wstring& folder, const std::wstring& productName,
                               const std::wstring& productVersion) {
  if (folder.empty() || productName.empty()) return {};
  std::wstring path = JoinPath(folder, MakeCrashDumpFileName(productName, productVersion));
  return path.size() < kMaxPathLength ? path : std::wstring();
}

void SetCrashDumpPath(const std::wstring& path) { DumpPath() = path; }

const std::wstring& CrashDumpPath() { return DumpPath(); }
