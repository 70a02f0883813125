// The Tracks pane's painting: the lane backgrounds tinted by track, the
// header column, the zones row by row and the base's ranges and cursors.
#include <algorithm>
#include <cstdint>

#include "editor/profiles/tracks_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/bitmap/bitmap.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "regions/tracks/lane_picture.h"
#include "regions/tracks/track_status_lights.h"
#include "regions/tracks/tracks_region.h"

namespace {

// Brightness steps of a header, of 255.
constexpr int kEdgeDarkening = 96;     // 159/255
constexpr int kTrackCornerDarkening = 64;   // 191/255
constexpr int kBandLineDarkening = 16;  // 239/255
constexpr int kColorBarDarkening = 64;
// Half of 255, rounded up, as a blend amount.
constexpr int kHalfMix = 128;

// Turns a percentage into a blend amount of 255, rounding down: 20 gives 51 and 50 gives 127. At 0
// the callers skip the tinting loop altogether.
int LaneTintAmount() { return TimelineColors().TrackLaneColorOpacity * 255 / 100; }

}  // namespace

namespace {

// A header's own colour: the panel tinted toward the track's colour.
ColorValue PlainHeaderColor(const Track& track) {
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  return BlendColors(panel, track.Derived().displayColour, TimelineColors().TrackHeaderColorOpacity * 255 / 100);
}

}  // namespace

// A track that belongs to no arrangement never counts as the focus row.
bool TracksRegion::IsFocusRow(LockToken& token, const Track& track) const {
  const EditorView* view = View();
  const Track* focus = view != nullptr ? view->GetFocusTrack(token) : nullptr;
  return track.GetArrangement() != nullptr && focus == &track;
}

ColorValue TracksRegion::GetHeaderColor(LockToken& token, const Track& track) const {
  if (IsFocusRow(token, track)) {
    // The stronger selection shades need both the keyboard focus and no selection in
    // hasSelection_; otherwise the focus row uses the second set.
    const bool own = IsFocused() && !hasSelection_;
    return ShadeOf(own ? ColorSetup::kSelectionShades : ColorSetup::kSecondSelectionShades, 0);
  }
  return PlainHeaderColor(track);
}

// Fills the background in layers: the picture if there is one, else the base shade with each
// visible lane tinted over it. The picture path does its own tinting, so nothing may be filled
// after it succeeds.
void TracksRegion::FillThemeRect(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& rect) {
  const Rect pane{0, 0, RectRef().width, RectRef().height};
  if (PaintLanePicture(painter, token, rect)) return;
  const ColorValue base = ShadeOf(colorSet, shade);
  painter.FillSolidRect(rect, base, pane);
  const int amount = LaneTintAmount();
  // Stale zones leave the plain base fill, without reading the rows.
  if (amount == 0 || zonesStale_) return;
  for (const auto& row : rows_) {
    const Track* track = row->GetTrack();
    if (track == nullptr || !IsInView(*row)) continue;
    Rect lane{rect.x, row->rect.y - scrollTop_, rect.width, row->rect.height};
    // Cuts the lane down to the painted rectangle in place and reports false when nothing is left.
    if (!IntersectRect(lane, rect)) continue;
    // The tint is mixed with the base beforehand, so this is an opaque fill, unlike the
    // translucent one over a picture.
    painter.FillSolidRect(lane, BlendColors(base, GetHeaderColor(token, *track), amount), pane);
  }
}

// The project's picture covers the lanes, each row tinted with its track's
// colour over it.
bool TracksRegion::PaintLanePicture(Painter& painter, LockToken& token, const Rect& rect) {
  const Project* project = ProjectOf(EditedArrangement(token));
  Bitmap* picture = project != nullptr ? lanePicture_.Get(*project, TimelineColors().timelineFill) : nullptr;
  if (picture == nullptr) return false;
  Rect area = rect;
  // Returns true although nothing is drawn: a picture exists, so the caller must not fall back to
  // its plain fill.
  if (!IntersectRect(area, {0, 0, RectRef().width, RectRef().height})) return true;
  const Point corner = AbsolutePosition();
  // The tiling starts from the pane's absolute position and the time area's left edge. scrollTop_
  // takes no part in it, so the picture stays still while the rows scroll over it.
  painter.TileBitmap(area, *picture, {corner.x + TimeArea().x, corner.y});
  const int amount = LaneTintAmount();
  if (amount == 0 || zonesStale_) return true;
  // Keeps the tints from overlapping: they are translucent, and a strip covered twice would come
  // out stronger. After a row from 0 to 100, one from 80 to 150 is tinted from 100 to 150, and a
  // row wholly above previousBottom is skipped.
  int previousBottom = INT32_MIN;
  for (const auto& row : rows_) {
    const Track* track = row->GetTrack();
    if (track == nullptr || !IsInView(*row)) continue;
    const int top = std::max(row->rect.y - scrollTop_, previousBottom);
    const int bottom = row->rect.Bottom() - scrollTop_;
    previousBottom = std::max(previousBottom, bottom);
    if (bottom > top)
      painter.FillRectClipped({area.x, top, area.width, bottom - top}, GetHeaderColor(token, *track),
                              static_cast<std::uint8_t>(amount), area);
  }
  return true;
}

