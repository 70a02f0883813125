#include "core/catalogue/markdown_text.h"

#include <cwctype>

namespace {

bool IsEscapable(wchar_t c) {
  return std::wstring_view(L"!#()*+-.<>[\\]_`{}").find(c) != std::wstring_view::npos;
}

bool IsEscaped(const std::wstring& text, std::size_t at) { return at > 0 && text[at - 1] == L'\\'; }

bool IsBreak(wchar_t c) { return c == L' ' || c == L'\n'; }

bool IsWordCharacter(wchar_t c) { return std::iswalnum(static_cast<std::wint_t>(c)) != 0; }

// Underscores between two letters or digits ("PluginDatabase_x64",
// "snake__case") are part of the word, not emphasis.
bool IsInsideWord(const std::wstring& text, std::size_t at, std::wstring_view marker) {
  if (marker.front() != L'_') return false;
  std::size_t before = at;
  while (before > 0 && text[before - 1] == L'_') --before;
  std::size_t after = at + marker.size();
  while (after < text.size() && text[after] == L'_') ++after;
  return before > 0 && IsWordCharacter(text[before - 1]) && after < text.size() && IsWordCharacter(text[after]);
}

// "[label](target)" reads "label"; "![alt](target)" reads "alt".
void RemoveLinks(std::wstring& text) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = text.find(L'[', from);
    if (open == std::wstring::npos) return;
    if (IsEscaped(text, open)) {
      from = open + 1;
      continue;
    }
    const std::size_t middle = text.find(L"](", open + 1);
    if (middle == std::wstring::npos) return;
    const std::size_t close = text.find(L')', middle + 2);
    if (close == std::wstring::npos) return;
    text.erase(middle, close - middle + 1);
    const bool image = open > 0 && text[open - 1] == L'!';
    text.erase(image ? open - 1 : open, image ? 2 : 1);
    from = image ? open - 1 : open;
  }
}

// A closing marker follows a word; an opening one precedes a word. A marker
// with white space on both sides is a bullet or a lone symbol and stays, as
// does an underscore inside a word.
void RemoveEmphasis(std::wstring& text, std::wstring_view marker) {
  std::size_t at = text.find(marker);
  while (at != std::wstring::npos) {
    bool remove = false;
    if (IsEscaped(text, at) || IsInsideWord(text, at, marker)) {
      remove = false;
    } else if (at > 0 && !IsBreak(text[at - 1])) {
      remove = true;
    } else {
      const std::size_t next = at + marker.size();
      remove = next < text.size() && !IsBreak(text[next]);
    }
    if (remove) {
      text.erase(at, marker.size());
      at = text.find(marker, at);
    } else {
      at = text.find(marker, at + marker.size());
    }
  }
}

}  // namespace

std::wstring RemoveMarkdownEscapes(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 1 < text.size() && IsEscapable(text[i + 1])) ++i;
    out.push_back(text[i]);
  }
  return out;
}

std::wstring StripMarkdown(std::wstring_view markdown) {
  std::wstring text(markdown);
  RemoveLinks(text);
  for (std::wstring_view marker : {L"**", L"__", L"*", L"_"}) RemoveEmphasis(text, marker);
  return RemoveMarkdownEscapes(text);
}
