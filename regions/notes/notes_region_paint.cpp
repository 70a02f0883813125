// The Notes pane's painting: the header, the lanes shaded by key, note
// map, scale and hover row, the ghost notes of the other sequences of the
// outer arrangement, the notes, the preview of a move, and the base's
// ranges and cursors.
#include <algorithm>

#include "editor/profiles/notes_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/notes/ghost_notes.h"
#include "regions/notes/note_colors.h"
#include "regions/notes/notes_mouse_edit.h"
#include "regions/notes/notes_region.h"

namespace {

// How much darker the lanes of black keys, of notes outside the scale and
// of disabled notes are, and how much lighter the hover note is.
constexpr int kShadedLaneLightness = -10;
constexpr int kDisabledLaneLightness = -20;
// Positive where the lane values are negative: AdjustColorLightness takes a signed step.
constexpr int kHighlightLightness = 30;
constexpr int kHoverRowBlend = 64;
constexpr std::uint8_t kPreviewAlpha = 128;
constexpr ColorValue kPreviewShade = 0x000000;
constexpr ColorValue kPreviewFill = 0xFFFFFF;

// Without focus the selection takes the second selection colour, as the key highlight does.
ColorValue SelectionColor(bool focused) {
  return ResolveThemeColor(ThemeColorRef(focused ? ThemePalette::kSelection : ThemePalette::kSecondSelection));
}

}  // namespace

// Lays the requested shade first and the lanes over it, both limited to the pane. An empty
// intersection paints nothing.
void NotesRegion::FillThemeRect(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& rect) {
  Rect clip = rect;
  if (!IntersectRect(clip, {0, 0, RectRef().width, RectRef().height})) return;
  painter.FillSolidRect(clip, ShadeOf(colorSet, shade), clip);
  PaintLanes(painter, token, clip, clip);
}

// Works downward from the first row that touches the area: each row gets its lane colour and its
// upper line. One closing line follows, then the scale's shading if it applies.
void NotesRegion::PaintLanes(Painter& painter, LockToken& token, const Rect& area, const Rect& clip) {
  if (rows_.count <= 0) return;
  const ColorSetup& colors = TimelineColors();
  const NotesRegionType& settings = Settings();
  const Track* track = OuterTrack();
  const NoteMap* map = track != nullptr ? track->GetNoteMap() : nullptr;
  // The scale comes from the outer arrangement, so without one the lanes fall back to plain
  // black-key shading.
  const bool scaleShading = !drumMode_ && settings.highlightScale && OuterArrangement(token) != nullptr;
  const bool octaveLines = !drumMode_ && settings.highlightOctaveLines;
  const EditorView* view = View();
  const int timeStart = view != nullptr ? view->FirstColumn() : HeaderWidth();
  // With the pointer outside the time area, for instance over the keys, the row is lit even if
  // lighting it under the mouse is turned off.
  const bool pointerOutside = lastPointer_.x < timeStart || lastPointer_.x >= TimelineEnd();
  const bool hoverLit = settings.highlightLineMouseOver || pointerOutside;
  const ColorValue plain = ShadeOf(kTimelineSet, 0);
  const int pitch = metrics_.Pitch();
  const int first = std::max(0, RowAtY(metrics_, verticalScroll_, area.y));
  bool aboveDisabled = true;
  for (int row = first; row < rows_.count; ++row) {
    const int lineY = row * pitch - verticalScroll_;
    if (lineY >= area.Bottom()) break;
    const int note = rows_.rowToNote[row];
    ColorValue fill = plain;
    const bool disabled = map != nullptr && !map->IsEnabled(note);
    // A disabled note takes precedence over black-key shading. With scale shading on, black keys
    // are left to PaintScaleShading.
    if (disabled)
      fill = AdjustColorLightness(plain, kDisabledLaneLightness);
    else if (!drumMode_ && !scaleShading && settings.highlightBlackKeys && IsBlackKey(note))
      fill = AdjustColorLightness(plain, kShadedLaneLightness);
    // Blended over the lane's own colour, so a disabled or black-key lane still differs when it is
    // lit.
    if (row == hoverRow_ && hoverLit) fill = BlendColors(fill, SelectionColor(true), kHoverRowBlend);
    // A plain lane is not filled, so the shade that FillThemeRect laid, which may differ from
    // plain, stays visible there.
    if (fill != plain) painter.FillSolidRect({area.x, lineY + 1, area.width, metrics_.rowHeight}, fill, clip);
    // Runs of disabled rows form one band without separators: the line
    // takes the band's colour (the hover row's lane is lit, its line not).
    const bool inBand = disabled && aboveDisabled;
    const ColorValue line = inBand ? AdjustColorLightness(plain, kDisabledLaneLightness)
                                   : LaneLineColor(colors, plain, note, octaveLines);
    painter.FillSolidRect({area.x, lineY, area.width, 1}, line, clip);
    // Carried to the next row, whose line loses its separator only if both rows are disabled.
    aboveDisabled = disabled;
  }
  const int closeY = ContentHeight() - 1 - verticalScroll_;
  // Note 11 is a B, so this line looks like the one between a C and the B below it, where the rows
  // end.
  painter.FillSolidRect({area.x, closeY, area.width, 1}, LaneLineColor(colors, plain, 11, octaveLines), clip);
  if (scaleShading) PaintScaleShading(painter, token, area);
}

