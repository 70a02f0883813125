/*
 * Checks the shortening of text to a pixel width, with a made-up measure instead of a font.
 */
#include "gui/painter/text_ellipsis.h"

#include <gtest/gtest.h>

TEST(TextEllipsis, TheLongestBeginningThatFitsWithTheEllipsis) {
  // Ten pixels a character, the ellipsis too.
  const TextMeasure measure = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 10; };
  // At 59 a fifth letter would need 60 with the ellipsis; at 9 not even the ellipsis fits, so
  // nothing is shown.
  const struct {
    const wchar_t* text;
    std::int32_t width;
    const wchar_t* shown;
  } cases[] = {
      {L"Song", 40, L"Song"},          // fits exactly
      {L"Long name", 50, L"Long\u2026"},
      {L"Long name", 59, L"Long\u2026"},
      {L"Long name", 10, L"\u2026"},
      {L"Long name", 9, L""},
      {L"", 0, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenWithEllipsis(c.text, c.width, measure), c.shown) << c.width;
}
