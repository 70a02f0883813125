/*
 * Turns a visible time range into pixel columns with line strengths. CollectGridSections lists the
 * signature sections, and PlanGridLines walks them in time order, running either the snap or the
 * beat pass on each with a step from GridSpacing. Both passes feed one LineSink, whose false
 * result ends the whole plan, so times must be added in ascending order.
 */
#include "editor/view/grid_plan.h"

#include <algorithm>

#include "editor/view/time_axis.h"
#include "model/timeline/grid.h"
#include "model/timeline/signature_iterator.h"

namespace {

constexpr std::int64_t kWholeNote = 65536;

// Rounds down for negative values too, where plain division rounds toward zero: FloorDiv(-1, 4) is
// -1, not 0. Times before a section's start need this.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

std::int64_t BarOf(const GridSection& section) {
  return section.barLength > 0 ? section.barLength : kWholeNote;
}

std::int64_t BeatOf(const GridSection& section) {
  return kWholeNote / std::max(1, section.denominator);
}

// Collects the lines of one pass; false once a line lies right of the clip.
class LineSink {
 public:
  LineSink(const GridRequest& request, std::vector<GridLine>& lines) : request_(request), lines_(lines) {}

  bool Add(std::int64_t time, std::uint8_t alpha) {
    const int column = request_.axis->TimeToX(time);
    // Lines left of the clip are dropped but still return true, since later ones may fall inside
    // it.
    if (column >= request_.clipRight) return false;
    if (column >= request_.clipLeft) lines_.push_back({column, alpha});
    return true;
  }

 private:
  const GridRequest& request_;
  std::vector<GridLine>& lines_;
};

// Bars and beats, at least 20 pixels apart, at multiples of the spacing
// from the section's first bar line.
bool PlanBeatLines(const GridRequest& request, const GridSection& section, std::int64_t from, LineSink& sink) {
  const std::int64_t step =
      GridSpacing(request.objectLength, request.axis->Width(), section.numerator, section.denominator, kBeatGridMinPixels);
  const std::int64_t bar = BarOf(section);
  const std::int64_t beat = BeatOf(section);
  // Starts at the first multiple of the step at or after from. The section's end is excluded
  // because it is the next section's first bar line.
  for (std::int64_t t = section.start + CeilDiv(from - section.start, step) * step; t < section.end; t += step) {
    const std::int64_t offset = t - section.start;
    const std::uint8_t alpha = offset % bar == 0 ? kBarLineAlpha : offset % beat == 0 ? kBeatLineAlpha : kSubBeatLineAlpha;
    if (!sink.Add(t, alpha)) return false;
  }
  return true;
}

// The note grid from the bar line at or before from. Each bar restarts it:
// a line that would come closer to the next bar line than half a step (the
// rounding of triplet steps) or pass it is that bar line.
bool PlanSnapLines(const GridRequest& request, const GridSection& section, std::int64_t from, LineSink& sink) {
  const std::int64_t bar = BarOf(section);
  std::int64_t step =
      GridSpacing(request.objectLength, request.axis->Width(), section.numerator, section.denominator, kSnapGridMinPixels);
  bool restartAtBars = false;
  if (step < bar) {
    // The note length is doubled until it reaches the pixel spacing, then capped at a bar. Only an
    // uncapped length restarts at bars; a capped one already steps from bar to bar.
    std::int64_t length = std::max<std::int64_t>(1, GridCodeToLength(request.gridCode));
    while (length < step) length <<= 1;
    step = std::min(bar, length);
    restartAtBars = step == length;
  }
  // Starting at a bar line keeps the note steps in phase with the bar; lines before the clip are
  // dropped by the sink.
  std::int64_t t = section.start + FloorDiv(from - section.start, bar) * bar;
  std::int64_t nextBar = t + bar;
  while (t < section.end) {
    const std::uint8_t alpha = (t - section.start) % bar == 0 ? kBarLineAlpha : kBeatLineAlpha;
    if (!sink.Add(t, alpha)) return false;
    std::int64_t next = t + step;
    while (nextBar <= t) nextBar += bar;
    // With a step of 10922 in a bar of 65536, the sixth step lands on 65532, beyond 65536 - 5461,
    // and is moved to 65536. Otherwise a stray line would stand 4 ticks before the bar and the
    // error would grow with each bar.
    if (restartAtBars && next > nextBar - step / 2) next = nextBar;
    t = next;
  }
  return true;
}

}  // namespace

std::int64_t GridSpacing(std::int64_t visibleLength, int width, int numerator, int denominator, int minPixels) {
  std::int64_t span = width > 0 ? visibleLength * minPixels / width : 0;
  // A span of 0 would keep the halving loop below running forever, as a beat of 0 still satisfies
  // its condition.
  if (span <= 0) span = 1;
  std::int64_t beat = std::max<std::int64_t>(1, kWholeNote / std::max(1, denominator));
  if (beat < span) {
    const std::int64_t bar = std::max(1, numerator) * beat;
    if (bar < visibleLength) {
      // For 6553600 visible ticks on 800 columns at 20 pixels, span is 163840, or 2 whole bars of
      // 4/4. The power of two above 2 is 4, so lines come every 4 bars, 32 pixels apart; 2 bars
      // would give only 16.
      const std::int64_t times = span / bar;
      std::int64_t power = 1;
      while (power <= times) power <<= 1;
      return bar * power;
    }
    while (beat < span) beat <<= 1;
    return beat;
  }
  while (beat >= 2 * span) beat >>= 1;
  // Halving stops while the beat is still at least span: a span of 6553 takes 16384 down to 8192
  // and no further.
  return beat;
}

void CollectGridSections(const Arrangement* arrangement, std::int64_t from, std::int64_t to,
                         std::vector<GridSection>& sections) {
  sections.clear();
  SignatureIterator it;
  it.Start(arrangement, from);
  for (;;) {
    sections.push_back({it.start, it.nextChange, it.numerator, it.denominator, it.barLength});
    // Checked after the push, so at least one section results even for an empty range.
    if (it.next == nullptr || it.nextChange >= to) break;
    it.Next();
  }
}

void PlanGridLines(const GridRequest& request, std::span<const GridSection> sections, std::vector<GridLine>& lines) {
  lines.clear();
  const TimeAxis* axis = request.axis;
  if (axis == nullptr || axis->Width() <= 0 || axis->Length() <= 0 || request.clipRight <= request.clipLeft) return;
  LineSink sink(request, lines);
  bool first = true;
  for (const GridSection& section : sections) {
    if (section.end <= section.start || section.end <= axis->Start()) continue;
    // Only the first section drawn begins at the visible start; later ones begin at their own
    // first bar line.
    const std::int64_t from = first ? axis->Start() : section.start;
    first = false;
    const bool more = request.snapGrid ? PlanSnapLines(request, section, from, sink)
                                       : PlanBeatLines(request, section, from, sink);
    if (!more || section.end >= axis->End()) return;
  }
}