// Shades lanes section by section, each reaching from one tempo event to the next, because the
// scale is stored in the tempo events.
void NotesRegion::PaintScaleShading(Painter& painter, LockToken& token, const Rect& area) {
  const Arrangement* arrangement = OuterArrangement(token);
  const EditorView* view = View();
  if (arrangement == nullptr || view == nullptr) return;
  const NotesRegionType& settings = Settings();
  const Track* track = OuterTrack();
  const NoteMap* map = track != nullptr ? track->GetNoteMap() : nullptr;
  const ColorValue shaded = AdjustColorLightness(ShadeOf(kTimelineSet, 0), kShadedLaneLightness);
  const std::int64_t start = view->ColumnTime(area.x);
  const std::int64_t end = view->ColumnTime(area.Right());
  // From the last tempo event at or before the area's start.
  const Event* from = nullptr;
  for (const Event* event = arrangement->FirstEvent(); event != nullptr && event->position <= start;
       event = arrangement->NextEvent(event))
    if (event->IsTempo()) from = event;
  // With no tempo event that early, the walk starts at the first event, and the part before the
  // first tempo event stays unshaded.
  if (from == nullptr) from = arrangement->FirstEvent();
  const int pitch = metrics_.Pitch();
  const int firstRow = std::max(0, RowAtY(metrics_, verticalScroll_, area.y));
  for (const Event* event = from; event != nullptr && event->position < end; event = arrangement->NextEvent(event)) {
    if (!event->IsTempo()) continue;
    const Event* next = arrangement->NextEvent(event);
    while (next != nullptr && !next->IsTempo()) next = arrangement->NextEvent(next);
    // Example: an area from 100 to 500 with tempo events at x 50 and 300 gives the sections 100 to
    // 300 and 300 to 500. A section without width is skipped.
    const int left = std::max(area.x, view->TimeToXClamped(event->position));
    const int right = std::min(area.Right(), next != nullptr ? view->TimeToXClamped(next->position) : area.Right());
    if (right <= left) continue;
    const int mask = static_cast<const TempoEvent&>(*event).scaleNotes;
    for (int row = firstRow; row < rows_.count; ++row) {
      const int lineY = row * pitch - verticalScroll_;
      if (lineY >= area.Bottom()) break;
      const int note = rows_.rowToNote[row];
      // Disabled rows keep the darker colour PaintLanes gave them.
      if (map != nullptr && !map->IsEnabled(note)) continue;
      // This fill is opaque, so painting the hover row would wipe out its light.
      if (row == hoverRow_ || !ScaleShadesLane(mask, note, settings.highlightBlackKeys)) continue;
      painter.FillSolidRect({left, lineY + 1, right - left, metrics_.rowHeight}, shaded, area);
    }
  }
}

