// The Notes pane's painting: the header, the key column (piano keys or
// drum names), the lanes shaded by key and note map, the notes, and the
// base's ranges and cursors.
#include <algorithm>
#include <string>

#include "editor/profiles/notes_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/drum_note_names.h"
#include "model/tracks/track.h"
#include "regions/notes/note_colors.h"
#include "regions/notes/notes_region.h"

namespace {

constexpr ColorValue kWhite = 0xFFFFFF;
constexpr ColorValue kBlack = 0x000000;
// How much darker the lanes of black keys and disabled notes are.
constexpr int kBlackKeyLaneLightness = -10;
constexpr int kDisabledLaneLightness = -20;

ColorValue Palette(int entry) { return ResolveThemeColor(ThemeColorRef(entry)); }

}  // namespace

// Paints the ground in the given shade, then the lanes over it. The rectangle is first cut to the
// pane's bounds, and one wholly outside draws nothing. colorSet and shade affect the ground only,
// because PaintLanes takes its colours from the timeline set.
void NotesRegion::FillThemeRect(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& rect) {
  Rect clip = rect;
  if (!IntersectRect(clip, {0, 0, RectRef().width, RectRef().height})) return;
  const ColorValue lane = ShadeOf(colorSet, shade);
  painter.FillSolidRect(clip, lane, clip);
  PaintLanes(painter, token, clip, clip);
}

// Walks down from the row at the top of area until a row starts below it. Each row has a one-pixel
// line at lineY with its lane beneath. With a pitch of 13 and a scroll of 30, row 4 has its line
// at 4 * 13 - 30 = 22.
void NotesRegion::PaintLanes(Painter& painter, LockToken& /*token*/, const Rect& area, const Rect& clip) {
  if (rows_.count <= 0) return;
  const ColorSetup& colors = TimelineColors();
  const NotesRegionType& settings = Settings();
  const Track* track = OuterTrack();
  const NoteMap* map = track != nullptr ? track->GetNoteMap() : nullptr;
  const ColorValue plain = ShadeOf(kTimelineSet, 0);
  const int pitch = metrics_.Pitch();
  const int first = std::max(0, RowAtY(metrics_, verticalScroll_, area.y));
  // Holds whether the row just visited was disabled. The start value has no effect, since the
  // first row fails the row > first test and draws its own line.
  bool aboveDisabled = true;
  for (int row = first; row < rows_.count; ++row) {
    const int lineY = row * pitch - verticalScroll_;
    if (lineY >= area.Bottom()) break;
    const int note = rows_.rowToNote[row];
    ColorValue fill = plain;
    const bool disabled = map != nullptr && !map->IsEnabled(note);
    if (disabled)
      fill = AdjustColorLightness(plain, kDisabledLaneLightness);
    else if (!drumMode_ && settings.highlightBlackKeys && IsBlackKey(note))
      fill = AdjustColorLightness(plain, kBlackKeyLaneLightness);
    // Ordinary lanes are left unfilled, so the shade that FillThemeRect laid down shows through
    // them. Only darkened lanes cover it.
    if (fill != plain) painter.FillSolidRect({area.x, lineY + 1, area.width, metrics_.rowHeight}, fill, clip);
    // Runs of disabled rows form one band without separators.
    if (disabled && aboveDisabled && row > first)
      painter.FillSolidRect({area.x, lineY, area.width, 1}, fill, clip);
    else
      painter.FillSolidRect({area.x, lineY, area.width, 1},
                            LaneLineColor(colors, plain, note, !drumMode_ && settings.highlightOctaveLines), clip);
    aboveDisabled = disabled;
  }
  // Each row draws just its upper line, so the last row needs this one to close it, on the last
  // pixel row of the content. Note 11, the top key of an octave, picks its colour.
  const int closeY = ContentHeight() - 1 - verticalScroll_;
  painter.FillSolidRect({area.x, closeY, area.width, 1},
                        LaneLineColor(colors, plain, 11, !drumMode_ && settings.highlightOctaveLines), clip);
}

