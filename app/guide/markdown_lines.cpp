/*
 * Turns text into a flat list of markdown elements, one line at a time. ParseMarkdownLines cuts at
 * line feeds and passes each line to a LineReader, which classifies it by its first characters and
 * appends at most one element. Consecutive lines are not joined into one paragraph. The reader's
 * open list levels carry over from line to line; a blank line or any other line that is no list
 * item clears them.
 */
#include "app/guide/markdown_lines.h"

namespace {

constexpr wchar_t kSpace = L' ';
constexpr int kDeepestHeading = 6;

struct ListLevel {
  std::size_t indent;
  std::int32_t count;
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::size_t SkipSpaces(std::wstring_view line, std::size_t at) {
  while (at < line.size() && line[at] == kSpace) ++at;
  return at;
}

// A line of nothing but c and spaces, with more than two c.
bool IsRuleLine(std::wstring_view line, wchar_t c) {
  int marks = 0;
  for (wchar_t ch : line) {
    if (ch == c) {
      ++marks;
    } else if (ch != kSpace) {
      return false;
    }
  }
  return marks > 2;
}

// The reader of one text: the elements so far and the open list levels.
class LineReader {
 public:
  void Read(std::wstring_view raw) {
    std::size_t end = raw.size();
    while (end > 0 && raw[end - 1] == kSpace) --end;
    const std::size_t indent = SkipSpaces(raw.substr(0, end), 0);
    const std::wstring_view line = raw.substr(indent, end - indent);
    if (line.empty()) return EndList();
    const wchar_t first = line.front();
    if (first == L'#') return ReadHashes(line);
    // Tested before bullets, so that three asterisks with spaces between them become a rule and
    // not a list item.
    if ((first == L'-' || first == L'_' || first == L'*') && IsRuleLine(line, first)) {
      EndList();
      MarkdownElement rule;
      rule.kind = MarkdownKind::kRule;
      elements_.push_back(std::move(rule));
      return;
    }
    if (first == L'*' && line.size() > 2 && line[1] == kSpace) {
      return AddItem(MarkdownKind::kBullet, indent, line.substr(SkipSpaces(line, 1)));
    }
    if (IsDigit(first)) {
      std::size_t at = 0;
      while (at < line.size() && IsDigit(line[at])) ++at;
      // For "12. Mix" the digits end at 2, and a dot, a space and some text must follow; "12.5"
      // stays a paragraph. The number as written is dropped, since AddItem does its own counting.
      if (at + 2 < line.size() && line[at] == L'.' && line[at + 1] == kSpace)
        return AddItem(MarkdownKind::kNumbered, indent, line.substr(SkipSpaces(line, at + 1)));
    }
    AddText(MarkdownKind::kParagraph, 0, line);
  }

  // Rules at the end of the text are dropped. The elements are moved out, so this is called once,
  // after the last line.
  std::vector<MarkdownElement> Finish() {
    while (!elements_.empty() && elements_.back().kind == MarkdownKind::kRule) elements_.pop_back();
    return std::move(elements_);
  }

 private:
  void ReadHashes(std::wstring_view line) {
    std::size_t hashes = 0;
    while (hashes < line.size() && line[hashes] == L'#') ++hashes;
    if (hashes == line.size()) return EndList();
    // Seven hashes, or hashes without a space after them, make a paragraph that keeps its hashes.
    if (hashes <= kDeepestHeading && line[hashes] == kSpace) {
      return AddText(MarkdownKind::kHeading, static_cast<std::int32_t>(hashes), line.substr(SkipSpaces(line, hashes)));
    }
    AddText(MarkdownKind::kParagraph, 0, line);
  }

  void AddText(MarkdownKind kind, std::int32_t level, std::wstring_view text) {
    EndList();
    MarkdownElement element;
    element.kind = kind;
    element.level = level;
    element.text = std::wstring(text);
    elements_.push_back(std::move(element));
  }

  // Deeper levels are closed first, then a new one opens if the indent is greater than that of the
  // innermost level left. Indents 0, 2, 2, 0 give levels 1, 2, 2, 1 and numbers 0, 0, 1, 1.
  void AddItem(MarkdownKind kind, std::size_t indent, std::wstring_view text) {
    while (!levels_.empty() && levels_.back().indent > indent) levels_.pop_back();
    if (levels_.empty() || levels_.back().indent < indent) levels_.push_back({indent, 0});
    MarkdownElement element;
    element.kind = kind;
    element.level = static_cast<std::int32_t>(levels_.size());
    element.number = levels_.back().count++;
    element.text = std::wstring(text);
    elements_.push_back(std::move(element));
  }

  void EndList() { levels_.clear(); }

  std::vector<MarkdownElement> elements_;
  std::vector<ListLevel> levels_;
};

}  // namespace

std::vector<MarkdownElement> ParseMarkdownLines(std::wstring_view text) {
  LineReader reader;
  std::size_t start = 0;
  for (;;) {
    const std::size_t feed = text.find(L'\n', start);
    reader.Read(text.substr(start, feed == std::wstring_view::npos ? std::wstring_view::npos : feed - start));
    if (feed == std::wstring_view::npos) break;
    start = feed + 1;
  }
  return reader.Finish();
}
