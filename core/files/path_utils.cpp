#include "core/files/path_utils.h"

#include <array>
#include <cwctype>

#include "core/platform/native_file.h"

namespace {

bool EndsPathPart(wchar_t c) { return IsPathSeparator(c) || c == L':'; }

std::size_t LastPartEnd(std::wstring_view path) { return path.find_last_of(L"/\\:"); }

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(text[i])) != std::towlower(static_cast<wint_t>(prefix[i]))) return false;
  }
  return true;
}

}  // namespace

bool IsAbsolutePath(std::wstring_view path) {
  return (!path.empty() && IsPathSeparator(path.front())) || path.find(L':') != std::wstring_view::npos;
}

bool FileExists(const std::wstring& path) {
  if (!IsAbsolutePath(path)) return false;
  FileAttributes attributes;
  return FileSystemCalls().attributes(path, &attributes) == FileError::None && attributes.exists;
}

bool IsValidPath(std::wstring_view path) {
  return path.size() <= kMaxPathLength && path.find_first_of(L"\"*<>?|") == std::wstring_view::npos;
}

void SanitizeFileName(std::wstring& name) {
  std::erase_if(name, [](wchar_t c) { return std::wstring_view(L"\"*/:<>?\\|").find(c) != std::wstring_view::npos; });
  const std::size_t first = name.find_first_not_of(L' ');
  if (first == std::wstring::npos) {
    name.clear();
    return;
  }
  name.erase(0, first);
  // Windows drops trailing dots itself; a name of dots alone would name the
  // folder or its parent.
  const std::size_t last = name.find_last_not_of(L" .");
  name.erase(last == std::wstring::npos ? 0 : last + 1);
}

std::wstring JoinPath(std::wstring_view directory, std::wstring_view name) {
  std::wstring joined(directory);
  if (!directory.empty() && !EndsPathPart(directory.back())) joined += L'\\';
  joined += name;
  return joined;
}

std::wstring GetDirectoryPart(std::wstring_view path) {
  const std::size_t end = LastPartEnd(path);
  return end == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, end + 1));
}

std::wstring GetFileNamePart(std::wstring_view path) {
  const std::size_t end = LastPartEnd(path);
  return std::wstring(end == std::wstring_view::npos ? path : path.substr(end + 1));
}

std::wstring MakeAbsolutePath(std::wstring_view base, std::wstring_view path) {
  if (path.empty() || IsAbsolutePath(path)) return std::wstring(path);
  return JoinPath(base, path);
}

std::wstring MakeRelativePath(std::wstring_view base, std::wstring_view path) {
  if (base.empty() || !StartsWithIgnoringCase(path, base)) return std::wstring(path);
  std::wstring_view rest = path.substr(base.size());
  if (rest.empty()) return {};
  // Only whole folder names count: C:\Music\Song is not inside C:\Music\So.
  if (IsPathSeparator(rest.front())) return std::wstring(rest.substr(1));
  if (EndsPathPart(base.back())) return std::wstring(rest);
  return std::wstring(path);
}

bool IsReservedDeviceName(std::wstring_view part) {
  std::wstring_view base = part.substr(0, part.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  std::wstring upper;
  for (wchar_t c : base) upper += static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  static constexpr std::array<std::wstring_view, 4> kPlain = {L"CON", L"PRN", L"AUX", L"NUL"};
  for (std::wstring_view name : kPlain)
    if (upper == name) return true;
  return upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT")) && upper[3] >= L'1' &&
         upper[3] <= L'9';
}

void AvoidReservedDeviceName(std::wstring& part) {
  if (!IsReservedDeviceName(part)) return;
  const std::size_t deviceEnd = part.find_first_of(L". ");
  part.insert(deviceEnd == std::wstring::npos ? part.size() : deviceEnd, L"_");
}
