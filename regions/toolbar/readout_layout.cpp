/*
 * Turns readout values into lists of filled rectangles and text cells without painting anything.
 * The mouse and range layouts each choose a text band for one or two lines, add the background and
 * separators, and then add bar, unit and percent cells or a clock time. Later entries are meant to
 * lie over earlier ones, so the order of the lists matters. The cell offsets assume a width from
 * the matching Measure, which adds the same margins and gaps.
 */
#include "regions/toolbar/readout_layout.h"

#include <algorithm>
#include <array>

#include "gui/painter/painter.h"
#include "model/timeline/time_texts.h"

namespace {

constexpr wchar_t kClockTemplate[] = L"0:00:00.00";

std::wstring Number(std::int64_t value) { return std::to_wstring(value); }

// The vertical band the text lines use: all of a one-line readout; in two
// lines a margin of a third of what the lines leave free, at least 1.
struct TextBand {
  int top;
  int height;
  bool twoLines;
};

// A height of 40 with a font height of 14 leaves 12 free, so the margin is 4 and the band 32 high.
// The lower limit of 1 also covers a negative remainder.
TextBand BandOf(PixelSize size, int fontHeight) {
  if (!IsTwoLineReadout(size.height, fontHeight)) return {0, size.height, false};
  const int margin = std::max(1, (size.height - 2 * fontHeight) / 3);
  return {margin, size.height - 2 * margin, true};
}

// The line's vertical placing: centred on one line, else at the top of the
// band for the first line and at its bottom for the second.
std::uint32_t LineAlign(const TextBand& band, bool second) {
  if (!band.twoLines) return kTextCenterVertically;
  return second ? kTextAlignBottom : 0;
}

// Bar, unit and percent cells from x0 (the mouse readout adds the grid's
// denominator between unit and percent).
void AddPartCells(ReadoutLayout& layout, const ReadoutWidths& w, int x0, const TextBand& band, bool second,
                  const ReadoutValue& value, int denominatorWidth, const std::wstring& denominator) {
  const std::uint32_t v = LineAlign(band, second);
  const int y = band.top, h = band.height;
  const PositionParts& p = value.parts;
  // With x0 = 4 and widths of 40, 20, 24 and 24 for bar, unit, denominator and percent, the cells
  // start at 4, 51, 71 and 102. The last ends at 126, four pixels before the measured width of
  // 130.
  layout.cells.push_back({{x0, y, w.bar, h}, Number(p.bar), kTextAlignRight | v, value.faded});
  layout.cells.push_back({{x0 + w.bar + 7, y, w.unit, h}, Number(p.unit), kTextAlignRight | v, value.faded});
  if (!denominator.empty())
    layout.cells.push_back({{x0 + w.bar + 7 + w.unit, y, denominatorWidth, h}, denominator, v, value.faded});
  // The percentage also fades when the position lies exactly on a unit, where it is 0.
  layout.cells.push_back({{x0 + w.bar + w.unit + denominatorWidth + 14, y, w.percent, h},
                          Number(p.percent) + L"%", kTextAlignRight | v, value.faded || p.onUnit});
}

// A clock time right-aligned in the area over faded zeros.
void AddClockCells(ReadoutLayout& layout, const Rect& area, std::uint32_t align, std::int64_t hundredths,
                   bool faded, int shade) {
  // The template goes in first so that the time covers it and only unused leading places show
  // zeros. The shade handed on equals that of the fill behind the time.
  layout.cells.push_back({area, kClockTemplate, kTextAlignRight | align, true});
  layout.cells.push_back({area, HundredthsText(hundredths), kTextAlignRight | align, faded, shade});
}

}  // namespace

std::wstring HundredthsText(std::int64_t hundredths) {
  std::array<wchar_t, 32> text{};
  const int length = FormatHundredths(text.data(), text.size(), hundredths);
  // A negative length from the formatter becomes an empty string instead of a huge size.
  return std::wstring(text.data(), static_cast<std::size_t>(std::max(0, length)));
}

