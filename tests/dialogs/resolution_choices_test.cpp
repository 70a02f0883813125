// The resolutions offered for sound files and an export's item texts: the
// sound's own resolution without conversion, every other row with the
// resolution it converts from, and the row a stored choice selects.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/app/resolution_choices.h"

namespace {

// Row index is the bit count less 8, so 24-bit sits at row 16; the tests below pick their rows by
// that rule. A floating-point code is the negative bit count, which keeps row 24 (32-bit, code 32)
// apart from row 25 (code -32).
TEST(ResolutionChoicesTest, TwentySevenRowsFromEightBitsToDoubleFloat) {
  const auto rows = ResolutionChoices();
  ASSERT_EQ(rows.size(), 27u);
  for (int bits = 8; bits <= 32; ++bits) {
    EXPECT_EQ(rows[std::size_t(bits - 8)].code, bits);
    EXPECT_EQ(std::wstring(rows[std::size_t(bits - 8)].name), std::to_wstring(bits) + L"-bit");
  }
  EXPECT_EQ(std::wstring(rows[25].name), L"32-bit floating-point");
  EXPECT_EQ(rows[25].code, -32);
  EXPECT_EQ(std::wstring(rows[26].name), L"64-bit floating-point");
  EXPECT_EQ(rows[26].code, -64);
}

TEST(ResolutionChoicesTest, ItemTextsTellWhatAnExportConverts) {
  struct Case {
    std::int32_t source;
    int row;
    const wchar_t* text;
  };
  const Case cases[] = {
      {24, 16, L"24-bit (no conversion)"},
      {24, 8, L"16-bit (convert from 24-bit)"},
      {24, 25, L"32-bit floating-point (convert from 24-bit)"},
      {-32, 25, L"32-bit floating-point (no conversion)"},
      {-32, 16, L"24-bit (convert from 32-bit floating-point)"},
      {-32, 26, L"64-bit floating-point (convert from 32-bit floating-point)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExportResolutionText(ResolutionChoices()[std::size_t(c.row)], c.source), c.text);

  // Walking the whole list shows that 24-bit integer matches one row alone; a second row with the
  // same ending would raise the count to 2.
  int unconverted = 0;
  for (const ResolutionChoice& row : ResolutionChoices())
    unconverted += ExportResolutionText(row, 24).ends_with(L" (no conversion)");
  EXPECT_EQ(unconverted, 1);
}

// Neither 33 nor -16 is a row's code, so both fall back to row 0. That is also the row of 8-bit,
// so the result alone does not tell an unknown code from a stored 8.
TEST(ResolutionChoicesTest, AStoredChoiceSelectsItsRowElseTheFirst) {
  EXPECT_EQ(ResolutionRowOf(16), 8);
  EXPECT_EQ(ResolutionRowOf(-64), 26);
  EXPECT_EQ(ResolutionRowOf(33), 0);
  EXPECT_EQ(ResolutionRowOf(-16), 0);
}

}  // namespace
