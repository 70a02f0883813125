/*
 * Keeps the Notes pane's rows, zoom, vertical scroll and note rectangles consistent with the
 * edited track. Changes to the zoom or the edited object set a little state and post
 * rebuildCallback; Rebuild then derives the rows, metrics, key column and scroll from it in one
 * pass. Scrolling skips the rebuild and only moves what depends on the position. The anchor pair,
 * a content height and a centre within it, carries the viewed place across changes of row height.
 */
#include "regions/notes/notes_region.h"

#include <algorithm>

#include "editor/profiles/notes_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/scrolling/scroll_bar.h"
#include "gui/scrolling/scroll_bar_base.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"

NotesRegion::NotesRegion(NotesRegionType& descriptor)
    : TimelineRegion(descriptor),
      auditionMode_(descriptor.lastAuditionMode),
      ghostMode_(descriptor.lastGhostMode),
      wideMode_(descriptor.lastWideMode),
      enableMode_(descriptor.lastEnableMode),
      appliedEnableMode_(descriptor.lastEnableMode),
      zoomLevelCount_(NotesRegionType::kPianoZoomLevels),
      zoomLevel_(std::min<int>(descriptor.lastPianoZoomLevel, NotesRegionType::kPianoZoomLevels - 1)) {
  id = kElementId;
  headerButtons_->SetParent(this);
  gridPanel_->SetParent(headerButtons_.get());
  headerButtons_->ShowModes(auditionMode_, wideMode_, ghostMode_, enableMode_);
  ApplyMetrics();
  CreateVerticalScrollBar();
  CreateZoomSlider();
  // This comes after CreateZoomSlider because it does nothing while there is no slider.
  UpdateZoomSlider();
}

NotesRegion::~NotesRegion() {
  for (SignalCallback* listener : {&noteMapListener_, &noteNamesListener_, &hoverListener_, &ghostListener_})
    listener->Close();
  keyRows_.clear();
}

NotesRegionType& NotesRegion::Settings() const noexcept { return *static_cast<NotesRegionType*>(Descriptor()); }

Sequence* NotesRegion::EditedObject(LockToken& token) const {
  const EditorView* view = View();
  return view != nullptr ? view->GetEditedObject(token) : nullptr;
}

Track* NotesRegion::OuterTrack() const noexcept {
  const EditorView* view = View();
  return view != nullptr ? view->GetOuterEventTrack() : nullptr;
}

int NotesRegion::HeaderWidth() const noexcept {
  const EditorView* view = View();
  return view != nullptr ? view->LeftPaneWidth() : 0;
}

int NotesRegion::ButtonSize() const noexcept {
  const auto& size = GetTimelineServices().buttonSize;
  return size ? size() : kDefaultButtonSize;
}

int NotesRegion::TimelineEnd() const noexcept {
  const EditorView* view = View();
  return view != nullptr ? view->FirstColumn() + view->TimeAreaWidth() : RectRef().width;
}

void NotesRegion::ApplyMetrics() {
  metrics_ = drumMode_ ? DrumRowMetrics(zoomLevel_, kDefaultMediumFontHeight, wideMode_)
                       : PianoRowMetrics(zoomLevel_, wideMode_);
}

void NotesRegion::UpdateZoomSlider() {
  ScrollBar* slider = ZoomSlider();
  if (slider == nullptr) return;
  // The slider runs opposite to the level: with 10 levels, level 2 stands at position 7.
  // OnZoomSliderMoved reverses this with the same formula.
  slider->SetRange(0, zoomLevelCount_, 1, zoomLevelCount_ - 1 - zoomLevel_);
}

void NotesRegion::UpdateScrollBar() {
  ScrollBarBase* bar = VerticalScrollBar();
  if (bar == nullptr) return;
  bar->SetRange(0, ContentHeight(), RectRef().height, verticalScroll_);
  bar->lineStep = std::max(1, metrics_.Pitch());
}

