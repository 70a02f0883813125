/*
 * Works out what a ruler writes and where, for bars and beats and for clock time. BuildBarLabels
 * walks the visible time in grid steps, moves to the next signature segment at each change and
 * fills a table of fixed size; Current supplies the lengths for a segment and FillTexts the texts
 * for one position. TimeLabelStep stands apart and only picks the distance between time labels,
 * leaving the labels themselves to its caller.
 */
#include "regions/ruler/ruler_labels.h"

#include <algorithm>
#include <iterator>

#include "editor/view/grid_plan.h"
#include "editor/view/time_axis.h"
#include "model/events/event_texts.h"
#include "model/timeline/position_conversion.h"
#include "model/timeline/signature_iterator.h"
#include "model/timeline/time_texts.h"

namespace {

// Note lengths are counted in this unit, so a quarter note is 16384.
constexpr std::int64_t kWholeNote = 65536;

struct Signature {
  std::int64_t start = 0;
  std::int32_t barIndex = 0;
  int denominator = 4;
  std::int64_t barLength = kWholeNote;
  std::int64_t beatLength = kWholeNote / 4;
  std::int64_t step = kWholeNote;
  std::int64_t nextChange = SignatureIterator::kNoChange;
};

// The iterator's current segment, with lengths that are never 0 so that no
// step divides by zero or stands still.
Signature Current(const SignatureIterator& it, const BarLabelRequest& request) {
  Signature s;
  s.start = it.start;
  s.barIndex = it.barIndex;
  s.denominator = std::max(1, it.denominator);
  s.barLength = std::max<std::int64_t>(1, it.barLength);
  s.beatLength = std::max<std::int64_t>(1, kWholeNote / s.denominator);
  // The spacing depends on the visible length and width, so it is worked out anew for each
  // segment's signature.
  s.step = std::max<std::int64_t>(1, GridSpacing(request.objectLength, request.axis->Width(), std::max(1, it.numerator),
                                                 s.denominator, kRulerLabelMinPixels));
  s.nextChange = it.nextChange;
  return s;
}

void FillTexts(const BarLabelRequest& request, const Signature& s, std::int64_t t, RulerLabel& label) {
  label.text[0] = L'\0';
  label.clock[0] = L'\0';
  const std::int64_t offset = t - s.start;
  const std::int64_t bar = FloorDivide(offset, s.barLength);
  // With bars of 65536 and barIndex 4, an offset of 81920 gives bar 1 and 16384 within it, so the
  // text is ".2". An offset of 65536 is a bar start and reads "6".
  const std::int64_t within = offset - bar * s.barLength;
  // Set before the early return, so marks without a text still tell beats from bars.
  label.beat = within != 0;
  if (offset < 0 || !request.showNumbers) return;
  if (within == 0) {
    FormatToBuffer(label.text, RulerLabel::kTextCapacity, L"%lld", static_cast<long long>(s.barIndex + bar + 1));
    if (request.hundredthsAt) FormatHundredths(label.clock, RulerLabel::kClockCapacity, request.hundredthsAt(t));
  } else if (within % s.beatLength == 0) {
    FormatToBuffer(label.text, RulerLabel::kTextCapacity, L".%lld", static_cast<long long>(within / s.beatLength + 1));
  }
}

}  // namespace

// The table is emptied first, so without an axis or a width the caller gets no labels.
void BuildBarLabels(const BarLabelRequest& request, RulerLabelTable& table) {
  table.count = 0;
  if (request.axis == nullptr || request.axis->Width() <= 0) return;
  const TimeAxis& axis = *request.axis;
  SignatureIterator it;
  it.Start(request.signatures, axis.Start());
  Signature s = Current(it, request);
  // Starts on the grid line at or before the left edge: with step 16384 and a segment from 0, an
  // axis start of 20000 gives 16384. The first label may thus lie left of the view.
  std::int64_t t = s.start + FloorDivide(axis.Start() - s.start, s.step) * s.step;
  while (table.count < RulerLabelTable::kMaxLabels) {
    bool change = false;
    if (t >= s.nextChange) {
      // A step may overshoot the change, so the walk goes back to it and the new segment's grid
      // begins exactly there.
      t = s.nextChange;
      it.Next();
      if (it.start != t) break;  // no further segment: the walk is over
      s = Current(it, request);
      change = true;
    }
    // Clamped while still 64 bits wide, so a far-off time cannot overflow the int.
    const int x = static_cast<int>(std::clamp<std::int64_t>(axis.TimeToX(t), -kColumnLimit, kColumnLimit));
    // A signature change matters more than the label before it, which is dropped when the two
    // would stand too close.
    if (change && table.count > 0 && x < table.labels[table.count - 1].x + kRulerLabelMinPixels) --table.count;
    RulerLabel& label = table.labels[table.count++];
    label.x = x;
    FillTexts(request, s, t, label);
    t += s.step;
    if (t >= axis.End()) break;
  }
}

// Returns the smallest listed step that spans at least 100 pixels, in samples, or 0 for unusable
// input. For 441000 samples over 1000 pixels at a rate of 44100, 100 pixels cover 44100 samples,
// so the step is one second.
std::int64_t TimeLabelStep(std::int64_t visibleLength, int width, std::int64_t sampleRate) {
  if (sampleRate <= 0 || width <= 0 || visibleLength <= 0) return 0;
  constexpr std::int64_t kHundredths[] = {1,    2,    5,    10,    20,    25,    50,     100,    200,    250,    500,    1000,
                                          1500, 2000, 3000, 6000, 12000, 15000, 30000, 60000, 90000, 120000, 180000, 360000};
  const std::int64_t perHundredPixels = visibleLength * 100 / width;
  // The list ends at exactly one hour, so below that the loop always finds a step.
  if (perHundredPixels < sampleRate * 3600) {
    for (const std::int64_t e : kHundredths)
      if (perHundredPixels <= sampleRate * e / 100) return std::max<std::int64_t>(1, sampleRate * e / 100);
  }
  // Rounds up to whole hours: 100 pixels covering 90 minutes give 2 hours, while exactly one hour
  // stays 1 because of the - 1.
  const std::int64_t hours = ((perHundredPixels - 1) / 3600 / sampleRate + 1) * sampleRate;
  return 3600 * hours;
}