// Paints from back to front under one shared lock: background, headers, loop range, rows, readouts
// and ghosts, then the segment range and cursors on top. The frame comes last, after the lock is
// released.
void TracksRegion::Paint(Painter& painter, const Rect& clip) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    FillRangeBackground(painter, token, false, kTimelineSet, clip);
    PaintHeaderColumn(painter, token, clip);
    Rect area = TimeArea();
    if (IntersectRect(area, clip)) {
      // With stale zones or no arrangement the steps that use the rows are skipped, while ranges
      // and cursors are still drawn.
      const bool current = !zonesStale_ && EditedArrangement(token) != nullptr;
      if (current) PaintRecordingBand(painter, area);
      DrawLoopRange(painter, area);
      if (current) {
        // The shades of all rows are finished before the first row's contents, so no row's shade
        // falls on a neighbour's events.
        for (const auto& row : rows_)
          if (IsInView(*row)) PaintZoneShades(painter, *row, area);
        for (const auto& row : rows_)
          if (IsInView(*row)) PaintRowAroundBand(painter, token, *row, area);
        PaintHoverReadouts(painter, token, area);
        PaintDragGhosts(painter, token, area);
        PaintStretchGhost(painter, token, area);
      }
      DrawSegmentRange(painter, area);
      DrawCursors(painter, area);
    }
  }
  PaintTimeAreaFrame(painter, clip);
}

void TracksRegion::PaintOver(Painter& painter, const Rect& clip) {
  // A side that borders on a recess gets no shade; with both sides recessed nothing is drawn here.
  const std::int32_t sides = (IsRecessAbove() ? 0 : kShadeTop) | (IsRecessBelow() ? 0 : kShadeBottom);
  if (sides != 0) DrawEdgeShade(painter, sides, {0, 0, HeaderWidth(), RectRef().height}, clip);
  PaintInsertionMarker(painter, clip);
}

// ---------------------------------------------------------------------------
// The header column.

void TracksRegion::PaintHeaderColumn(Painter& painter, LockToken& token, const Rect& clip) {
  // Fills the whole column first, then paints row by row the header, the colour bar and the gap
  // below it. Rows are expected from top to bottom, which the early break depends on.
  const int width = HeaderWidth();
  Rect area{0, 0, width, RectRef().height};
  if (!IntersectRect(area, clip)) return;
  const ColorValue background = ShadeOf(ColorSetup::kPanelShades, -2);
  painter.FillSolidRect(area, background, area);
  if (rows_.empty()) return;
  const TracksRegionType* settings = Settings();
  const int firstTop = rows_.front()->rect.y - scrollTop_;
  // Only when the first row starts below the pane's top is there an edge above it to shade.
  if (firstTop > 0) DrawTintedEdgeShade(painter, kShadeBottom, {0, firstTop - 1, width, 1}, area, background);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = *rows_[i];
    const int y = row.rect.y - scrollTop_;
    if (y >= area.Bottom()) break;
    const int nextTop = i + 1 < rows_.size() ? rows_[i + 1]->rect.y - scrollTop_ : y + row.rect.height;
    // The test uses the next row's top and not this row's bottom, so that a gap reaching into the
    // painted area is still drawn. The last row is never skipped.
    if (nextTop < area.y && i + 1 < rows_.size()) continue;
    const Track* track = row.GetTrack();
    if (track == nullptr) continue;
    const Rect header{row.rect.x, y, width - row.rect.x - kColorBarWidth, row.rect.height};
    PaintHeaderRow(painter, token, row, header);
    // Without settings, or with the colour bar switched off, the bar takes the header's own colour
    // and blends in with it.
    const ColorValue bar = settings != nullptr && settings->showColorBar ? ColorValue(track->Derived().displayColour)
                                                                          : GetHeaderColor(token, *track);
    const Rect column{width - kColorBarWidth, y, kColorBarWidth, row.rect.height};
    painter.FillSolidRect(column, bar, area);
    painter.FillSolidRect({column.x, y, kColorBarWidth, 1}, DarkenColor(bar, kColorBarDarkening), area);
    painter.FillSolidRect({column.x, column.Bottom() - 1, kColorBarWidth, 1}, DarkenColor(bar, kColorBarDarkening),
                          area);
    // The space down to the next row.
    if (i + 1 < rows_.size()) {
      const int gapTop = y + row.rect.height;
      const int gap = nextTop - gapTop;
      // Below an indented group the gap starts at the row's left edge and gets a left shade;
      // otherwise it spans the full width.
      const bool indented = rows_[i + 1]->bracketX != 0;
      const Rect space{indented ? row.rect.x : 0, gapTop, indented ? width - row.rect.x : width, gap};
      // For a row at 40 with height 60 and the next at 103, the gap is 3 and is shaded. A gap of 1
      // has no room for two shades and becomes a dark line, and with 0 nothing is drawn.
      if (gap > 1)
        DrawTintedEdgeShade(painter, kShadeTop | kShadeBottom | (indented ? kShadeLeft : 0), space, area, background);
      else if (gap == 1)
        painter.FillSolidRect(space, DarkenColor(background, 128), area);
    }
  }
  const Row& last = *rows_.back();
  DrawTintedEdgeShade(painter, kShadeTop, {0, last.rect.Bottom() - scrollTop_, width, 1}, area, background);
}