void NotesRegion::RememberAnchor() {
  anchorContentHeight_ = ContentHeight();
  // The centre is that of the visible content, so content shorter than the view counts by its own
  // height. A scroll of 300 in a view of 200 gives 400.
  anchorCentre_ = verticalScroll_ + std::min(RectRef().height, ContentHeight()) / 2;
}

void NotesRegion::InvalidateRows() { Invalidate({0, 0, TimelineEnd(), RectRef().height}); }

// ---------------------------------------------------------------------------
// Rows and zoom.

void NotesRegion::SetZoomLevel(int level) {
  // This updates the level, the metrics and the slider but not the rows or the scroll, so callers
  // must post a rebuild afterwards. The level is also remembered separately for drum and piano
  // mode.
  zoomLevel_ = std::clamp(level, 0, zoomLevelCount_ - 1);
  NotesRegionType& settings = Settings();
  (drumMode_ ? settings.lastDrumZoomLevel : settings.lastPianoZoomLevel) = static_cast<std::uint8_t>(zoomLevel_);
  ApplyMetrics();
  UpdateZoomSlider();
}

void NotesRegion::Rebuild() {
  // A rebuild still queued would only repeat this one.
  rebuildCallback.CancelPending();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Track* track = OuterTrack();
  const NoteMap* map = track != nullptr ? track->GetNoteMap() : nullptr;
  // While the pane is hidden the mismatch stays, and a later Rebuild makes the connection.
  if (ghostMode_ != ghostConnected_ && IsShown()) ConnectGhostListener(token);
  const NoteSet enabled = map != nullptr ? map->EnabledNotes() : NoteSet::All();
  // Tracks whether the row table is out of date; a pure zoom change leaves it false and keeps the
  // rows.
  bool changed = !rowsBuilt_ || enabled != enabledNotes_;
  enabledNotes_ = enabled;
  if (enableMode_ != appliedEnableMode_) {
    appliedEnableMode_ = enableMode_;
    changed = true;
  }
  const bool drum = track != nullptr && track->Properties().drumMapMode;
  if (drum != drumMode_) {
    drumMode_ = drum;
    changed = true;
    const NotesRegionType& settings = Settings();
    zoomLevelCount_ = drum ? NotesRegionType::kDrumZoomLevels : NotesRegionType::kPianoZoomLevels;
    // The two modes have different level counts, so the stored level is limited to the new count
    // before the slider is updated.
    zoomLevel_ = std::min<int>(drum ? settings.lastDrumZoomLevel : settings.lastPianoZoomLevel, zoomLevelCount_ - 1);
    UpdateZoomSlider();
  }
  // Needs the final drumMode_ and zoomLevel_, and must come before the column width and content
  // height, which depend on the pitch.
  ApplyMetrics();

  // The button column comes first; the keys take the rest of the header.
  const int header = HeaderWidth();
  const int buttons = std::min(header, HeaderPanelX() + GridButtonPanel::WidthFor(ButtonSize()));
  if (drumMode_) {
    if (changed) rows_ = DrumRows(enabled, enableMode_ || map == nullptr);
    keyColumnX_ = buttons;
    keyColumnWidth_ = std::max(0, header - buttons - 5);
  } else {
    if (track == nullptr || enableMode_) {
      // The count alone identifies a full table: the row builders all add notes from 127 down, so
      // 128 rows have the same order whichever of them made the table.
      if (rows_.count != kNoteCount) rows_ = FullPianoRows();
    } else if (changed) {
      rows_ = CompactPianoRows(enabled);
    }
    keyColumnWidth_ = PianoKeyColumnWidth(header - buttons, metrics_.Pitch());
    // Piano keys end at the header's right edge, so spare room lies between them and the buttons.
    keyColumnX_ = header - keyColumnWidth_;
  }
  rowsBuilt_ = true;
  BuildKeyRows();

  const int content = ContentHeight();
  const int height = RectRef().height;
  // The anchor is rescaled to the new content height: a centre of 400 in 1000 pixels becomes 800
  // in 2000, and a view of 200 scrolls to 700.
  verticalScroll_ = height < content ? AnchoredScroll(content, anchorContentHeight_, anchorCentre_, height) : 0;
  if (scrollToNotesPending_) {
    // The request is used once and replaces the anchored scroll. It waits until here because
    // finding the notes needs the new rows and metrics.
    scrollToNotesPending_ = false;
    ScrollToNotes(false);
  }
  // Placed only now, when the scroll position is final.
  PlaceKeyColumn();
  PlaceHeaderButtons();
  UpdateScrollBar();
  hoverListener_.Post();
  InvalidateRows();
}

