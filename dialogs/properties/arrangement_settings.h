#pragma once
// What the Arrangement Properties lists offer and how a choice maps to the
// arrangement's values: the sample rates, the mono panning laws and the
// RMS meter scales, and the counts a new arrangement's tracks were last
// made with in this run.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The rates the sample rate list offers: the standard rates in their
// order and, when the arrangement's own rate is none of them, that rate
// too, in its place by size, so that an unchanged OK keeps it.
std::vector<std::int32_t> ArrangementRateChoices(std::span<const std::int32_t> standardRates, std::int32_t rate);
// "44100 Hz".
std::wstring RateChoiceText(std::int32_t rate);
// The rate of a row; the first rate for a row out of range.
std::int32_t RateOfRow(std::span<const std::int32_t> rates, int row);
// The row of the rate; -1 when the list does not hold it.
int RowOfRate(std::span<const std::int32_t> rates, std::int32_t rate);

// "Balance control", "-3.0 dB gain at center", "-4.5 dB ..", "-6.0 dB ..".
std::span<const wchar_t* const> MonoPanLawTexts();
// The row of a stored law in hundredths of a dB: -600 or less the last
// row, -450 or less the third, -300 or less the second, else balance.
int MonoPanLawRow(int hundredths);
// 0, -300, -450, -600 for rows 0 to 3; 0 for any other row.
int MonoPanLawOfRow(int row);

// "Peak scale (0 dB)", "Peak scale (+3 dB)", "K-12", "K-14", "K-20".
std::span<const wchar_t* const> RmsMeterScaleTexts();

// The RMS meter window's range in milliseconds.
inline constexpr int kRmsWindowMinimum = 1;
inline constexpr int kRmsWindowMaximum = 5000;

// The audio tracks and bus sends per audio track the last accepted New
// Arrangement Properties asked for; 0 and 0 when the program starts.
struct NewArrangementCounts {
  static constexpr int kMaximumAudioTracks = 128;
  static constexpr int kMaximumBusSends = 4;
  int audioTracks = 0;
  int busSends = 0;
};
NewArrangementCounts& RememberedNewArrangementCounts() noexcept;