// The height picks the layout. Below the minimum row height the header shows status indicators, at
// exactly the minimum just the coloured body, and above it a top band set off from the rest.
void TracksRegion::PaintHeaderRow(Painter& painter, LockToken& token, const Row& row, const Rect& header) {
  const Track* track = row.GetTrack();
  if (track == nullptr || EditedArrangement(token) == nullptr) return;
  const Rect clip = header;
  const ColorValue color = GetHeaderColor(token, *track);
  const ColorValue background = ShadeOf(ColorSetup::kPanelShades, -2);
  const int minimum = MinimumRowHeight();
  int bodyRight = header.Right();
  // An extra meter takes its width from the right end, and the body is narrowed to stop at its
  // left edge.
  if (meterExtraWidth_ != 0) {
    const Rect meter{header.Right() - meterExtraWidth_, header.y, meterExtraWidth_, header.height};
    painter.FillSolidRect(meter, background, clip);
    DrawEdgeShade(painter, kShadeAllSides, meter, clip);
    bodyRight = meter.x;
  }
  painter.FillSolidRect({header.x, header.y, 1, header.height}, DarkenColor(color, kEdgeDarkening), clip);
  const Rect body{header.x + 1, header.y, bodyRight - header.x - 1, header.height};
  painter.FillSolidRect(body, color, clip);
  const ColorValue corner = DarkenColor(color, kTrackCornerDarkening);
  // Darkening the four corner pixels makes the body look rounded.
  for (const Point p : {Point{body.x, body.y}, Point{body.Right() - 1, body.y}, Point{body.x, body.Bottom() - 1},
                        Point{body.Right() - 1, body.Bottom() - 1}})
    painter.FillSolidRect({p.x, p.y, 1, 1}, corner, clip);
  if (header.height < minimum) {
    PaintStatusIndicators(painter, *track, header, color);
    return;
  }
  if (header.height == minimum) return;
  // For a header at x 0 with bodyRight 150, height 60 and minimum 18, the plain colour fills x 3
  // to 148 and y 18 to 58. The highlight therefore remains as the band and a rim of 2 pixels.
  if (IsFocusRow(token, *track)) {
    // The highlight covers only the top band.
    painter.FillSolidRect({header.x + 3, header.y + minimum, bodyRight - header.x - 5, header.height - minimum - 2},
                          PlainHeaderColor(*track), clip);
  } else {
    painter.FillSolidRect({body.x, body.y + minimum, body.width, 1}, DarkenColor(color, kBandLineDarkening), clip);
  }
}