ReadoutLayout MouseReadoutLayout(PixelSize size, int fontHeight, const ReadoutWidths& w, const ReadoutValue* pointer,
                                 int gridUnits) {
  ReadoutLayout layout;
  const TextBand band = BandOf(size, fontHeight);
  // The lower band takes the odd pixel: a height of 41 splits into 20 and 21.
  const int firstBand = band.twoLines ? size.height / 2 : size.height;
  layout.fills.push_back({{0, 0, size.width, firstBand}, 5});
  if (band.twoLines) layout.fills.push_back({{0, firstBand, size.width, size.height - firstBand}, 4});
  if (pointer == nullptr) return layout;
  const Rect clock{4, band.top, size.width - 8, band.height};
  if (!pointer->tickBased) {
    AddClockCells(layout, clock, LineAlign(band, false), pointer->hundredths, false, 5);
    if (band.twoLines)
      layout.cells.push_back({clock, Number(pointer->samples), kTextAlignRight | kTextAlignBottom, false});
    return layout;
  }
  // Each separator sits in the middle of its gap of 7: the bar cell ends at w.bar + 4, and three
  // pixels stay free on either side of the line.
  layout.fills.push_back({{w.bar + 7, 0, 1, firstBand}, 4});
  layout.fills.push_back({{w.bar + w.unit + w.denominator + 14, 0, 1, firstBand}, 4});
  AddPartCells(layout, w, 4, band, false, *pointer, w.denominator, L"/" + Number(gridUnits));
  if (band.twoLines) AddClockCells(layout, clock, kTextAlignBottom, pointer->hundredths, false, 4);
  return layout;
}

ReadoutLayout RangeReadoutLayout(PixelSize size, int fontHeight, const ReadoutWidths& w, bool inUse,
                                 bool hasObject, const ReadoutValue* start, const ReadoutValue* end) {
  ReadoutLayout layout;
  // A range in use raises every shade by one, so the background is 5 instead of 4 and the
  // separators keep their contrast with it.
  const int k = inUse ? 2 : 1;
  const TextBand band = BandOf(size, fontHeight);
  const int half = size.width / 2;
  layout.fills.push_back({{0, 0, size.width, size.height}, 3 + k});
  if (!hasObject) return layout;
  if (!band.twoLines) layout.fills.push_back({{half, 0, 1, size.height}, 1 + k});
  // One present end is enough to decide the kind of time. With both missing, the bar and unit
  // separators are still drawn, but no cells.
  const bool tickBased = (start != nullptr && start->tickBased) || (end != nullptr && end->tickBased) ||
                         (start == nullptr && end == nullptr);
  if (tickBased) {
    layout.fills.push_back({{w.bar + 7, 0, 1, size.height}, 2 + k});
    layout.fills.push_back({{w.bar + w.unit + 14, 0, 1, size.height}, 2 + k});
    if (!band.twoLines) {
      // The right half repeats the separators shifted by half + 1, matching its cells, which start
      // at half + 5 instead of 4.
      layout.fills.push_back({{w.bar + half + 8, 0, 1, size.height}, 2 + k});
      layout.fills.push_back({{w.bar + half + w.unit + 15, 0, 1, size.height}, 2 + k});
    }
    if (start != nullptr) AddPartCells(layout, w, 4, band, false, *start, 0, {});
    if (end != nullptr) AddPartCells(layout, w, band.twoLines ? 4 : half + 5, band, band.twoLines, *end, 0, {});
    return layout;
  }
  const Rect first = band.twoLines ? Rect{4, band.top, size.width - 8, band.height} : Rect{4, 0, half - 8, size.height};
  // Two lines share one rectangle and are told apart by alignment alone. Side by side, a width of
  // 201 gives half = 100 and areas of 92 pixels at 4 and 105, each with margins of 4.
  const Rect second =
      band.twoLines ? first : Rect{half + 5, 0, size.width - half - 9, size.height};
  if (start != nullptr)
    AddClockCells(layout, first, LineAlign(band, false), start->hundredths, start->faded, 3 + k);
  if (end != nullptr)
    AddClockCells(layout, second, LineAlign(band, band.twoLines), end->hundredths, end->faded, 3 + k);
  return layout;
}
