#include "app/platform/process_paths.h"

#include <cwctype>

#include "core/files/path_utils.h"

namespace {

constexpr std::size_t kLongestProgramName = 259;

}  // namespace

std::wstring ProgramFolderOf(std::wstring_view name) {
  if (name.empty() || name.size() > kLongestProgramName) return {};
  const std::size_t last = name.find_last_of(L"\\/:");
  if (last == std::wstring_view::npos) return {};
  std::wstring folder(name.substr(0, last + 1));
  if (folder.size() >= 2 && folder[1] == L':') folder[0] = static_cast<wchar_t>(std::towupper(folder[0]));
  return folder;
}

std::wstring ApplicationDataFolderOf(const std::optional<std::wstring>& roaming, std::wstring_view maker,
                                     std::wstring_view product, const std::wstring& programFolder) {
  if (!roaming || roaming->empty()) return programFolder;
  std::wstring folder = *roaming;
  if (folder.back() != L'\\') folder += L'\\';
  if (!maker.empty()) folder.append(maker).append(L"\\");
  folder.append(product);
  return FileExists(folder) ? folder : programFolder;
}