// Walks the outer arrangement's events and, inside each one the rules let through, its source's
// notes, converting their times to the arrangement's. PaintNotes runs later, so the ghosts stay
// beneath the real notes.
void NotesRegion::PaintGhostNotes(Painter& painter, LockToken& token, const Rect& area) {
  const NotesRegionType& settings = Settings();
  const Arrangement* arrangement = OuterArrangement(token);
  const EditorView* view = View();
  if (!ghostMode_ || settings.ghostEventOpacity == 0 || arrangement == nullptr || view == nullptr) return;
  // The opacity is a percentage: 50 becomes an alpha of 127.
  const std::uint8_t alpha = static_cast<std::uint8_t>(settings.ghostEventOpacity * 255 / 100);
  const std::int64_t spanStart = view->ColumnTime(area.x);
  const std::int64_t spanEnd = view->ColumnTime(area.Right());
  const GhostNoteRules rules = GhostRules(token);
  for (const Event* event = arrangement->FirstEvent(); event != nullptr && event->position < spanEnd;
       event = arrangement->NextEvent(event)) {
    // Shows has to come before the casts below, which use the event's source and track without a
    // null check.
    if (event->End() <= spanStart || !rules.Shows(*event)) continue;
    const auto& play = static_cast<const SourceEvent&>(*event);
    const auto* source = static_cast<const Sequence*>(play.Source());
    const auto* track = static_cast<const Track*>(play.track);
    const ColorValue color = settings.colorizeNotes ? ResolveThemeColor(track->Derived().displayColour) : 0;
    // A stretch of zero or less counts as 1, which also keeps the division below valid.
    const double stretch = play.stretch > 0 ? play.stretch : 1.0;
    const auto toArrangement = [&](std::int64_t time) {
      // Example: an event at 1000 with source offset 200 and stretch 2 puts source time 300 at
      // 1000 + 100 * 2 = 1200.
      return play.position + static_cast<std::int64_t>(static_cast<double>(time - play.sourceOffset) * stretch);
    };
    // The reverse conversion, so the inner loop can stop early: in the same example an end at 1600
    // becomes 200 + 600 / 2 = 500.
    const std::int64_t sourceEnd =
        play.sourceOffset + static_cast<std::int64_t>(static_cast<double>(std::min(spanEnd, play.End()) - play.position) / stretch);
    for (const Event* e = source->FirstEvent(); e != nullptr && e->position < sourceEnd; e = source->NextEvent(e)) {
      // A note that starts before the source offset is left out even if it lasts beyond it.
      if (!e->IsNote() || e->position < play.sourceOffset) continue;
      const auto& note = static_cast<const NoteEvent&>(*e);
      if (settings.hideMutedGhostNotes && note.IsMuted()) continue;
      const std::int64_t start = toArrangement(note.position);
      // A note that outlasts the event is cut at the event's end.
      const std::int64_t end = std::min(toArrangement(note.End()), play.End());
      if (end <= spanStart) continue;
      const int row = rows_.noteToRow[note.note & 0x7F];
      // A negative row means that this note number has no row at present.
      if (row < 0) continue;
      Rect rect{view->TimeToX(start), metrics_.noteInset + row * metrics_.Pitch() - verticalScroll_ + 1, 0,
                metrics_.noteHeight};
      rect.width = view->TimeToX(end) - rect.x + 1;
      if (drumMode_) {
        // Quantity taken off both the top and the bottom, so the drum note stays centred in its
        // row while its height shows the velocity.
        const int shrink = DrumVelocityShrink(metrics_.noteHeight, note.velocity);
        rect.y += shrink;
        rect.height -= 2 * shrink;
      }
      painter.FillRectClipped(rect, color, alpha, area);
      ++ghostNotesPainted_;
    }
  }
}

// Draws an edge column on either side, the body between them and four softened corners.
void NotesRegion::DrawNote(Painter& painter, LockToken& token, const NoteEvent& note, bool highlighted,
                           const Rect& area) {
  Rect rect;
  if (!GetNoteRect(token, note, rect)) return;
  const NotesRegionType& settings = Settings();
  const Track* track = OuterTrack();
  ColorValue fill;
  if (note.IsSelected()) {
    const ColorValue selection = SelectionColor(IsFocused());
    // With colouring on, the selection colour goes through the same velocity shading as an
    // ordinary note; otherwise it is used flat.
    fill = settings.colorizeNotes ? NoteFillColor(TimelineColors(), note.velocity, true, selection) : selection;
  } else {
    const bool blend = settings.colorizeNotes && track != nullptr;
    fill = NoteFillColor(TimelineColors(), note.velocity, blend, blend ? track->Derived().displayColour : 0);
  }
  // Lightened before the edge colour is derived, so the edge matches the highlighted body.
  if (highlighted) fill = AdjustColorLightness(fill, kHighlightLightness);
  const ColorValue edge = NoteEdgeColor(fill, rect.width);
  ++notesPainted_;
  // Two edge columns and a body need at least 3 pixels, so a narrower note is all edge.
  if (rect.width < 3) {
    painter.FillSolidRect(rect, edge, area);
    return;
  }
  painter.FillSolidRect({rect.x, rect.y, 1, rect.height}, edge, area);
  painter.FillSolidRect({rect.Right() - 1, rect.y, 1, rect.height}, edge, area);
  const Rect inside{rect.x + 1, rect.y, rect.width - 2, rect.height};
  // A muted note is only a frame, and whatever lies beneath shows through it.
  if (note.IsMuted()) {
    painter.FillSolidRect({inside.x, inside.y, inside.width, 1}, fill, area);
    painter.FillSolidRect({inside.x, inside.Bottom() - 1, inside.width, 1}, fill, area);
    painter.FillSolidRect({inside.x, inside.y, 1, inside.height}, fill, area);
    painter.FillSolidRect({inside.Right() - 1, inside.y, 1, inside.height}, fill, area);
  } else {
    painter.FillSolidRect(inside, fill, area);
  }
  // Halfway between body and edge, which makes the corners look rounded.
  const ColorValue corner = BlendColors(fill, edge, 128);
  for (const Point p : {Point{inside.x, inside.y}, Point{inside.Right() - 1, inside.y}, Point{inside.x, inside.Bottom() - 1},
                        Point{inside.Right() - 1, inside.Bottom() - 1}})
    painter.FillSolidRect({p.x, p.y, 1, 1}, corner, area);
}

