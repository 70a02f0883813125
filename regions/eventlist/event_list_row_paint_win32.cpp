// The rows of the Event List: position and length cells, the kind label
// and the kind's description, drawn in the normal font.
#include <cwchar>
#include <iterator>

#include "editor/profiles/event_list_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_texts.h"
#include "model/sequences/sequence.h"
#include "model/timeline/time_texts.h"
#include "regions/eventlist/event_descriptions.h"
#include "regions/eventlist/event_list_control.h"
#include "regions/eventlist/event_list_region.h"

namespace {

constexpr std::uint32_t kLeft = kTextCenterVertically;
constexpr std::uint32_t kRight = kTextAlignRight | kTextCenterVertically;

// Entries are numbered from 1 here and from 0 in ThemeColorRef, so Palette(4) is ThemeColorRef(3).
ColorValue Palette(int entryFromOne) { return ResolveThemeColor(ThemeColorRef(entryFromOne - 1)); }

int Measure(Painter& painter, const wchar_t* text) {
  return painter.TextWidth(text, std::wcslen(text));
}

void Cell(Painter& painter, const Rect& cell, const Rect& clip, std::uint32_t flags, const wchar_t* text) {
  Rect visible = cell;
  // A cell outside the clip is skipped. Otherwise the text is still laid out in the full cell, so
  // a partly exposed cell is redrawn in the same place.
  if (!IntersectRect(visible, clip)) return;
  painter.DrawText(cell, visible, flags, text, std::wcslen(text));
}

}  // namespace

EventListTextWidths EventListRegion::MeasureTexts() const {
  // Measuring happens outside painting, so it uses a memory painter of its own. The font must be
  // the one DescribeEvent selects, or the texts would not fit their columns.
  Painter painter;
  painter.InitMemory();
  painter.SelectFont(GetEditorViewServices().normalFont);
  EventListTextWidths widths;
  widths.bar = Measure(painter, L"99999");
  widths.step = Measure(painter, L"999:");
  widths.division = Measure(painter, L"999");
  widths.percent = Measure(painter, L"99%");
  widths.noteName = Measure(painter, L"C#1");
  widths.attack = Measure(painter, L"Att:");
  widths.release = Measure(painter, L"Rel:");
  widths.velocity = Measure(painter, L"9999");
  widths.point = Measure(painter, L"999.99%");
  widths.kind = Measure(painter, L"Unknown");
  painter.Finish();
  return widths;
}