// Draws one note as an edge column on each side, a filled or hollow inside and four softened
// corners. A note for which GetNoteRect gives no rectangle is skipped.
void NotesRegion::DrawNote(Painter& painter, LockToken& token, const NoteEvent& note, const Rect& area) {
  Rect rect;
  if (!GetNoteRect(token, note, rect)) return;
  const NotesRegionType& settings = Settings();
  const Track* track = OuterTrack();
  ColorValue fill;
  if (note.IsSelected()) {
    const ColorValue selection = ShadeOf(IsFocused() ? ColorSetup::kSelectionShades : ColorSetup::kSecondSelectionShades, 0);
    // With coloured notes the selection shade takes the place of the track's colour in the mix, so
    // velocity still affects a selected note's fill.
    fill = settings.colorizeNotes ? NoteFillColor(TimelineColors(), note.velocity, true, selection) : selection;
  } else {
    // blend also guards the track pointer: without an outer track, the colour passed is 0 and
    // blending is off.
    const bool blend = settings.colorizeNotes && track != nullptr;
    fill = NoteFillColor(TimelineColors(), note.velocity, blend, blend ? track->Derived().displayColour : 0);
  }
  const ColorValue edge = NoteEdgeColor(fill, rect.width);
  // Two edge columns and an inside need at least 3 pixels, so a narrower note is painted wholly in
  // the edge colour.
  if (rect.width < 3) {
    painter.FillSolidRect(rect, edge, area);
    return;
  }
  painter.FillSolidRect({rect.x, rect.y, 1, rect.height}, edge, area);
  painter.FillSolidRect({rect.Right() - 1, rect.y, 1, rect.height}, edge, area);
  const Rect inside{rect.x + 1, rect.y, rect.width - 2, rect.height};
  // A muted note gets only a one-pixel frame, and what lies behind it stays visible. For a note 10
  // wide at x, the edges are at x and x + 9 and the frame spans x + 1 to x + 8.
  if (note.IsMuted()) {
    painter.FillSolidRect({inside.x, inside.y, inside.width, 1}, fill, area);
    painter.FillSolidRect({inside.x, inside.Bottom() - 1, inside.width, 1}, fill, area);
    painter.FillSolidRect({inside.x, inside.y, 1, inside.height}, fill, area);
    painter.FillSolidRect({inside.Right() - 1, inside.y, 1, inside.height}, fill, area);
  } else {
    painter.FillSolidRect(inside, fill, area);
  }
  // The corners come last because they overwrite pixels of the fill or frame. When the inside is
  // one pixel wide, the left and right corners fall on the same pixel.
  const ColorValue corner = BlendColors(fill, edge, 128);
  for (const Point p : {Point{inside.x, inside.y}, Point{inside.Right() - 1, inside.y}, Point{inside.x, inside.Bottom() - 1},
                        Point{inside.Right() - 1, inside.Bottom() - 1}})
    painter.FillSolidRect({p.x, p.y, 1, 1}, corner, area);
}

// Walks the edited object's events three times, so that no outline covers a neighbouring note and
// selected notes end up on top. Each walk starts at the first event, since a long note may begin
// before the visible range and still reach into it. Stopping at end relies on the events being
// ordered by position.
void NotesRegion::PaintNotes(Painter& painter, LockToken& token, const Rect& area) {
  const Sequence* object = EditedObject(token);
  const EditorView* view = View();
  if (object == nullptr || view == nullptr || rows_.count <= 0) return;
  const std::int64_t start = view->GetObjectVisibleStart();
  const std::int64_t end = view->GetObjectVisibleEnd();
  const auto visible = [&](const Event& event) {
    // IsNote must come first, as it makes the cast valid. With a start of 960, a note from 900 to
    // 1000 passes and one from 900 to 960 does not. A negative row marks a note that has no lane,
    // and the mask keeps the index within 0 to 127.
    return event.IsNote() && event.End() > start && rows_.noteToRow[static_cast<const NoteEvent&>(event).note & 0x7F] >= 0;
  };
  // The outlines first, then the unselected notes, then the selected ones.
  for (const Event* event = object->FirstEvent(); event != nullptr && event->position < end;
       event = object->NextEvent(event)) {
    Rect rect;
    if (!visible(*event) || !GetNoteRect(token, static_cast<const NoteEvent&>(*event), rect)) continue;
    rect.width = std::max(rect.width, metrics_.minNoteWidth);
    DrawOuterShade(painter, kShadeAllSides, rect, area);
  }
  for (const bool selected : {false, true})
    for (const Event* event = object->FirstEvent(); event != nullptr && event->position < end;
         event = object->NextEvent(event))
      if (visible(*event) && event->IsSelected() == selected)
        DrawNote(painter, token, static_cast<const NoteEvent&>(*event), area);
}

