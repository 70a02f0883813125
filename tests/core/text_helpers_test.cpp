#include <gtest/gtest.h>

#include <string>

#include "core/text/number_format.h"
#include "core/text/text_compare.h"
#include "core/text/text_pieces.h"

namespace {

TEST(TextCompare, IgnoresCaseAndRespectsLengths) {
  EXPECT_TRUE(EqualsIgnoringCase(L"Song.TVK", L"song.tvk"));
  EXPECT_FALSE(EqualsIgnoringCase(L"song.tvk", L"song.tv"));
  EXPECT_FALSE(EqualsIgnoringCase(L"song", L"sang"));
  EXPECT_TRUE(EqualsIgnoringCase(L"", L""));
  // Embedded zeros are characters like any other and do not end the comparison.
  EXPECT_FALSE(EqualsIgnoringCase(std::wstring(L"a\0b", 3), std::wstring(L"a\0c", 3)));

  EXPECT_TRUE(EndsWithIgnoringCase(L"Take 1.WAV", L".wav"));
  EXPECT_TRUE(EndsWithIgnoringCase(L".wav", L".WAV"));
  EXPECT_TRUE(EndsWithIgnoringCase(L"anything", L""));
  EXPECT_FALSE(EndsWithIgnoringCase(L"wav", L".wav"));
  EXPECT_FALSE(EndsWithIgnoringCase(L"Take 1.aif", L".wav"));
}

TEST(TextPieces, ThirdLine) {
  struct Case {
    const wchar_t* text;
    const wchar_t* third;
  };
  const Case cases[] = {
      {L"one\ntwo\nthree\nfour", L"three"},
      {L"one\ntwo\nthree", L"three"},
      {L"one\ntwo\n", L""},
      {L"one\ntwo", L""},
      {L"", L""},
      {L"\n\n\n", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetThirdLine(c.text), c.third) << "of: " << c.text;
}

TEST(TextPieces, AppendDoubleQuoteClosesAQuotedValue) {
  EXPECT_EQ(AppendDoubleQuote(L"\"C:\\Music"), L"\"C:\\Music\"");
  EXPECT_EQ(AppendDoubleQuote(L""), L"\"");
}

TEST(NumberFormat, FormatDecimal) {
  struct Case {
    std::int32_t value;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0, L"0"}, {-45, L"-45"}, {2147483647, L"2147483647"}, {-2147483647 - 1, L"-2147483648"},
  };
  for (const Case& c : cases) {
    wchar_t buffer[kDecimalBufferSize];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    const int length = FormatDecimal(c.value, buffer);
    EXPECT_EQ(std::wstring(buffer), c.text);
    EXPECT_EQ(length, static_cast<int>(std::wcslen(c.text)));
  }
}

TEST(NumberFormat, FormatToBuffer64FitsOrFails) {
  char buffer[kFormatBuffer64Size];
  EXPECT_EQ(FormatToBuffer64(buffer, "%08X", 0xFF2040u), 8);
  EXPECT_STREQ(buffer, "00FF2040");
  EXPECT_EQ(FormatToBuffer64(buffer, "%d,%d,%d,%d", 1, -2, 3, 4), 8);
  EXPECT_STREQ(buffer, "1,-2,3,4");

  const std::string longest(63, 'x');
  EXPECT_EQ(FormatToBuffer64(buffer, "%s", longest.c_str()), 63);
  const std::string tooLong(64, 'x');
  EXPECT_EQ(FormatToBuffer64(buffer, "%s", tooLong.c_str()), -1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(FormatToBuffer64(buffer, "%d %d", 1), -1);  // too few values
}

}  // namespace