// Four indicators (bounce, solo, mute, record), each a minimum row height
// wide and one pixel apart, ending a width, a pixel and the margin short of
// the header's right end; framed while the switch is on.
void TracksRegion::PaintStatusIndicators(Painter& painter, const Track& track, const Rect& header,
                                         ColorValue headerColor) {
  const int width = MinimumRowHeight();
  // Scales with the row height in whole numbers: a minimum of 18 gives a margin of 5.
  const int margin = 5 * width / 18;
  const auto lights = TrackStatusLights(track, StatusBounceTrack(track));
  // The rightmost stands where the strip's record button would.
  const int rightEnd = header.Right() - meterExtraWidth_ - margin - 1 - width;
  // With the header's right end at 300, no extra meter and a width of 18, rightEnd is 276 and x
  // starts at 201. The four boxes begin at 201, 220, 239 and 258, and the last one ends at 276.
  int x = rightEnd - kStatusRoleCount * width - (kStatusRoleCount - 1);
  for (const TrackStatusLight& light : lights) {
    const Rect box{x, header.y, width, header.height};
    x += width + 1;
    const ColorValue full = ShadeOf(light.shadeSet, 0);
    // A light that is lit but not by the track's own switch is mixed half and half with the header
    // colour.
    if (light.lit) painter.FillSolidRect(box, light.own ? full : BlendColors(full, headerColor, kHalfMix), header);
    if (light.framed)
      painter.DrawFrame({box.x + 3, box.y + 1, box.width - 6, box.height - 2}, DarkenColor(full, kEdgeDarkening),
                        header);
  }
}

// ---------------------------------------------------------------------------
// Rows.

void TracksRegion::PaintZoneShades(Painter& painter, const Row& row, const Rect& clip) {
  const std::size_t count = row.zones.size();
  for (std::size_t i = 0; i < count; ++i) {
    EventZone& zone = *row.zones[i];
    const Rect r = zone.rect;
    if (r.Right() < clip.x) continue;
    // Relies on the zones being ordered from left to right.
    if (r.x > clip.Right()) break;
    std::int32_t sides = kShadeTop | kShadeBottom;
    // Touching zones get no shade between them: 10 to 50 followed by 50 to 90 reads as one block,
    // while 10 to 50 followed by 60 to 90 is shaded on both facing sides.
    if (i == 0 || row.zones[i - 1]->rect.Right() < r.x) sides |= kShadeLeft;
    if (i + 1 == count || row.zones[i + 1]->rect.x > r.Right()) sides |= kShadeRight;
    zone.PaintFrame(painter, sides, clip);
  }
}

// Paints a row in passes, since zones may overlap: backgrounds first, then contents, then the
// curves over them. In both zone passes the unselected ones come before the selected, which end up
// on top.
void TracksRegion::PaintRow(Painter& painter, LockToken& token, Row& row, int mode, const Rect& clip) {
  const ZoneColors colors = CurrentZoneColors();
  const bool dimmed = mode == 1;
  const bool tall = row.rect.height >= MinimumRowHeight();
  const auto visible = [&](const EventZone& zone) {
    return zone.rect.Right() >= clip.x && zone.rect.x <= clip.Right();
  };
  // Colours are refreshed for the whole row before anything is painted, including zones outside
  // the clip.
  for (auto& zone : row.zones) zone->UpdateColor(colors, zone.get() == hoverZone_, dimmed);
  for (bool selected : {false, true}) {
    for (auto& zone : row.zones) {
      if (zone->selected != selected || !visible(*zone)) continue;
      zone->PaintBackground(painter, zone.get() == hoverZone_, dimmed, clip);
      // A label's text goes down with its own background, so zones painted later can cover it;
      // other contents wait until the backgrounds are done.
      if (zone->IsLabel() && tall) zone->PaintContent(painter, token, clip);
    }
  }
  // Rows below the minimum height show backgrounds alone, without text, fades or curves.
  if (!tall) return;
  for (bool selected : {false, true})
    for (auto& zone : row.zones)
      if (!zone->IsLabel() && zone->selected == selected && visible(*zone)) zone->PaintContent(painter, token, clip);
  PaintFadeEnvelopes(painter, token, row, clip);
  PaintBouncedMaterial(painter, token, row, clip);
  PaintAutomationCurve(painter, token, row, clip);
}

int MeasureNormalText(std::wstring_view text) {
  // One memory painter for every measurement (GUI thread only).
  static Painter* painter = [] {
    // Created on the first call and kept for the rest of the run, so later measurements need no
    // new memory painter.
    auto* made = new Painter();
    made->InitMemory();
    return made;
  }();
  painter->SelectFont(GetEditorViewServices().normalFont);
  // A negative width from the painter is reported as 0, so callers can add it up without a check.
  return std::max(painter->TextWidth(text.data(), text.size()), 0);
}