void EventListRegion::DescribeEvent(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect,
                                    const Rect& clip) {
  // Taken before the row's event is looked up and held to the end, so no other thread can commit a
  // removal while the event is being read.
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Event* event = RowEvent(row);
  // A row without an event still gets its background, drawn as unselected, so stale rows appear
  // blank.
  list_->PaintBackground(painter, row, selected && event != nullptr, rowRect, clip);
  const EditorView* view = View();
  if (event == nullptr || view == nullptr) return;
  painter.SelectFont(GetEditorViewServices().normalFont);
  const int division = GridDivision(view->Grid());
  const std::int32_t w = columns_.position;
  DrawPosition(painter, token, event->position, 4, rowRect, division, selected, false, clip);
  const bool rangeMarker = event->Kind() == EventKind::Marker && (event->flags & 3) != 0;
  // The first column starts at 4 and is w wide, so the length column starts 4 pixels after its
  // end. A marker gets a length only when one of its two lowest flag bits is set.
  if (event->IsRanged() && (event->Kind() != EventKind::Marker || rangeMarker))
    DrawPosition(painter, token, event->length, w + 8, rowRect, division, selected, true, clip);

  const ColorValue label = Palette(selected && list_->IsFocused() ? 6 : 4);
  painter.SetColor(label);
  wchar_t text[kDescriptionCapacity];
  FormatToBuffer(text, std::size(text), L"%ls:", EventKindName(event->kind));
  // The length column ends at 2w + 8, which leaves a gap of 20. With w = 118 the length starts at
  // 126 and ends at 244, and the kind starts at 264.
  const std::int32_t kindX = 2 * w + 28;
  Cell(painter, {kindX, rowRect.y, w, rowRect.height}, clip, kLeft, text);

  const std::int32_t x = kindX + columns_.kind + 4;
  // The description takes all the width left in the pane.
  const Rect cell{x, rowRect.y, RectRef().width - x, rowRect.height};
  Sequence* object = view->GetEditedObject(token);
  // Null when there is no object or it is not an arrangement; positions are then split into
  // whole-note bars.
  const Arrangement* bars = dynamic_cast<const Arrangement*>(object);
  switch (event->Kind()) {
    case EventKind::SysEx: {
      SysExTexts texts;
      DescribeSysEx(static_cast<const SysExEvent&>(*event), texts);
      Cell(painter, cell, clip, kLeft, texts.heading);
      if (texts.empty) break;
      // The heading has no fixed width, so the byte count is placed by measuring it.
      const std::int32_t t = Measure(painter, texts.heading);
      const auto size = static_cast<const SysExEvent&>(*event).size;
      FormatToBuffer(text, std::size(text), L"%u", size);
      Cell(painter, {x + t, cell.y, cell.Right() - x - t, cell.height}, clip, kLeft, text);
      // Sizes below 10000 reserve the same four-digit width, so byte lists under equal headings
      // line up. A larger size is measured instead, so text must still hold the number here.
      const std::int32_t bytesX = x + t + (size < 10000 ? widths_.velocity : Measure(painter, text)) + 8;
      Cell(painter, {bytesX, cell.y, cell.Right() - bytesX, cell.height}, clip, kLeft, texts.bytes);
      break;
    }
    case EventKind::Note: {
      const auto& note = static_cast<const NoteEvent&>(*event);
      NoteNameText(note.note, text);
      Cell(painter, cell, clip, kLeft, text);
      // From here on each part advances by a measured width rather than by its own text, which
      // keeps the velocities of all note rows in line.
      std::int32_t at = x + widths_.noteName + 20;
      Cell(painter, {at, cell.y, widths_.attack, cell.height}, clip, kLeft, L"Att:");
      at += widths_.attack + 4;
      FormatToBuffer(text, std::size(text), L"%d", note.velocity);
      Cell(painter, {at, cell.y, widths_.velocity, cell.height}, clip, kRight, text);
      at += widths_.velocity + 16;
      Cell(painter, {at, cell.y, RectRef().width - at, cell.height}, clip, kLeft, L"Rel:");
      at += widths_.release + 4;
      FormatToBuffer(text, std::size(text), L"%d", note.releaseVelocity);
      Cell(painter, {at, cell.y, widths_.velocity, cell.height}, clip, kRight, text);
      break;
    }
    case EventKind::Point:
      DescribePointValue(static_cast<const PointEvent&>(*event), text, std::size(text));
      // Right-aligned in a fixed width, so the percent signs stand below each other.
      Cell(painter, {x, cell.y, widths_.point, cell.height}, clip, kRight, text);
      break;
    default:
      // Without an object the event is treated as untimed by ticks and the rate is 0, so an offset
      // comes out as zero time.
      DescribeEventText(token, *event, bars, object != nullptr && object->IsTickBased(),
                        object != nullptr ? object->GetSampleRate() : 0, division, text, std::size(text));
      if (text[0] != L'\0') Cell(painter, cell, clip, kLeft, text);
      break;
  }
}

