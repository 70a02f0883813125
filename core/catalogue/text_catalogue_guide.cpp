// The markdown guide as an overlay of the catalogue. A key marker "[](#key)"
// on a heading line names the element of that section: the rest of the
// heading becomes its text and the section below its description. On a list
// item or paragraph, "[](#key) **Title**: words" sets the text to the bold
// title and the description to the words, continued over the lines indented
// deeper than the marker's line.
#include <fmt/xchar.h>

#include <algorithm>
#include <vector>

#include "core/catalogue/guide_file.h"
#include "core/catalogue/markdown_text.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_table.h"

namespace {

constexpr std::wstring_view kMarker = L"[](#";
constexpr std::size_t kLongestKey = 64;
constexpr std::size_t kMissingParenthesisContext = 10;

std::wstring_view Trim(std::wstring_view text) {
  constexpr std::wstring_view kSpace = L"\t\n\v\f\r ";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::wstring_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The texts between each "{" and the next "}"; an unclosed "{" ends the list.
std::vector<std::wstring_view> Placeholders(std::wstring_view text) {
  // The views point into the argument, which has to outlive the list; "{0} of {1}" gives "0" and
  // "1".
  std::vector<std::wstring_view> found;
  std::size_t open = text.find(L'{');
  while (open != std::wstring_view::npos) {
    const std::size_t close = text.find(L'}', open + 1);
    if (close == std::wstring_view::npos) break;
    found.push_back(text.substr(open + 1, close - open - 1));
    open = text.find(L'{', close + 1);
  }
  return found;
}

std::size_t LineStartAt(std::wstring_view text, std::size_t at) {
  // At 0 there is nothing before to search, and at - 1 would wrap round to a search of the whole
  // text. Otherwise the search starts just before at: in "ab\ncd" position 4 finds the feed at 2
  // and gives 3.
  const std::size_t feed = at == 0 ? std::wstring_view::npos : text.rfind(L'\n', at - 1);
  return feed == std::wstring_view::npos ? 0 : feed + 1;
}

// Gives the index of the line feed, or the text's size on the last line. Adding 1 may thus step
// past the end, so the loops test the position before using it.
std::size_t LineEndAt(std::wstring_view text, std::size_t at) {
  const std::size_t feed = text.find(L'\n', at);
  return feed == std::wstring_view::npos ? text.size() : feed;
}

std::size_t CountLeading(std::wstring_view text, std::size_t from, wchar_t c) {
  std::size_t n = 0;
  while (from + n < text.size() && text[from + n] == c) ++n;
  return n;
}

}  // namespace

struct TextCatalogue::GuideMarker {
  std::uint32_t id;
  std::wstring_view key;
  std::size_t start;  // of "[](#"
  std::size_t end;    // after ")"
};

bool TextCatalogue::LoadGuide(const std::wstring& path) {
  // Runs before the file is read, so after a failed read the catalogue holds the plain defaults
  // and not the previous guide.
  if (!defaultsLoaded_) LoadDefaults();
  const std::optional<std::wstring> text = ReadGuideFile(path);
  if (!text) return false;
  return ApplyGuide(*text);
}

bool TextCatalogue::ApplyGuide(std::wstring_view guide) {
  // The defaults have to be in place first, because ApplyTitle checks placeholders against the
  // current text.
  if (!defaultsLoaded_) LoadDefaults();
  // The next load starts again from the defaults.
  defaultsLoaded_ = false;
  ParseGuide(guide);
  return warnings_.empty();
}

void TextCatalogue::ParseGuide(std::wstring_view text) {
  warnings_.clear();
  std::size_t position = 0;
  for (;;) {
    const std::size_t start = text.find(kMarker, position);
    if (start == std::wstring_view::npos) return;
    const std::size_t keyStart = start + kMarker.size();
    const std::size_t close = text.find(L')', keyStart);
    if (close == std::wstring_view::npos) {
      Warn(fmt::format(L"Key missing closing parenthesis: {}...", text.substr(keyStart, kMissingParenthesisContext)));
      // With no ")" left in the text, no later marker could close either.
      return;
    }
    // Moves past this marker before the checks, so each continue below goes on with the next one.
    position = close + 1;
    const std::wstring_view key = text.substr(keyStart, close - keyStart);
    if (key.size() > kLongestKey) {
      Warn(fmt::format(L"Key exceeded max length: {}...", key.substr(0, kLongestKey)));
      continue;
    }
    if (key.empty()) continue;
    bool found = false;
    const std::uint32_t id = FindId(key, &found);
    if (!found) {
      Warn(fmt::format(L"Unrecognized key: {}", key));
      continue;
    }
    // A stored description is what marks an element as taken; a marker that gave only a title does
    // not block a later one for the same key.
    if (descriptions_.count(id) != 0) {
      Warn(fmt::format(L"Duplicate key: {}", key));
      continue;
    }
    ApplyMarker(GuideMarker{id, key, start, position}, text);
  }
}

void TextCatalogue::ApplyMarker(const GuideMarker& marker, std::wstring_view text) {
  const std::size_t lineStart = LineStartAt(text, marker.start);
  const std::size_t lineEnd = LineEndAt(text, marker.end);
  // Only hashes at the very start of the line make it a heading; "- [](#key)" counts none and is
  // read as an item.
  const std::size_t level = CountLeading(text, lineStart, L'#');
  if (level > 0) {
    ApplyHeadingMarker(marker, text, lineEnd, static_cast<int>(level));
  } else {
    ApplyItemMarker(marker, text, lineStart, lineEnd);
  }
}

void TextCatalogue::ApplyHeadingMarker(const GuideMarker& marker, std::wstring_view text, std::size_t lineEnd,
                                       int level) {
  // A title refused for its placeholders does not stop the rest: the description is still looked
  // for.
  ApplyTitle(marker.id, text.substr(marker.end, lineEnd - marker.end));
  if (level == 1) {
    Warn(fmt::format(L"Description below H{} header ignored for key: {}", level, marker.key));
    return;
  }
  // A heading on the last line has no section, and lineEnd + 1 would lie past the end of the text.
  if (lineEnd >= text.size()) return;
  // The section runs to the next heading of level 1 to max(level, 3).
  const std::size_t deepestEnding = static_cast<std::size_t>(std::max(level, 3));
  const std::size_t first = lineEnd + 1;
  std::size_t end = text.size();
  for (std::size_t line = first; line < text.size(); line = LineEndAt(text, line) + 1) {
    const std::size_t hashes = CountLeading(text, line, L'#');
    // Below a level 2 heading, "####" stays in the description while "###" ends it; below level 5,
    // a heading of any level from 1 to 5 ends it.
    if (hashes >= 1 && hashes <= deepestEnding) {
      end = line > first ? line - 1 : first;  // without the line end before the heading
      break;
    }
  }
  // An empty section stores nothing, so HasGuide and the duplicate check see only elements with a
  // description.
  if (end <= first) return;
  descriptions_[marker.id] = std::wstring(text.substr(first, end - first));
  headingLevels_[marker.id] = level;
}

void TextCatalogue::ApplyItemMarker(const GuideMarker& marker, std::wstring_view text, std::size_t lineStart,
                                    std::size_t lineEnd) {
  const std::wstring_view rest = text.substr(marker.end, lineEnd - marker.end);
  if (rest.size() <= 4 || rest.substr(0, 2) != L"**") return;
  const std::size_t closeBold = rest.find(L"**", 2);
  if (closeBold == std::wstring_view::npos) return;
  std::wstring_view title = rest.substr(2, closeBold - 2);
  std::size_t descriptionStart = std::wstring_view::npos;
  if (closeBold + 2 < rest.size() && rest[closeBold + 2] == L':') {
    descriptionStart = closeBold + 3;
  } else if (!title.empty() && title.back() == L':') {
    // "**Title:** words": the colon separates, it is not part of the name.
    title.remove_suffix(1);
    descriptionStart = closeBold + 2;
  }
  ApplyTitle(marker.id, title);
  if (descriptionStart == std::wstring_view::npos) return;

  // Only spaces count. After a marker line indented by 2, lines with 3 or more continue the
  // description, and the first other line ends it.
  const std::size_t indentation = CountLeading(text, lineStart, L' ');
  std::wstring description(rest.substr(descriptionStart));
  for (std::size_t line = lineEnd + 1; line < text.size();) {
    const std::size_t end = LineEndAt(text, line);
    if (end == line || CountLeading(text, line, L' ') <= indentation) break;
    description += L'\n';
    description += text.substr(line, end - line);
    line = end + 1;
  }
  if (!description.empty()) descriptions_[marker.id] = std::move(description);
}

void TextCatalogue::ApplyTitle(std::uint32_t id, std::wstring_view rawTitle) {
  const std::wstring title = RemoveMarkdownEscapes(Trim(rawTitle));
  const std::wstring& current = GetText(id);
  std::vector<std::wstring_view> wanted = Placeholders(current);
  if (!wanted.empty()) {
    std::vector<std::wstring_view> given = Placeholders(title);
    if (given.size() != wanted.size()) {
      Warn(fmt::format(L"Argument mismatch: {} -> {}", current, title));
      return;
    }
    // Sorting both lists allows another order: "{0} of {1}" may become "{1}: {0}", while "{0} {0}"
    // passes the count above and fails the comparison.
    std::sort(wanted.begin(), wanted.end());
    std::sort(given.begin(), given.end());
    if (given != wanted) {
      Warn(fmt::format(L"Incompatible arguments: {} -> {}", current, title));
      return;
    }
  }
  // An empty title keeps the current text, so a bare marker on a heading can still attach a
  // description.
  if (!title.empty()) texts_[id] = title;
}
