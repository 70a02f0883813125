// The ruler's painting: the shaded time area with the pointer's line, the
// loop's tint, the bar and beat or clock labels, the range flags (the
// ruler's own range on top) and the cursor marks.
#include <algorithm>
#include <cwchar>

#include "editor/profiles/time_ruler_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/grid_plan.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/flag_shape.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/sequences/sequence.h"
#include "model/timeline/time_texts.h"
#include "regions/ruler/time_ruler_region.h"

namespace {

using S = TimeRulerRegionType;
using Part = RulerHoverPart;

constexpr int kBeatTextBlend = 64;

const FlagShades& ShadesOf(int set) { return TimelineColors().shadeSets[static_cast<std::size_t>(set)]; }

ColorValue Resolved(ColorValue color) { return ResolveThemeColor(color); }

// A flag lights up as a whole when its band, start or end is hovered: with a band of 7 the parts
// 7, 8 and 9 count.
bool HoverIn(Part part, Part band) {
  const int p = static_cast<int>(part);
  const int b = static_cast<int>(band);
  return p >= b && p <= b + 2;
}

}  // namespace

// Paints in layers from back to front: fill, pointer line, loop tint, labels, flags, cursor marks,
// and the frame over them all. Both ways out draw the frame.
void TimeRulerRegion::Paint(Painter& painter, const Rect& clip) {
  const EditorView* view = View();
  const Rect area = TimeArea();
  const int h = RectRef().height;
  // The strip left of the time area is textured first, as it may need painting even when the clip
  // misses the time area.
  PaintTexture(painter, {0, 0, area.x, h}, clip);
  Rect visible = area;
  // IntersectRect narrows visible to the clipped part of the time area, which the later layers
  // then use as their clip.
  if (view == nullptr || !IntersectRect(visible, clip)) {
    PaintTimeAreaFrame(painter, clip);
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const bool hovered = hover_ != Part::kNone;
  const int set = hovered ? ColorSetup::kTimelineLightShades : ColorSetup::kTimelineShades;
  const ColorValue fill = ShadeOf(set, view->IsNested() ? 0 : 1);
  painter.FillSolidRect(area, fill, visible);
  if (hovered && view->HoverTime() != EditorView::kNoTime)
    painter.FillSolidRect({view->TimeToX(view->HoverTime()), 0, 1, h}, DarkenColor(Resolved(fill), 128), visible);
  if (const Sequence* edited = view->GetEditedObject(token)) {
    DrawLoopRangeInColour(painter, set, visible);
    const Sequence* top = RangeOwner(token);
    // The range owner's time base picks the labels: bars and beats for ticks, clock times
    // otherwise.
    if (top->IsTickBased())
      PaintBarLabels(painter, visible);
    else
      PaintTimeLabels(painter, token, *edited, visible);
    PaintFlags(painter, token, visible);
    if (Switch(S::kShowCursor)) PaintCursorMarkers(painter, visible);
  }
  PaintTimeAreaFrame(painter, clip);
}

// Draws the prepared labels_, relying on their x values rising from left to right.
void TimeRulerRegion::PaintBarLabels(Painter& painter, const Rect& clip) {
  const int h = RectRef().height;
  // Beat lines fill about the lower third: with h = 30 they start at 30 - 10 - 1 = 19 and are 11
  // pixels high.
  const int beatTop = h - h / 3 - 1;
  const Rect area = TimeArea();
  const ColorSetup& colors = TimelineColors();
  const ColorValue grid = Resolved(colors.timelineGrid);
  const ColorValue text = Resolved(colors.timelineText);
  const ColorValue beatText = BlendColors(text, Resolved(colors.timelineFill), kBeatTextBlend);
  const Font* normal = GetEditorViewServices().normalFont;
  const Font* small = CurrentTimeRulerLook().smallFont;
  const bool numbers = Switch(S::kShowNumbers);
  int first = 0;
  // Starts with the last label at or left of the clip, because its text may reach into it. If
  // there is none, the first label is used.
  for (int i = 0; i < labels_.count; ++i)
    if (labels_.labels[i].x <= clip.x) first = i;
  for (int i = first; i < labels_.count && labels_.labels[i].x <= clip.Right() - 1; ++i) {
    const RulerLabel& label = labels_.labels[i];
    // Bar lines are drawn in any case, beat lines only when the numbers are on.
    if (!label.beat)
      painter.FillRectClipped({label.x, 0, 1, h}, grid, kBarLineAlpha, clip);
    else if (numbers)
      painter.FillRectClipped({label.x, beatTop, 1, h - beatTop}, grid, kBeatLineAlpha, clip);
    const int x = label.x + 2;
    if (x > clip.Right() - 1) continue;
    // The text box reaches to the end of the time area, not just to the next label.
    const Rect box{x, 0, area.Right() - x, h};
    if (label.text[0] != L'\0') {
      painter.SelectFont(label.beat ? small : normal);
      painter.SetColor(label.beat ? beatText : text);
      painter.DrawText(box, clip, kTextAlignBottom, label.text, std::wcslen(label.text));
    }
    // A bottom of 0 means that there is no clock row.
    if (clockRowBottom_ != 0 && label.clock[0] != L'\0') {
      painter.SelectFont(small);
      painter.SetColor(text);
      painter.DrawText({x, 0, box.width, clockRowBottom_}, clip, kTextAlignBottom, label.clock,
                       std::wcslen(label.clock));
    }
  }
}

void TimeRulerRegion::PaintTimeLabels(Painter& painter, LockToken& /*token*/, const Sequence& object,
                                      const Rect& clip) {
  const EditorView& view = *View();
  const std::int64_t rate = object.EffectiveSampleRate();
  const std::int64_t step = TimeLabelStep(view.GetVisibleLength(), view.TimeAreaWidth(), rate);
  // A step of zero would divide by zero below, and a negative one would never reach the end.
  if (step <= 0) return;
  const int h = RectRef().height;
  const Rect area = TimeArea();
  const ColorSetup& colors = TimelineColors();
  painter.SelectFont(GetEditorViewServices().normalFont);
  painter.SetColor(Resolved(colors.timelineText));
  const ColorValue grid = Resolved(colors.timelineGrid);
  const std::int64_t start = view.GetVisibleStart();
  // Rounds the start down to a multiple of the step, so a label left of the edge is still drawn.
  // Integer division cuts towards zero, hence the separate form for negatives: with a step of
  // 1000, 2500 gives 2000 and -2500 gives -(3499 / 1000) * 1000 = -3000.
  std::int64_t t = start >= 0 ? start / step * step : -((-start + step - 1) / step) * step;
  for (; t < view.GetVisibleEnd(); t += step) {
    const int x = view.TimeToX(t);
    if (x > clip.Right()) break;
    painter.FillRectClipped({x, 0, 1, h}, grid, kBarLineAlpha, clip);
    if (!Switch(S::kShowNumbers)) continue;
    wchar_t text[RulerLabel::kClockCapacity];
    // Turns samples into hundredths of a second: at a rate of 44100, t = 66150 gives 150.
    const int length = FormatHundredths(text, std::size(text), t * 100 / rate);
    if (length > 0)
      painter.DrawText({x + 3, 1, area.Right() - x - 3, h - 1}, clip, kTextAlignBottom, text,
                       static_cast<std::size_t>(length));
  }
}

void TimeRulerRegion::PaintFlags(Painter& painter, LockToken& token, const Rect& clip) {
  const Sequence* top = RangeOwner(token);
  const EditorViewServices& services = GetEditorViewServices();
  const bool played = services.engineObject && services.engineObject() == top;
  const bool punchOn = top != nullptr && (top->IsPunchInEnabled() || top->IsPunchOutEnabled());
  // In the order of flags_: segment, punch, loop. Punch gets the full record shades only when its
  // owner is the engine's object and punch in or out is enabled; the loop looks only at its own
  // switch. Hovering picks the light variant of either.
  const int sets[3] = {
      HoverIn(hover_, Part::kSegmentBand) ? ColorSetup::kSelectionLightShades : ColorSetup::kSelectionShades,
      played && punchOn ? (HoverIn(hover_, Part::kPunchBand) ? ColorSetup::kRecordLightShades : ColorSetup::kRecordShades)
                        : (HoverIn(hover_, Part::kPunchBand) ? ColorSetup::kRecordOnTimelineLightShades
                                                             : ColorSetup::kRecordOnTimelineShades),
      top != nullptr && top->IsLoopEnabled()
          ? (HoverIn(hover_, Part::kLoopBand) ? ColorSetup::kPlayLightShades : ColorSetup::kPlayShades)
          : (HoverIn(hover_, Part::kLoopBand) ? ColorSetup::kPlayOnTimelineLightShades
                                              : ColorSetup::kPlayOnTimelineShades)};
  const auto draw = [&](int index) {
    if (!flags_[index].has_value()) return;
    const RangeFlagZone& zone = *flags_[index];
    FlagShape shape;
    // A range of no length still gets a flag one pixel wide.
    shape.rect = {zone.rect.x, zone.rect.y, std::max(zone.spanWidth, 1), zone.rect.height};
    shape.labelWidth = shape.rect.width;
    shape.leftSlope = zone.startGrip;
    shape.rightSlope = zone.endGrip;
    DrawFlag(painter, shape, ShadesOf(sets[index]), clip);
  };
  // Later flags cover earlier ones: loop, punch, segment, with the ruler's own punch or loop held
  // back until the end. PartAt searches in the opposite order.
  if (rangeKind_ != RulerRangeKind::kLoop) draw(2);
  if (rangeKind_ != RulerRangeKind::kPunch) draw(1);
  DrawSegmentRange(painter, clip);
  draw(0);
  if (rangeKind_ == RulerRangeKind::kLoop) draw(2);
  if (rangeKind_ == RulerRangeKind::kPunch) draw(1);
}

void TimeRulerRegion::PaintCursorMarkers(Painter& painter, const Rect& clip) {
  const EditorView& view = *View();
  SkinBitmaps& skin = ProgramSkin();
  Bitmap& sheet = skin.cursorMarks[MarkerWidth() == kSmallMarkerWidth ? 0 : 1];
  // The sheet has two columns, plain and hovered, and one row for each mark style.
  const int w = sheet.width / 2;
  const int h = sheet.height / SkinBitmaps::kCursorMarkRows;
  // An empty sheet leaves no cell to draw.
  if (w <= 0 || h <= 0) return;
  // One cell of the sheet, centred on the column, standing on the bottom edge.
  const auto marker = [&](int column, int row, bool hovered) {
    const Point at{column - w / 2, RectRef().height - h};
    Rect part{at.x, at.y, w, h};
    if (!IntersectRect(part, clip)) return;
    // The whole sheet is shifted so that the wanted cell falls on part, which cuts off the rest.
    // With cells of 16 by 10, the hovered cell of row 2 needs a shift of -16 and -20.
    painter.DrawBitmapPart({at.x - (hovered ? w : 0), at.y - row * h}, part, sheet, 255);
  };
  const bool edit = view.EditCursorShown();
  if (view.PlayCursorShown()) {
    // The clamp keeps an unknown style from reaching outside the sheet.
    const int row = std::clamp(view.PlayCursorStyle(), 0, SkinBitmaps::kCursorMarkRows - 1);
    // PartAt reports the same part for both marks and prefers the edit mark, so the play mark
    // lights up only when no edit cursor is shown.
    marker(view.PlayCursorColumn(), row, hover_ == Part::kCursor && !edit);
  }
  // Drawn last, so it covers the play mark when both share a column.
  if (edit) marker(view.EditCursorColumn(), 0, hover_ == Part::kCursor);
}