void EventListRegion::DrawPosition(Painter& painter, LockToken& token, std::int64_t value, std::int32_t x,
                                   const Rect& rowRect, int division, bool selected, bool isLength,
                                   const Rect& clip) {
  const bool focused = list_->IsFocused();
  // A selected row has one pair of colours while the list has the focus and another while it does
  // not.
  const ColorValue number = Palette(selected ? (focused ? 6 : 8) : 4);
  const ColorValue partner = Palette(selected ? (focused ? 5 : 7) : 2);
  painter.SetColor(number);
  const EditorView* view = View();
  Sequence* object = view != nullptr ? view->GetEditedObject(token) : nullptr;
  wchar_t text[32];
  const std::int32_t y = rowRect.y;
  const std::int32_t h = rowRect.height;
  if (object != nullptr && !object->IsTickBased()) {
    const std::int32_t rate = object->GetSampleRate();
    // Values in samples become hundredths of a second: 88200 at a rate of 44100 gives 200. The
    // time is a single text across the whole column, without step or percent cells.
    if (FormatHundredths(text, std::size(text), rate != 0 ? value * 100 / rate : 0) >= 0)
      Cell(painter, {x, y, columns_.position, h}, clip, kRight, text);
    return;
  }
  const PositionCells cells = SplitPosition(dynamic_cast<const Arrangement*>(object), value, division, isLength);
  // A length shorter than a bar has bar 0, and its cell stays blank.
  if (cells.bar != 0) {
    FormatToBuffer(text, std::size(text), L"%d", cells.bar);
    Cell(painter, {x, y, widths_.bar, h}, clip, kRight, text);
  }
  const std::int32_t x1 = x + widths_.bar + 4;
  FormatToBuffer(text, std::size(text), L"%d:", static_cast<std::uint16_t>(cells.step));
  Cell(painter, {x1, y, widths_.step, h}, clip, kRight, text);
  const std::int32_t x2 = x1 + widths_.step;
  // The division is set apart by a blend of the two colours. The number's colour must be set again
  // afterwards, because the percent text uses it and DrawPercentBar takes its colour from the
  // painter.
  painter.SetColor(BlendColors(number, partner, 128));
  FormatToBuffer(text, std::size(text), L"%d", cells.division);
  Cell(painter, {x2, y, widths_.division, h}, clip, kRight, text);
  painter.SetColor(number);
  std::int32_t x3 = x2 + widths_.division + 4;
  const PercentMode mode = Settings().percentMode;
  if (mode != PercentMode::kBar) {
    FormatToBuffer(text, std::size(text), L"%d%%", cells.percent);
    Cell(painter, {x3, y, widths_.percent, h}, clip, kRight, text);
    // Advances only when the percent text was drawn, so in Bar mode the bar moves into its place,
    // as LayOutEventListColumns assumes.
    x3 += widths_.percent + 4;
  }
  if (mode != PercentMode::kValue) DrawPercentBar(painter, x3, rowRect, cells.percent, cells.onStep, clip);
}

void EventListRegion::DrawPercentBar(Painter& painter, std::int32_t x, const Rect& rowRect, std::int32_t percent,
                                     bool onStep, const Rect& clip) {
  // Forces an odd width so that the box has a middle pixel: 40 and 41 both give 41, with the
  // centre 20 pixels from the left edge.
  const std::int32_t box = (Settings().barWidth & ~1) + 1;
  // The box is 8 pixels high and centred: in a row of 16 it starts 4 pixels down.
  const std::int32_t top = rowRect.y + (rowRect.height - 8) / 2;
  const ColorValue color = painter.Color();
  painter.FillSolidRect({x, top, box, 1}, color, clip);
  painter.FillSolidRect({x, top + 7, box, 1}, color, clip);
  painter.FillSolidRect({x, top, 1, 8}, color, clip);
  painter.FillSolidRect({x + box - 1, top, 1, 8}, color, clip);
  const std::int32_t centre = x + box / 2;
  // On a step there is a thin mark 4 pixels high; off a step, a block 6 pixels high grows to the
  // right from the centre. The two differ even where the percentage rounds down to 0 and the block
  // is one pixel wide.
  if (onStep)
    painter.FillSolidRect({centre, top + 2, 1, 4}, color, clip);
  else
    painter.FillSolidRect({centre, top + 1, PercentBarMarkerWidth(box, percent), 6}, color, clip);
}