void NotesRegion::ZoomInVertical() {
  if (zoomLevel_ >= zoomLevelCount_ - 1) return;
  SetZoomLevel(zoomLevel_ + 1);
  rebuildCallback.Post();
}

void NotesRegion::ZoomOutVertical() {
  if (zoomLevel_ <= 0) return;
  SetZoomLevel(zoomLevel_ - 1);
  rebuildCallback.Post();
}

void NotesRegion::ResetVerticalZoom() {
  const int level = drumMode_ ? kDefaultDrumZoomLevel : kDefaultPianoZoomLevel;
  if (level == zoomLevel_) return;
  SetZoomLevel(level);
  rebuildCallback.Post();
}

void NotesRegion::OnZoomSliderMoved() {
  const ScrollBar* slider = ZoomSlider();
  if (slider == nullptr) return;
  const int level = zoomLevelCount_ - static_cast<int>(slider->Position()) - 1;
  if (level == zoomLevel_) return;
  SetZoomLevel(level);
  rebuildCallback.Post();
}

// ---------------------------------------------------------------------------
// Scrolling.

bool NotesRegion::SetVerticalScroll(int position) {
  // Clamping before the comparison makes a scroll past either end return false without a repaint.
  position = ClampScroll(position, ContentHeight(), RectRef().height);
  if (position == verticalScroll_) return false;
  verticalScroll_ = position;
  // Without this a later zoom would jump back to the centre of an earlier position.
  RememberAnchor();
  PlaceKeyColumn();
  UpdateScrollBar();
  hoverListener_.Post();
  InvalidateRows();
  return true;
}

void NotesRegion::OnVerticalScroll() {
  const ScrollBarBase* bar = VerticalScrollBar();
  if (bar == nullptr) return;
  const int position = static_cast<int>(bar->Position());
  // Ends the round trip when the bar reports a position the pane already has. Past this point the
  // bar is the source, so it is not updated again.
  if (position == verticalScroll_) return;
  verticalScroll_ = ClampScroll(position, ContentHeight(), RectRef().height);
  RememberAnchor();
  PlaceKeyColumn();
  hoverListener_.Post();
  InvalidateRows();
}

bool NotesRegion::ScrollVerticalByNotches(float notches) {
  // A notch is an eighth of the view and at least one pixel; positive notches move toward the top.
  // In a view of 400 pixels, half a notch moves 25.
  return SetVerticalScroll(verticalScroll_ - static_cast<int>(std::max(1, RectRef().height / 8) * notches));
}

bool NotesRegion::SetVerticalPosition(int value, std::uint32_t /*durationMs*/) { return SetVerticalScroll(value); }

bool NotesRegion::ScrollVerticalByPixels(int pixels) { return SetVerticalScroll(verticalScroll_ + pixels); }

int NotesRegion::ScrollToShowNote(int note) const noexcept {
  // A note out of range or without a lane gives row -1, for which ScrollToShowRow returns the
  // current scroll.
  const int row = note >= 0 && note < kNoteCount ? rows_.noteToRow[note] : -1;
  return ScrollToShowRow(metrics_, row, verticalScroll_, ContentHeight(), RectRef().height);
}

