#include "core/files/path_identity.h"

#include <vector>

#include "core/files/path_utils.h"
#include "core/text/text_compare.h"

namespace {

// The part of a path no ".." may climb above: "\\server\share", "X:\",
// "X:", "\" or nothing for a relative path. Returns its length in the
// path with "/" already made "\".
std::size_t RootLength(std::wstring_view path) {
  if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
    std::size_t at = 2;
    for (int part = 0; part < 2 && at <= path.size(); ++part) {
      const std::size_t end = path.find(L'\\', at);
      if (end == std::wstring_view::npos) return path.size();
      at = end + 1;
    }
    return at - 1;  // without the separator after the share
  }
  if (path.size() >= 2 && path[1] == L':') return path.size() >= 3 && path[2] == L'\\' ? 3 : 2;
  if (!path.empty() && path[0] == L'\\') return 1;
  return 0;
}

// A part Windows would not keep as written (trailing dots or spaces), or
// one naming a device: never taken as a file below a folder.
bool IsDoubtfulPart(std::wstring_view part) {
  return part.empty() || part.back() == L'.' || part.back() == L' ' || IsReservedDeviceName(part);
}

}  // namespace

std::wstring NormalizePath(std::wstring_view path) {
  if (path.empty()) return {};
  std::wstring slashed(path);
  for (wchar_t& c : slashed)
    if (c == L'/') c = L'\\';
  const std::size_t rootLength = RootLength(slashed);
  std::wstring result = slashed.substr(0, rootLength);
  std::vector<std::wstring_view> parts;
  std::wstring_view rest = std::wstring_view(slashed).substr(rootLength);
  while (!rest.empty()) {
    const std::size_t end = rest.find(L'\\');
    const std::wstring_view part = rest.substr(0, end);
    rest = end == std::wstring_view::npos ? std::wstring_view() : rest.substr(end + 1);
    if (part.empty() || part == L".") continue;
    if (part == L"..") {
      if (!parts.empty() && parts.back() != L"..")
        parts.pop_back();
      else if (rootLength == 0)
        parts.push_back(part);  // a relative path keeps what it cannot resolve
      continue;
    }
    parts.push_back(part);
  }
  // Windows drops trailing dots and spaces of the last part.
  if (!parts.empty() && parts.back() != L"..") {
    const std::size_t keep = parts.back().find_last_not_of(L". ");
    if (keep == std::wstring_view::npos)
      parts.pop_back();
    else
      parts.back() = parts.back().substr(0, keep + 1);
  }
  const bool rootEndsWithSeparator = !result.empty() && result.back() == L'\\';
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0 || (rootLength > 0 && !rootEndsWithSeparator && result.size() > 2)) result += L'\\';
    result += parts[i];
  }
  if (result.empty()) result = L".";
  return result;
}

bool IsSamePath(std::wstring_view a, std::wstring_view b) {
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  return EqualsIgnoringCase(NormalizePath(a), NormalizePath(b));
}

bool IsPathBelowFolder(std::wstring_view folder, std::wstring_view path) {
  if (folder.empty() || path.empty()) return false;
  const std::wstring base = NormalizePath(folder);
  const std::wstring full = NormalizePath(path);
  if (full.size() <= base.size() || !EqualsIgnoringCase(std::wstring_view(full).substr(0, base.size()), base))
    return false;
  std::wstring_view rest = std::wstring_view(full).substr(base.size());
  if (base.back() != L'\\') {
    if (rest.front() != L'\\') return false;
    rest.remove_prefix(1);
  }
  if (rest.empty()) return false;
  while (true) {
    const std::size_t end = rest.find(L'\\');
    if (IsDoubtfulPart(rest.substr(0, end))) return false;
    if (end == std::wstring_view::npos) return true;
    rest.remove_prefix(end + 1);
  }
}
