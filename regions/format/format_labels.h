#pragma once
// What the Format pane shows, apart from drawing: the labels of markers and
// tempo events placed on the time axis, the pane's header text, and which
// label lies under a point when labels overlap.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/geometry/rect.h"

struct Event;
class Sequence;

// One shown event: a label strip at the top of the pane with a slanted
// foot down to its bottom, and for a marker with a range a top line over
// the range with a foot at its end.
struct FormatLabel {
  static constexpr int kStripRows = 6;  // below the top, inclusive
  static constexpr int kEndFlag = 6;

  Rect rect;
  const Event* event = nullptr;
  int rangeWidth = 0;  // pixels from the marker's start to its range end, plus 1; 0 for tempo events
  int flagWidth = 0;   // the text's width plus a margin
  int endFlag = 0;     // kEndFlag with a range, else 0
  bool selected = false;

  // The strip, else the start foot, else the end foot.
  enum class Part { kNone, kStrip, kStartFoot, kEndFoot };
  Part PartAt(Point point) const noexcept;
  bool HitTest(Point point) const noexcept { return PartAt(point) != Part::kNone; }
};

// Where a label of an event at column x goes: startX and endX are the
// columns of the event's position and of its range end (the same without a
// range), textWidth the measured width of its text (0 without text).
// False when the whole label would lie left of the time area.
struct FormatLabelPlace {
  int startX = 0;
  int endX = 0;
  int textWidth = 0;
  bool hasText = false;
  int height = 0;
  int timeAreaLeft = 0;
};
bool PlaceFormatLabel(const Event& event, const FormatLabelPlace& place, FormatLabel& label);

// The label under the point: of the labels starting at or left of it
// (searched from the right), a selected one first, else an unselected one;
// -1 for none.
int FormatLabelAt(const std::vector<FormatLabel>& labels, Point point);

// Whether the label is wholly covered by the next label drawn in the same
// pass (the next one, or the next selected one in the selected pass).
bool FormatLabelCovered(const std::vector<FormatLabel>& labels, std::size_t index);

// The text copied into the buffer, cut to fit; its length.
int CopyTextCut(const wchar_t* text, wchar_t* buffer, std::size_t capacity);

// The signature, tempo and scale in effect at the view's start.
struct TempoHeader {
  unsigned numerator = 4;
  unsigned denominator = 4;
  double bpm = 120.0;
  const wchar_t* scale = nullptr;  // none or empty: no scale shown
};
// "4/4, 120 bpm" or "4/4, 120 bpm, <scale>"; the tempo in its shortest
// form. A text too long for the buffer leaves it empty.
int FormatTempoHeader(const TempoHeader& header, wchar_t* buffer, std::size_t capacity);

// The walk over the object's tempo events up to the view's start: the
// header values and the first tempo event to label (the last one at or
// before the start, else the first after it; none when there is none
// before the view's end).
struct TempoStart {
  TempoHeader header;
  const Event* firstLabelled = nullptr;
};
TempoStart ScanTempoStart(const Sequence& object, std::int64_t viewStart, std::int64_t viewEnd);

// The last marker at or before the view's start (its name heads the pane).
const Event* MarkerInEffect(const Sequence& object, std::int64_t viewStart);
