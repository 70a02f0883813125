#include "app/setup/path_placeholders.h"

#include "core/text/text_compare.h"

namespace {

struct Placeholder {
  std::wstring_view name;
  const std::wstring PlaceholderFolders::*folder;
};

constexpr Placeholder kPlaceholders[] = {
    {L"<Documents>", &PlaceholderFolders::documents},
    {L"<Program>", &PlaceholderFolders::program},
    {L"<AppData>", &PlaceholderFolders::appData},
};

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::wstring CompressPathPlaceholders(const PlaceholderFolders& folders, std::wstring_view path) {
  for (const auto& placeholder : kPlaceholders) {
    const std::wstring& folder = folders.*placeholder.folder;
    if (!folder.empty() && StartsWithIgnoringCase(path, folder))
      return std::wstring(placeholder.name) + std::wstring(path.substr(folder.size()));
  }
  return std::wstring(path);
}

std::wstring ExpandPathPlaceholders(const PlaceholderFolders& folders, std::wstring_view text) {
  for (const auto& placeholder : kPlaceholders)
    if (StartsWithIgnoringCase(text, placeholder.name))
      return folders.*placeholder.folder + std::wstring(text.substr(placeholder.name.size()));
  return std::wstring(text);
}