// Starts at the first note that reaches into the view, which may begin left of it, and stops at
// the first event past the visible end.
void NotesRegion::PaintNotes(Painter& painter, LockToken& token, const Rect& area) {
  const Sequence* object = EditedObject(token);
  const EditorView* view = View();
  if (object == nullptr || view == nullptr || rows_.count <= 0) return;
  const std::int64_t from = ViewReachStart(token);
  const std::int64_t end = view->GetObjectVisibleEnd();
  const Event* first = FirstNoteReachingView(token, *object);
  // During a drag no note is highlighted; the hover note is then drawn in its ordinary pass.
  const NoteEvent* hover = dragMode == 0 ? hoverNote_ : nullptr;
  // Events between the first and the last one can still end before the view or have no row, so
  // each is checked.
  const auto shown = [&](const Event& event) {
    return event.IsNote() && event.End() > from && rows_.noteToRow[static_cast<const NoteEvent&>(event).note & 0x7F] >= 0;
  };
  // The outlines first, then the unselected notes, the selected ones and
  // the hover note on top.
  for (const Event* event = first; event != nullptr && event->position < end; event = object->NextEvent(event)) {
    Rect rect;
    if (!shown(*event) || !GetNoteRect(token, static_cast<const NoteEvent&>(*event), rect)) continue;
    // Very short notes get an outline of at least the minimum width.
    rect.width = std::max(rect.width, metrics_.minNoteWidth);
    DrawOuterShade(painter, kShadeAllSides, rect, area);
  }
  // The hover note is left out of both passes and drawn once at the end, lightened and on top.
  for (const bool selected : {false, true})
    for (const Event* event = first; event != nullptr && event->position < end; event = object->NextEvent(event))
      if (shown(*event) && event->IsSelected() == selected && event != hover)
        DrawNote(painter, token, static_cast<const NoteEvent&>(*event), false, area);
  if (hover != nullptr && shown(*hover)) DrawNote(painter, token, *hover, true, area);
}

// Darkens the frame around the dragged group, then draws the selected notes at their shifted time
// and row.
void NotesRegion::PaintMovePreview(Painter& painter, LockToken& token, const Rect& area) {
  Rect frame;
  const Sequence* object = EditedObject(token);
  if (!IsDragging() || dragMode != notes_drag::kMoveNotes || object == nullptr || !DragRect(frame)) return;
  painter.FillRectClipped(frame, kPreviewShade, kPreviewAlpha, area);
  const int rowOffset = static_cast<int>(VerticalOffset());
  // Walks the whole sequence rather than the visible part, because a move can bring a note into
  // view from outside.
  for (const Event* e = object->FirstEvent(); e != nullptr; e = object->NextEvent(e)) {
    Rect box;
    if (!e->IsSelected() || !e->IsNote() ||
        !GetMovedNoteRect(token, static_cast<const NoteEvent&>(*e), TimeOffset(), rowOffset, box))
      continue;
    // The box's left column is the note's edge.
    if (box.width < 2) {
      // A box this narrow cannot give up its left column without vanishing.
      box.width = 1;
    } else {
      ++box.x;
      --box.width;
    }
    painter.FillRectClipped(box, kPreviewFill, kPreviewAlpha, area);
  }
}

// Paints from back to front: background and lanes, key column, loop range, ghosts, notes, move
// preview, segment range and cursors.
void NotesRegion::Paint(Painter& painter, const Rect& clip) {
  // Both counters start over with each paint, so they tell how many notes the last one drew.
  notesPainted_ = 0;
  ghostNotesPainted_ = 0;
  PaintTexture(painter, {0, 0, keyColumnX_, RectRef().height}, clip);
  {
    // One shared lock spans everything that reads the project, so lanes, ghosts and notes come
    // from the same state. The texture and the frame are painted outside it.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Rect right{keyColumnX_, 0, RectRef().width - keyColumnX_, RectRef().height};
    // Starts at the key column, so the background is already there when the keys or drum names are
    // painted on it.
    if (IntersectRect(right, clip)) FillRangeBackground(painter, token, false, kTimelineSet, right);
    if (drumMode_)
      PaintDrumNames(painter, clip);
    else
      PaintPianoKeyboard(painter, clip);
    Rect area = TimeArea();
    if (IntersectRect(area, clip)) {
      DrawLoopRange(painter, area);
      PaintGhostNotes(painter, token, area);
      PaintNotes(painter, token, area);
      PaintMovePreview(painter, token, area);
      DrawSegmentRange(painter, area);
      DrawCursors(painter, area);
    }
  }
  // Comes last, over whatever was painted up to the time area's border.
  PaintTimeAreaFrame(painter, clip);
}
