#include "storage/projectfile/sound_path_policy.h"

#include <cwctype>

#include "core/files/path_utils.h"

namespace {

bool StartsWithTwoSeparators(std::wstring_view path) {
  return path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]);
}

bool SameHost(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  return true;
}

}  // namespace

bool HasDevicePrefix(std::wstring_view path) {
  return StartsWithTwoSeparators(path) && path.size() >= 3 && (path[2] == L'.' || path[2] == L'?') &&
         (path.size() == 3 || IsPathSeparator(path[3]));
}

std::wstring_view NetworkHostOf(std::wstring_view path) {
  if (!StartsWithTwoSeparators(path) || HasDevicePrefix(path)) return {};
  std::wstring_view rest = path.substr(2);
  std::size_t end = 0;
  while (end < rest.size() && !IsPathSeparator(rest[end])) ++end;
  return rest.substr(0, end);
}

bool MayOpenSoundPath(std::wstring_view path, std::wstring_view projectFilePath) {
  if (HasDevicePrefix(path)) return false;
  if (IsReservedDeviceName(GetFileNamePart(path))) return false;
  const std::wstring_view host = NetworkHostOf(path);
  if (StartsWithTwoSeparators(path) && host.empty()) return false;
  return host.empty() || SameHost(host, NetworkHostOf(projectFilePath));
}
