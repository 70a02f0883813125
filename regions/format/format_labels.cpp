/*
 * Works out where an event's label sits, which label a point hits and what the header says,
 * without drawing. PlaceFormatLabel fills a label from columns the caller measured, and the hit
 * test then needs only that label. The searches over labels rely on ascending left edges, and the
 * scans over an object rely on events in position order and return pointers into that object.
 */
#include "regions/format/format_labels.h"

#include <algorithm>
#include <charconv>

#include "model/events/event.h"
#include "model/events/event_texts.h"
#include "model/sequences/sequence.h"

namespace {

// How far a foot reaches in from its side on the row of y.
int FootWidth(const Rect& r, int y, int slope) { return (r.y + r.height - y - 1) / 2 + slope; }

bool InRows(const Rect& r, int y) { return y >= r.y && y < r.y + r.height; }

// Every label has a start foot one pixel wide at the bottom.
constexpr int kStartFoot = 1;

}  // namespace

FormatLabel::Part FormatLabel::PartAt(Point p) const noexcept {
  if (p.x >= rect.x && p.x < rect.Right() && p.y >= rect.y && p.y <= rect.y + kStripRows) return Part::kStrip;
  if (!InRows(rect, p.y)) return Part::kNone;
  // Each foot narrows by a pixel every two rows down: in a label 20 high the start foot is (20 -
  // 10 - 1) / 2 + 1 = 5 wide in row 10 and 1 in the bottom row.
  if (p.x >= rect.x && p.x < rect.x + FootWidth(rect, p.y, kStartFoot)) return Part::kStartFoot;
  if (endFlag > 0 && p.x < rect.Right() && p.x >= rect.Right() - FootWidth(rect, p.y, endFlag)) return Part::kEndFoot;
  return Part::kNone;
}

bool PlaceFormatLabel(const Event& event, const FormatLabelPlace& place, FormatLabel& label) {
  int range = 0;
  int flag = 11;
  if (event.Kind() == EventKind::Marker) {
    range = place.endX - place.startX + 1;
    flag = place.hasText ? place.textWidth + 8 : 8;
  } else if (event.IsTempo()) {
    flag = place.textWidth + 11;
  }
  // Half the height is room for the slant: 40 pixels of marker text in a pane 20 high give a flag
  // of 48 and a width of 58, unless the range is wider.
  const int width = std::max(flag + place.height / 2, range);
  // Returns before the label is written, so the caller can reuse the slot for the next event.
  if (place.startX + width < place.timeAreaLeft) return false;
  label.rect = {place.startX, 0, width, place.height};
  label.event = &event;
  label.rangeWidth = range;
  label.flagWidth = flag;
  label.endFlag = range >= 1 ? FormatLabel::kEndFlag : 0;
  label.selected = event.IsSelected();
  return true;
}

int FormatLabelAt(const std::vector<FormatLabel>& labels, Point point) {
  int start = static_cast<int>(labels.size()) - 1;
  while (start >= 0 && labels[static_cast<std::size_t>(start)].rect.x > point.x) --start;
  // Each pass runs from right to left, so of overlapping labels a selected one wins first, then
  // the one starting last.
  for (const bool selected : {true, false})
    for (int i = start; i >= 0; --i) {
      const FormatLabel& label = labels[static_cast<std::size_t>(i)];
      if (label.selected == selected && label.HitTest(point)) return i;
    }
  return -1;
}

bool FormatLabelCovered(const std::vector<FormatLabel>& labels, std::size_t index) {
  const FormatLabel& label = labels[index];
  for (std::size_t next = index + 1; next < labels.size(); ++next) {
    const FormatLabel& other = labels[next];
    if (label.selected && !other.selected) continue;
    // The first label not skipped decides alone. Since left edges ascend, covering needs the same
    // left column: 10 to 60 is covered by a next label from 10 to 70, not by one from 11.
    return other.rect.x <= label.rect.x && other.rect.Right() >= label.rect.Right();
  }
  return false;
}

int CopyTextCut(const wchar_t* text, wchar_t* buffer, std::size_t capacity) {
  if (capacity == 0) return 0;
  std::size_t n = 0;
  if (text != nullptr)
    for (; n + 1 < capacity && text[n] != L'\0'; ++n) buffer[n] = text[n];
  buffer[n] = L'\0';
  return static_cast<int>(n);
}

int FormatTempoHeader(const TempoHeader& header, wchar_t* buffer, std::size_t capacity) {
  char digits[32];
  // to_chars writes no terminator, so one place is kept back for it.
  const auto end = std::to_chars(digits, digits + sizeof digits - 1, header.bpm).ptr;
  *end = '\0';
  wchar_t bpm[32];
  std::size_t i = 0;
  for (const char* c = digits; *c != '\0'; ++c) bpm[i++] = static_cast<wchar_t>(*c);
  bpm[i] = L'\0';
  if (header.scale != nullptr && header.scale[0] != L'\0')
    return FormatToBuffer(buffer, capacity, L"%u/%u, %ls bpm, %ls", header.numerator, header.denominator, bpm,
                          header.scale);
  return FormatToBuffer(buffer, capacity, L"%u/%u, %ls bpm", header.numerator, header.denominator, bpm);
}

TempoStart ScanTempoStart(const Sequence& object, std::int64_t viewStart, std::int64_t viewEnd) {
  TempoStart start;
  for (const Event* event = object.FirstEvent(); event != nullptr && event->position < viewEnd;
       event = object.NextEvent(event)) {
    if (!event->IsTempo()) continue;
    // The last tempo event at or before the start is already held, so a later one must not replace
    // it.
    if (start.firstLabelled != nullptr && event->position > viewStart) break;
    start.firstLabelled = event;
    if (event->position > viewStart) break;
    const auto& tempo = static_cast<const TempoEvent&>(*event);
    // A zero numerator, a zero tempo or a scaleNotes of -1 changes nothing, so the header can
    // combine values from several events.
    if (tempo.numerator != 0) {
      start.header.numerator = tempo.numerator;
      // A shift of 2 gives a denominator of 4; the mask keeps the shift below 32, as shifting
      // further is undefined.
      start.header.denominator = 1u << (tempo.denominatorShift & 0x1F);
    }
    if (tempo.scaleNotes != -1) start.header.scale = tempo.text;
    if (tempo.tempo != 0) start.header.bpm = tempo.tempo / 10000.0;
    if (event->position == viewStart) break;
  }
  return start;
}

const Event* MarkerInEffect(const Sequence& object, std::int64_t viewStart) {
  const Event* found = nullptr;
  for (const Event* event = object.FirstEvent(); event != nullptr && event->position <= viewStart;
       event = object.NextEvent(event))
    if (event->Kind() == EventKind::Marker) found = event;
  return found;
}
