#include "core/text/date_time.h"

#include <gtest/gtest.h>

namespace {

constexpr FileTime kSecond = 10000000;
constexpr FileTime kDay = 86400 * kSecond;
// 15 June 2026, 12:00:00 UTC: far from any date line in every time zone.
constexpr FileTime kMidJune2026 = 134259984000000000ull;

TEST(DateTime, CurrentFileTimeIsAfter2024) {
  constexpr FileTime kStartOf2024 = 133485408000000000ull;
  EXPECT_GT(CurrentFileTime(), kStartOf2024);
}

// Locale-independent shape: the date, one space and the same time text
// that FormatTime gives; the time carries seconds.
TEST(DateTime, DateTimeIsDateSpaceTime) {
  const std::wstring time = FormatTime(kMidJune2026);
  const std::wstring both = FormatDateTime(kMidJune2026);
  ASSERT_FALSE(time.empty());
  ASSERT_GT(both.size(), time.size() + 1);
  EXPECT_EQ(both.substr(both.size() - time.size()), time);
  EXPECT_EQ(both[both.size() - time.size() - 1], L' ');
  EXPECT_NE(both.find(L"26"), std::wstring::npos);  // the year, in two or four digits

  EXPECT_NE(FormatTime(kMidJune2026 + kSecond), time);  // seconds are shown
  const std::wstring nextDay = FormatDateTime(kMidJune2026 + kDay);
  EXPECT_EQ(nextDay.substr(nextDay.size() - time.size()), time);
  EXPECT_NE(nextDay, both);
}

TEST(DateTime, UnconvertibleTimesGiveEmptyTexts) {
  constexpr FileTime kBeyondRange = 0x8000000000000000ull;
  EXPECT_EQ(FormatDateTime(kBeyondRange), L"");
  EXPECT_EQ(FormatTime(kBeyondRange), L"");
}

}  // namespace
