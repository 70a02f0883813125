#include <windows.h>

#include <vector>

#include "app/platform/program_version_info.h"
#include "app/platform/process_paths.h"

namespace {

// The text of a value of the neutral-language, Unicode string table.
void ReadVersionText(const std::vector<char>& block, const wchar_t* name, std::wstring& field) {
  const std::wstring path = std::wstring(L"\\StringFileInfo\\000004b0\\") + name;
  void* text = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), path.c_str(), &text, &length) || text == nullptr || length == 0) return;
  std::wstring value(static_cast<const wchar_t*>(text), length);
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  if (!value.empty()) field = value;
}

}  // namespace

void ReadProgramVersion(ProgramVersionInfo& info) {
  const std::wstring program = ProgramFileName();
  if (program.empty()) return;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  if (size == 0) return;
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(program.c_str(), 0, size, block.data())) return;
  void* fixed = nullptr;
  UINT fixedLength = 0;
  if (VerQueryValueW(block.data(), L"\\", &fixed, &fixedLength) && fixed != nullptr &&
      fixedLength >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* version = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    info.major = HIWORD(version->dwProductVersionMS);
    info.minor = LOWORD(version->dwProductVersionMS);
    info.build = HIWORD(version->dwProductVersionLS);
  }
  ReadVersionText(block, L"ProductVersion", info.productVersion);
  ReadVersionText(block, L"LegalCopyright", info.legalCopyright);
  ReadVersionText(block, L"CompanyName", info.companyName);
  ReadVersionText(block, L"ProductName", info.productName);
}