void NotesRegion::ScrollToNotes(bool animate) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* object = EditedObject(token);
  const EditorView* view = View();
  if (object == nullptr || view == nullptr) return;
  // With a selection only selected notes count, even those outside the visible time; otherwise
  // only notes overlapping it do.
  const bool selectedOnly = object->GetSelectedEventCount() > 0;
  const std::int64_t start = view->GetObjectVisibleStart();
  const std::int64_t end = view->GetObjectVisibleEnd();
  int top = -1;
  int bottom = -1;
  for (const Event* event = object->FirstEvent(); event != nullptr; event = object->NextEvent(event)) {
    if (!event->IsNote()) continue;
    if (selectedOnly ? !event->IsSelected() : (event->position >= end || event->End() <= start)) continue;
    const int row = rows_.noteToRow[static_cast<const NoteEvent*>(event)->note & 0x7F];
    if (row < 0) continue;
    const int rowTop = metrics_.RowTop(row);
    // RowTop is at least 1, so -1 can stand for no note found yet.
    top = top < 0 ? rowTop : std::min(top, rowTop);
    bottom = std::max(bottom, rowTop + metrics_.rowHeight);
  }
  if (top < 0) return;
  const int height = RectRef().height;
  // Notes that fit are centred: top 301 and bottom 341 in a view of 200 give 221. A taller group
  // is shown from its highest note.
  const int target = bottom - top < height ? std::max(0, (top + bottom) / 2 - height / 2) : top;
  if (target == verticalScroll_) return;
  if (animate) {
    AnimateScrollTo(view->GetVisibleStart(), verticalScroll_, target);
    return;
  }
  verticalScroll_ = target;
  anchorContentHeight_ = ContentHeight();
  // The anchor is the middle of the notes, not of the view, so the next zoom closes in on them.
  anchorCentre_ = (top + bottom) / 2;
}

// ---------------------------------------------------------------------------
// Geometry.

bool NotesRegion::GetNoteRect(LockToken& token, const NoteEvent& note, Rect& rect) const {
  return GetMovedNoteRect(token, note, 0, 0, rect);
}

bool NotesRegion::GetMovedNoteRect(LockToken& token, const NoteEvent& note, std::int64_t timeOffset, int rowOffset,
                                   Rect& rect) const {
  const EditorView* view = View();
  const int natural = rows_.noteToRow[note.note & 0x7F];
  const int row = natural + rowOffset;
  // The natural row is tested as well, since a note without a lane has row -1 and an offset of 1
  // would turn that into a valid row 0.
  if (view == nullptr || natural < 0 || row < 0 || row >= rows_.count) return false;
  const std::int64_t start = note.position + timeOffset;
  rect.x = view->ObjectTimeToX(token, start);
  // Both ends are converted from time and the end pixel is included, so a note of zero length is
  // still 1 pixel wide.
  rect.width = view->ObjectTimeToX(token, start + note.length) - rect.x + 1;
  rect.y = metrics_.noteInset + row * metrics_.Pitch() - verticalScroll_ + 1;
  rect.height = metrics_.noteHeight;
  if (drumMode_) {
    const int shrink = DrumVelocityShrink(metrics_.noteHeight, note.velocity);
    // Taking the same amount from the top and the bottom keeps the note centred in its lane.
    rect.y += shrink;
    rect.height -= 2 * shrink;
  }
  return true;
}

int NotesRegion::NoteAtY(int y) const noexcept { return NoteAtRowY(rows_, metrics_, verticalScroll_, y); }

// ---------------------------------------------------------------------------
// Signals.

void NotesRegion::OnObjectChanged(LockToken& /*token*/, DatabaseObject* /*object*/) {
  // Both cached pointers refer to the earlier object's contents, so they are cleared at once and
  // not left for the queued rebuild.
  walkStartObject_ = nullptr;
  hoverNote_ = nullptr;
  scrollToNotesPending_ = true;
  rebuildCallback.Post();
}

