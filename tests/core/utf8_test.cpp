#include "core/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Wide(std::u32string_view codePoints) {
  std::wstring out;
  for (char32_t c : codePoints) {
    if (sizeof(wchar_t) == 2 && c >= 0x10000) {
      out.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(c));
    }
  }
  return out;
}

TEST(Utf8, RoundTripsEveryPlane) {
  struct Case {
    std::u32string text;
    std::string utf8;
  };
  const Case cases[] = {
      {U"", ""},
      {U"Tarvik", "Tarvik"},
      {U"K\u00f6ln", "K\xc3\xb6ln"},
      {U"\u266b\u20ac", "\xe2\x99\xab\xe2\x82\xac"},
      {U"\U0001F3B5", "\xf0\x9f\x8e\xb5"},  // a surrogate pair in UTF-16
      {U"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
      {std::u32string(U"a\0b", 3), std::string("a\0b", 3)},  // embedded zeros are text too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(Wide(c.text)), c.utf8);
    EXPECT_EQ(FromUtf8(c.utf8), Wide(c.text));
  }
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"\xff", U"\uFFFD"},
      {"a\x80" "b", U"a\uFFFD" "b"},               // stray continuation byte
      {"\xc3", U"\uFFFD"},                         // truncated at the end
      {"\xe2\x99", U"\uFFFD"},                     // truncated three-byte form
      {"\xc0\xaf", U"\uFFFD\uFFFD"},               // overlong slash
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},     // encoded surrogate
      {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xe2\x99" "x", U"\uFFFD" "x"},             // cut short, next byte kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromUtf8(c.bytes), Wide(c.expected)) << "input of " << c.bytes.size() << " bytes";
    EXPECT_FALSE(IsValidUtf8(c.bytes)) << "input of " << c.bytes.size() << " bytes";
  }
  for (const char* valid : {"", "plain", "\xc3\x96l", "\xef\xbf\xbd", "\xf0\x9f\x8e\xb5", "\xf4\x8f\xbf\xbf"})
    EXPECT_TRUE(IsValidUtf8(valid)) << valid;
}

TEST(Utf8, LoneSurrogatesAreReplaced) {
  std::wstring lone;
  lone.push_back(static_cast<wchar_t>(0xD800));
  lone.push_back(L'x');
  lone.push_back(static_cast<wchar_t>(0xDC00));
  EXPECT_EQ(ToUtf8(lone), "\xef\xbf\xbdx\xef\xbf\xbd");
}

}  // namespace
