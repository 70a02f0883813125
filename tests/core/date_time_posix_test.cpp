// The host build's date and time texts, with the time zone pinned.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/text/date_time.h"

namespace {

class PinnedTimeZone {
 public:
  explicit PinnedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~PinnedTimeZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST(DateTimePosix, IsoDateAndTwentyFourHourTimeInLocalZone) {
  // 15 December 2026, 06:20:24 UTC.
  constexpr FileTime kTime = 134417892240000000ull;
  {
    PinnedTimeZone utc("UTC0");
    EXPECT_EQ(FormatDateTime(kTime), L"2026-12-15 06:20:24");
    EXPECT_EQ(FormatTime(kTime), L"06:20:24");
  }
  {
    PinnedTimeZone west("XST10");  // ten hours west of UTC: the day before
    EXPECT_EQ(FormatDateTime(kTime), L"2026-12-14 20:20:24");
  }
}

}  // namespace
