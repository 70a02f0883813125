#include "core/catalogue/guide_file.h"

#include <algorithm>
#include <string_view>

#include "core/platform/native_file.h"
#include "core/text/utf8.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A path from a drive root ("C:\"), a network share or the root of the
// current drive; everything else depends on the working folder.
bool IsAbsoluteGuidePath(std::wstring_view path) {
  if (!path.empty() && IsSeparator(path[0])) return true;
  return path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]) &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

std::optional<std::string> ReadWholeFile(const std::wstring& path) {
  const NativeFileCalls& calls = FileSystemCalls();
  NativeFile file = kNoNativeFile;
  if (calls.open(path, FileOpenRequest{}, &file) != FileError::None) return std::nullopt;
  std::optional<std::string> bytes;
  std::uint64_t size = 0;
  if (calls.size(file, &size) == FileError::None && size < kLargestGuideFile) {
    std::string content(static_cast<std::size_t>(size), '\0');
    if (ReadExactly(file, content.data(), content.size()) == FileError::None) bytes = std::move(content);
  }
  calls.close(file);
  return bytes;
}

}  // namespace

std::optional<std::wstring> ReadGuideFile(const std::wstring& path) {
  if (!IsAbsoluteGuidePath(path)) return std::nullopt;
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  std::string_view content = *bytes;
  if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
  std::wstring text = FromUtf8(content);
  text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
  return text;
}
