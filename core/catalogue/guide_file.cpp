/*
 * Turns a guide file on disk into wide text ready for the catalogue's guide parser.
 */
#include "core/catalogue/guide_file.h"

#include <algorithm>
#include <string_view>

#include "core/files/path_utils.h"
#include "core/files/whole_file.h"
#include "core/text/utf8.h"

std::optional<std::wstring> ReadGuideFile(const std::wstring& path) {
  if (!IsAbsolutePath(path)) return std::nullopt;
  // Files of 64 MiB and more are no guide.
  std::optional<std::string> bytes = ReadWholeTextFile(path, kLargestGuideFile - 1);
  if (!bytes) return std::nullopt;
  std::wstring text = FromUtf8(*bytes);
  // Drops lone returns as well as those before a line feed.
  text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
  return text;
}