// Fills the whole column as white keys, then paints the black keys and the gaps between keys over
// it. Both the pane's height and the end of the rows limit the column.
void NotesRegion::PaintPianoKeyboard(Painter& painter, const Rect& clip) {
  const int w = keyColumnWidth_;
  if (w < 1) return;
  const int contentBottom = ContentHeight() - verticalScroll_;
  Rect column{keyColumnX_, 0, w, std::min(RectRef().height, contentBottom)};
  if (!IntersectRect(column, clip)) return;
  const int contrast = Settings().keyboardContrast;
  // A contrast of 50 gives a blend weight of 50 * 255 / 100 = 127, and from 100 on the keys are
  // pure white.
  const ColorValue white = contrast >= 100 ? kWhite : BlendColors(Palette(ThemePalette::kPanelBackground), kWhite, contrast * 255 / 100);
  const ColorValue gap = DarkenColor(white, 96);
  // Integer arithmetic rounds down: a column 64 wide gives 64 * 204 / 321 = 40, leaving 24 pixels
  // of white key beside the black one.
  const int blackWidth = w * 204 / 321;
  const int pitch = metrics_.Pitch();
  painter.FillSolidRect(column, white, column);
  const int first = std::max(0, RowAtY(metrics_, verticalScroll_, column.y));
  for (int row = first; row < rows_.count; ++row) {
    const int y = row * pitch - verticalScroll_;
    if (y >= column.Bottom()) break;
    const int note = rows_.rowToNote[row];
    if (IsBlackKey(note)) {
      // The extra pixel of height reaches onto the first pixel line of the row below.
      painter.FillSolidRect({keyColumnX_, y, blackWidth, pitch + 1}, kBlack, column);
      // The white key's line runs on past the black key's end.
      painter.FillSolidRect({keyColumnX_ + blackWidth, y + pitch / 2, w - blackWidth, 1}, gap, column);
    } else if (!IsBlackKey(note + 1) && note % 12 != 11) {
      // This is E, the one white key besides B whose upper neighbour is also white; note 64 is an
      // example, with 64 % 12 = 4. Other white keys need no line here, because the gap is drawn
      // beside the black key above them.
      painter.FillSolidRect({keyColumnX_, y, w, 1}, gap, column);
    } else if (note % 12 == 11) {
      painter.FillSolidRect({keyColumnX_, y, w, 1}, gap, column);
    }
    // Only C keys are labelled, and only in rows tall enough for text. Note 60 becomes 60 / 12 - 2
    // = 3, so C3, and note 0 becomes C-2.
    if (note % 12 == 0 && metrics_.rowHeight >= 8) {
      const std::wstring label = L"C" + std::to_wstring(note / 12 - 2);
      painter.SelectFont(GetEditorViewServices().normalFont);
      painter.SetColor(kBlack);
      painter.DrawText({keyColumnX_, y + 1, w - w / 40 - 2, metrics_.rowHeight}, column,
                       kTextAlignRight | kTextCenterVertically, label.c_str(), label.size());
    }
  }
  DrawEdgeShade(painter, kShadeLeft, column, column);
}

// Draws only separators and text, with no ground of its own: Paint has already filled the
// background from keyColumnX_ rightwards. It reads the track's note map without taking a lock,
// relying on the one Paint holds.
void NotesRegion::PaintDrumNames(Painter& painter, const Rect& clip) {
  if (rows_.count <= 0 || keyColumnWidth_ < 1) return;
  Rect column{keyColumnX_, 0, keyColumnWidth_, std::min(RectRef().height, ContentHeight() - verticalScroll_)};
  if (!IntersectRect(column, clip)) return;
  const ColorValue separator = DarkenColor(ShadeOf(ColorSetup::kPanelShades, 0), 64);
  const Track* track = OuterTrack();
  const NoteMap* map = track != nullptr ? track->GetNoteMap() : nullptr;
  const int pitch = metrics_.Pitch();
  painter.SelectFont(GetEditorViewServices().normalFont);
  painter.SetColor(Palette(ThemePalette::kText));
  for (int row = std::max(0, RowAtY(metrics_, verticalScroll_, column.y)); row < rows_.count; ++row) {
    const int y = row * pitch - verticalScroll_;
    if (y >= column.Bottom()) break;
    const int note = rows_.rowToNote[row];
    painter.FillSolidRect({column.x, y, column.width, 1}, separator, column);
    const NoteMapEntry* entry = map != nullptr ? map->Entry(note) : nullptr;
    std::wstring name = entry != nullptr ? entry->name : std::wstring();
    // A note without a map, an entry or a name of its own falls back to the built-in name.
    if (name.empty()) name = std::wstring(BuiltInNoteName(note));
    painter.DrawText({column.x + 4, y + 1, column.width - 8, metrics_.rowHeight}, column,
                     kTextCenterVertically, name.c_str(), name.size());
  }
}

// Paints from back to front: texture, range background, key column, loop range, notes, segment
// range and cursors, then the shadow and side column. The shared lock covers the steps that read
// the project and ends before the last two.
void NotesRegion::Paint(Painter& painter, const Rect& clip) {
  PaintTexture(painter, {0, 0, keyColumnX_, RectRef().height}, clip);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Rect right{keyColumnX_, 0, RectRef().width - keyColumnX_, RectRef().height};
    if (IntersectRect(right, clip)) FillRangeBackground(painter, token, false, kTimelineSet, right);
    if (drumMode_)
      PaintDrumNames(painter, clip);
    else
      PaintPianoKeyboard(painter, clip);
    Rect area = TimeArea();
    if (IntersectRect(area, clip)) {
      DrawLoopRange(painter, area);
      PaintNotes(painter, token, area);
      DrawSegmentRange(painter, area);
      DrawCursors(painter, area);
    }
  }
  // The shadow leaves out the top or bottom side where a recess adjoins the pane there.
  const std::int32_t sides = kShadeLeft | kShadeRight | (IsRecessAbove() ? 0 : kShadeTop) |
                             (IsRecessBelow() ? 0 : kShadeBottom);
  DrawSoftShadow(painter, sides, TimeArea(), clip);
  PaintSideColumn(painter, clip);
}
