/*
 * Maps list rows to arrangement values and back, without touching any control. Rate rows are
 * positions in a list built for each arrangement, while panning rows are positions in fixed
 * tables. The only state is the remembered track counts.
 */
#include "dialogs/properties/arrangement_settings.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

constexpr std::array<const wchar_t*, 4> kPanLawTexts{L"Balance control", L"-3.0 dB gain at center",
                                                     L"-4.5 dB gain at center", L"-6.0 dB gain at center"};
// In hundredths of a dB, row for row with the texts above; the two arrays must change together,
// and MonoPanLawRow with them.
constexpr std::array<int, 4> kPanLaws{0, -300, -450, -600};
constexpr std::array<const wchar_t*, 5> kMeterScaleTexts{L"Peak scale (0 dB)", L"Peak scale (+3 dB)", L"K-12",
                                                         L"K-14", L"K-20"};

}  // namespace

std::vector<std::int32_t> ArrangementRateChoices(std::span<const std::int32_t> standardRates, std::int32_t rate) {
  std::vector<std::int32_t> rates(standardRates.begin(), standardRates.end());
  if (rate <= 0 || std::find(rates.begin(), rates.end(), rate) != rates.end()) return rates;
  // The first larger rate marks the place: 50000 among 44100, 48000 and 96000 goes before 96000.
  // With no larger rate the place is the end, and the rate is appended.
  const auto place = std::find_if(rates.begin(), rates.end(), [rate](std::int32_t r) { return r > rate; });
  rates.insert(place, rate);
  return rates;
}

std::wstring RateChoiceText(std::int32_t rate) { return fmt::format(L"{} Hz", rate); }

std::int32_t RateOfRow(std::span<const std::int32_t> rates, int row) {
  if (rates.empty()) return 0;
  if (row < 0 || static_cast<std::size_t>(row) >= rates.size()) return rates.front();
  return rates[static_cast<std::size_t>(row)];
}

int RowOfRate(std::span<const std::int32_t> rates, std::int32_t rate) {
  const auto found = std::find(rates.begin(), rates.end(), rate);
  return found == rates.end() ? -1 : static_cast<int>(found - rates.begin());
}

std::span<const wchar_t* const> MonoPanLawTexts() { return kPanLawTexts; }

int MonoPanLawRow(int hundredths) {
  // Tested from the lowest value up, because -600 would also pass the later tests. A value between
  // two laws takes the weaker cut: -500 gives row 2.
  if (hundredths <= -600) return 3;
  if (hundredths <= -450) return 2;
  if (hundredths <= -300) return 1;
  return 0;
}

int MonoPanLawOfRow(int row) {
  // The sign is checked before the cast, which would turn -1 into a huge index.
  if (row < 0 || static_cast<std::size_t>(row) >= kPanLaws.size()) return 0;
  return kPanLaws[static_cast<std::size_t>(row)];
}

std::span<const wchar_t* const> RmsMeterScaleTexts() { return kMeterScaleTexts; }

NewArrangementCounts& RememberedNewArrangementCounts() noexcept {
  static NewArrangementCounts counts;
  return counts;
}
