#include "devices/surfaces/mackie_time_display.h"

#include <algorithm>

namespace {

constexpr std::int64_t kWholeNoteTicks = 65536;

// `value` right-aligned into digits [first, first + width), its last
// `width` digits; leading zeros as spaces unless `minDigits` asks for them.
void PutNumber(TimeDigits& digits, int first, int width, std::int64_t value, int minDigits) {
  value = std::max<std::int64_t>(value, 0);
  for (int i = width - 1, n = 0; i >= 0; --i, ++n) {
    const bool show = value > 0 || n < minDigits;
    digits[std::size_t(first + i)] = show ? char('0' + value % 10) : ' ';
    value /= 10;
  }
}

}  // namespace

BarBeat BarBeatAt(std::int64_t position, std::int64_t start, std::int64_t startBar, std::int64_t barTicks,
                  std::int32_t unit) noexcept {
  barTicks = std::max<std::int64_t>(barTicks, 1);
  const std::int64_t beatTicks = std::max<std::int64_t>(kWholeNoteTicks / std::max(unit, 1), 1);
  const std::int64_t offset = std::max<std::int64_t>(position - start, 0);
  const std::int64_t inBar = offset % barTicks;
  return {startBar + offset / barTicks, inBar / beatTicks + 1, inBar % beatTicks * 100 / beatTicks};
}

TimeDigits BeatsDigits(const BarBeat& at) noexcept {
  TimeDigits digits;
  digits.fill(' ');
  PutNumber(digits, 0, 3, at.bar, 1);
  PutNumber(digits, 3, 2, at.beat, 1);
  PutNumber(digits, 8, 2, at.hundredths, 2);
  return digits;
}

TimeDigits ClockDigits(std::int64_t hundredthsOfSecond) noexcept {
  const std::int64_t total = std::max<std::int64_t>(hundredthsOfSecond, 0);
  const std::int64_t hours = total / 360000;
  const std::int64_t minutes = total / 6000 % 60;
  const std::int64_t seconds = total / 100 % 60;
  TimeDigits digits;
  digits.fill(' ');
  if (hours != 0) PutNumber(digits, 1, 2, hours, 1);
  PutNumber(digits, 3, 2, minutes, hours != 0 || minutes > 9 ? 2 : 1);
  PutNumber(digits, 5, 2, seconds, 2);
  PutNumber(digits, 8, 2, total % 100, 2);
  return digits;
}
