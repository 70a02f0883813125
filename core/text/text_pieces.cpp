#include "core/text/text_pieces.h"

std::wstring AppendDoubleQuote(std::wstring text) {
  text.push_back(L'"');
  return text;
}

std::wstring GetThirdLine(std::wstring_view text) {
  const std::size_t first = text.find(L'\n');
  if (first == std::wstring_view::npos) return {};
  const std::size_t second = text.find(L'\n', first + 1);
  if (second == std::wstring_view::npos) return {};
  const std::wstring_view rest = text.substr(second + 1);
  return std::wstring(rest.substr(0, rest.find(L'\n')));
}
