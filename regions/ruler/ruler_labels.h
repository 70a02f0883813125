#pragma once
// The ruler's label tables, worked out apart from any painting: bar and beat
// labels (with the clock time of each bar) for objects that count ticks, and
// the spacing of clock labels for objects that count samples.

#include <cstdint>
#include <functional>

class Arrangement;
class TimeAxis;

struct RulerLabel {
  static constexpr std::size_t kTextCapacity = 9;
  static constexpr std::size_t kClockCapacity = 17;

  int x = 0;
  // The label lies inside a bar (a beat or a finer step).
  bool beat = false;
  wchar_t text[kTextCapacity] = {};
  wchar_t clock[kClockCapacity] = {};
};

struct RulerLabelTable {
  static constexpr int kMaxLabels = 64;
  int count = 0;
  RulerLabel labels[kMaxLabels];
};

// Labels are at least this many pixels apart.
inline constexpr int kRulerLabelMinPixels = 40;

struct BarLabelRequest {
  // The view's time axis: the visible range over the time area's columns.
  const TimeAxis* axis = nullptr;
  // The visible length in the edited object's time, which the spacing uses.
  std::int64_t objectLength = 0;
  // The signatures in force; none: 4/4 from 0.
  const Arrangement* signatures = nullptr;
  bool showNumbers = true;
  // The time at a view position in hundredths of a second; empty: no
  // clock texts.
  std::function<std::int64_t(std::int64_t)> hundredthsAt;
};

// Bars read "1", "2" ... from the signatures' bar numbers, beats ".2", ".3"
// ...; steps finer than a beat are unlabelled. A signature change takes the
// place of a label closer than the minimum spacing before it. At most
// kMaxLabels; an empty table without a time area.
void BuildBarLabels(const BarLabelRequest& request, RulerLabelTable& table);

// The spacing in samples of clock labels at least 100 pixels apart, from
// hundredths of a second up to whole hours; 0 without a sample rate or a
// time area.
std::int64_t TimeLabelStep(std::int64_t visibleLength, int width, std::int64_t sampleRate);
