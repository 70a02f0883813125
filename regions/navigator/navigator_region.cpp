/*
 * Runs a strip that shows the whole edited object with a frame around the part now visible, and
 * turns mouse input into scrolling and zooming of the editor view. ComputeRangeColumns derives the
 * total length, the frame, the row height and the snapshot preview; hit tests and drags read these
 * stored values, so they must be current before input is handled. Mouse code goes from a pixel to
 * object time with TimeAtX, then to view time with ToViewTime. A press that starts a frame or edge
 * drag saves the view's range, and a right press during that drag restores it.
 */
#include "regions/navigator/navigator_region.h"

#include <algorithm>
#include <utility>

#include "core/saturating_math.h"
#include "editor/profiles/navigator_region_type.h"
#include "editor/profiles/tracks_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/right_press_window.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"
#include "regions/navigator/overview_columns.h"

namespace {

using Part = NavigatorHoverPart;

constexpr int kLoopTint = 64;
// The range zoom's column mark.
constexpr ColorValue kRangeMarkColor = 0x04000000;

// Resolved anew for each scene, so a changed theme reaches the next scene without any stored
// colour to refresh.
NavigatorOverviewColors OverviewColors() {
  NavigatorOverviewColors colors;
  colors.background = ResolveThemeColor(ShadeOf(ColorSetup::kTimelineShades, 1));
  colors.loop = BlendColors(colors.background, ResolveThemeColor(ShadeOf(ColorSetup::kTimelineShades, 3)), kLoopTint);
  colors.dim = ResolveThemeColor(ShadeOf(ColorSetup::kTimelineShades, -3));
  colors.text = ResolveThemeColor(TimelineColors().timelineText);
  return colors;
}

// Whether an edit changed what the overview draws: events inserted,
// removed, moved or resized, in bulk or of a kind it shows.
bool ChangesOverview(const Sequence& object) {
  const std::int32_t flags = object.GetChangeFlags();
  if ((flags & (change_flags::kInserted | change_flags::kRemoved | change_flags::kLengthChanged |
                change_flags::kFieldsChanged)) == 0)
    return false;
  // In a batch one change event can't speak for all the edits, so the overview counts as changed.
  if ((flags & change_flags::kBatchOpened) != 0) return true;
  const Event* event = object.GetChangeEvent();
  if (event == nullptr) return true;
  const EventKind kind = event->Kind();
  return kind == EventKind::Point || kind == EventKind::Note || event->IsSource();
}

// The navigator row of a shown track of the arrangement, or -1.
int RowOfTrack(const Arrangement& arrangement, const Track* track) {
  int row = 0;
  for (const Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t)) {
    // Tested before the match, so a hidden track gives -1 even when it is the one sought. A null
    // track also gives -1, which lets callers pass on a failed lookup.
    if (t->hidden) continue;
    if (t == track) return row;
    ++row;
  }
  return -1;
}

}  // namespace

NavigatorRegion::NavigatorRegion(NavigatorRegionType& descriptor, std::function<int()> rowHeight)
    : TimelineRegion(descriptor),
      rowHeight_(std::move(rowHeight)),
      snapshots_([this](int button, bool hovered) { OnSnapshotHover(button, hovered); },
                 &ProgramSkin().plusIcon[0], &ProgramSkin().plusIcon[1]) {
  id = kRegionId;
}

// The snapshot buttons' callback holds a plain pointer to this region, so listeners and buttons
// are shut down while the region is still whole.
NavigatorRegion::~NavigatorRegion() {
  unhoverListener.Close();
  snapshotTableListener.Close();
  soundListener.Close();
  snapshots_.RemoveAll();
}

// Spans the view's time columns over the region's full height. It is empty without a view, and its
// width is never negative, so callers only test for a width of 0.
Rect NavigatorRegion::OverviewRect() const {
  const EditorView* view = View();
  if (view == nullptr) return {};
  return {view->FirstColumn(), 0, std::max(0, view->TimeAreaWidth()), RectRef().height};
}

// Gives 0 while the navigator is switched off in the view. Otherwise the descriptor's limits
// apply, with the minimum winning over the maximum, and last the row height as a floor that may
// exceed even the maximum; 11 stands in when no row height function was given.
int NavigatorRegion::ClampHeight(const TimelineView& host, int height) const {
  const auto* view = dynamic_cast<const EditorView*>(&host);
  if (view != nullptr && !view->toggleNavigator) return 0;
  if (const RegionType* descriptor = Descriptor())
    height = std::max(std::min(height, descriptor->maxHeight), descriptor->minHeight);
  return std::max(height, rowHeight_ ? rowHeight_() : 11);
}

void NavigatorRegion::OnShown(bool shown) {
  hover_ = Part::kNone;
  // A hidden strip drops its connections here, and ConnectSignals makes new ones only while it is
  // shown.
  if (!shown) {
    soundListener.DisconnectFromAll();
    snapshotTableListener.DisconnectFromAll();
    unhoverListener.DisconnectFromAll();
    unhoverPending_ = false;
    snapshots_.SetHovered(-1);
  }
  TimelineRegion::OnShown(shown);
}

void NavigatorRegion::ConnectSignals(LockToken& token) {
  TimelineRegion::ConnectSignals(token);
  // The range kept for the second double click is dropped, as it may belong to an object that is
  // no longer edited.
  beforeFullStart_ = beforeFullEnd_ = 0;
  recall_ = {};
  // Cleared before the early return, so neither a hidden strip nor one whose object changed stays
  // tied to the old object's signals.
  soundListener.DisconnectFromAll();
  snapshotTableListener.DisconnectFromAll();
  EditorView* view = View();
  if (!IsShown() || view == nullptr) return;
  if (auto* arrangement = dynamic_cast<Arrangement*>(view->GetEditedObject(token))) {
    snapshotTableListener.ConnectTo(arrangement->SnapshotsChanged);
    // FollowTracks takes the frame's rows from the tracks region, so a new layout there concerns
    // this strip too.
    if (TracksRegion* tracks = FindTracksRegion()) rangeColumnsListener.ConnectTo(tracks->LayoutChanged);
  }
  if (Sound* sound = view->GetEditedSound(token)) {
    soundListener.ConnectTo(sound->DataChanged);
    soundListener.ConnectTo(sound->FormatChanged);
  }
}

// The overview's key holds the sound's data stamp and channel count: a
// repaint draws the images again.
void NavigatorRegion::SoundThunk(void* self) { static_cast<NavigatorRegion*>(self)->InvalidateAll(); }

// The order matters: total_ comes first because the frame, the preview and the scene are scaled by
// it, and rowPixels_ must be set before the preview, the track rows and the overview images use
// it.
void NavigatorRegion::ComputeRangeColumns(LockToken& token) {
  TimelineRegion::ComputeRangeColumns(token);
  const EditorView* view = View();
  const Sequence* object = view != nullptr ? view->GetEditedObject(token) : nullptr;
  const Rect overview = OverviewRect();
  if (object == nullptr) {
    // A total of 0 makes TimeAtX answer 0 and the mouse handlers refuse new drags and zooms.
    total_ = 0;
    frame_ = PlaceNavigatorFrame(overview.x, overview.width, overview.height, 0, 0, 0, kUnit);
    InvalidateAll();
    return;
  }
  // Takes in the visible end, so the frame still fits when the view reaches past the object: an
  // end of 1000 with 1500 visible gives 1500.
  total_ = std::max(object->GetEndPosition(), view->GetObjectVisibleEnd());
  frame_ = PlaceNavigatorFrame(overview.x, overview.width, overview.height, total_,
                               std::max<std::int64_t>(0, view->GetObjectVisibleStart()), view->GetObjectVisibleEnd(),
                               kUnit);
  preview_ = {};
  int rows = 0;
  const auto* arrangement = dynamic_cast<const Arrangement*>(object);
  if (arrangement != nullptr)
    for (const Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      rows += t->hidden ? 0 : 1;
  rowPixels_ = NavigatorRowPixels(overview.height, rows);
  if (arrangement != nullptr && total_ > 0) {
    PlacePreview(*arrangement, overview);
    if (rows > 0) FollowTracks(*arrangement);
  }
  UpdateOverview(token);
  InvalidateAll();
  if (arrangement != nullptr) {
    snapshotTableListener.CancelPending();
    UpdateSnapshotMatches(token);
  }
}

// Places the outline of what the hovered snapshot would show. Times the snapshot doesn't hold are
// taken from the current view. The view isn't tested here, so the caller must have one, as
// ComputeRangeColumns does once it has found an object.
void NavigatorRegion::PlacePreview(const Arrangement& arrangement, const Rect& overview) {
  const int hovered = snapshots_.Hovered();
  const ZoomSnapshots& table = arrangement.Snapshots();
  // Button n stands for table entry n + 1, so the hovered index is raised by one before it is
  // checked against the count.
  if (hovered < 0 || hovered + 1 >= table.count || overview.width <= 0) return;
  const ZoomSnapshot& snapshot = table.entries[static_cast<std::size_t>(hovered + 1)];
  const EditorView* view = View();
  const std::int64_t offset = std::max<std::int64_t>(
      0, (snapshot.word & kSnapshotTimelineOffset) != 0 ? snapshot.first : view->GetVisibleStart());
  const std::int64_t zoom = std::max<std::int64_t>(
      0, (snapshot.word & kSnapshotTimelineZoom) != 0 ? snapshot.second : view->GetVisibleLength());
  const int x = overview.x + OverviewColumn(offset, overview.width, total_);
  // Both ends are turned into columns and then subtracted. With the overview at x 100 and the ends
  // in columns 50 and 150, the preview starts at 150 and is 100 wide.
  const int width = OverviewColumn(AddSaturated(offset, zoom), overview.width, total_) - (x - overview.x);
  preview_ = {x, 0, std::max(0, width), overview.height};
  const TracksRegion* tracks = FindTracksRegion();
  // A snapshot without vertical values keeps the full-height preview set above.
  if (tracks == nullptr || (snapshot.word & (kSnapshotVerticalOffset | kSnapshotVerticalZoom)) == 0) return;
  const auto [first, last] = tracks->GetSnapshotTrackRange(hovered + 1);
  const int top = RowOfTrack(arrangement, first);
  const int bottom = RowOfTrack(arrangement, last);
  if (top < 0 || bottom < top) return;
  // The last row is included: rows 2 to 4 at 3 pixels each give y 6 and height 9.
  preview_.y = top * rowPixels_;
  preview_.height = (bottom + 1) * rowPixels_ - preview_.y;
}

// Narrows the frame to the tracks now visible, found by asking the tracks region what lies at its
// top and bottom pixel. If either lookup gives no listed track, the frame keeps the height it was
// placed with.
void NavigatorRegion::FollowTracks(const Arrangement& arrangement) {
  const TracksRegion* tracks = FindTracksRegion();
  if (tracks == nullptr || frame_.frame.width <= 0) return;
  const int top = RowOfTrack(arrangement, tracks->TrackAt(0));
  const int bottom = RowOfTrack(arrangement, tracks->TrackAt(std::max(0, tracks->RectRef().height - 1)));
  if (top < 0 || bottom < top) return;
  frame_.frame.y = top * rowPixels_;
  frame_.frame.height = (bottom + 1) * rowPixels_ - frame_.frame.y;
}

void NavigatorRegion::ScrollTracksTo(int y) {
  TracksRegion* tracks = FindTracksRegion();
  if (tracks == nullptr || tracks->Rows().empty() || rowPixels_ <= 0) return;
  const int last = static_cast<int>(tracks->Rows().size()) - 1;
  // Positions above the strip count as row 0 and those below the last row as the last, so a drag
  // beyond either end stops there.
  const int row = std::min(std::max(0, y - grabY_) / rowPixels_, last);
  const TracksRegionType* settings = tracks->Settings();
  const int space = settings != nullptr ? settings->trackSpace : 0;
  // Scrolls to just above the row, leaving the space between tracks in sight.
  tracks->SetScrollTop(tracks->Rows()[static_cast<std::size_t>(row)]->rect.y - space);
}

// Gathers what the overview is drawn from. Without a view or an object the scene has only its size
// and colours, and its object stays null.
NavigatorOverviewScene NavigatorRegion::SceneOf(LockToken& token) const {
  NavigatorOverviewScene scene;
  const EditorView* view = View();
  const Rect overview = OverviewRect();
  scene.size = {overview.width, overview.height};
  scene.colors = OverviewColors();
  if (view == nullptr) return scene;
  scene.object = view->GetEditedObject(token);
  if (scene.object == nullptr) return scene;
  scene.total = total_;
  scene.rowPixels = rowPixels_;
  scene.outerTrack = view->GetOuterEventTrack();
  const Sequence* top = RangeOwner(token);
  if (top != nullptr && top->IsLoopEnabled()) {
    // The loop is held in view time while the scene is in object time. The end is kept at least
    // one unit past the start, so the loop can't turn out empty after conversion.
    scene.loopStart = view->FromViewTime(token, top->GetLoopStart());
    scene.loopEnd = std::max(scene.loopStart + 1, view->FromViewTime(token, top->GetLoopEnd()));
  }
  return scene;
}

void NavigatorRegion::UpdateOverview(LockToken& token) {
  const NavigatorOverviewScene scene = SceneOf(token);
  if (overview_.NeedsBuild(token, scene)) overview_.Build(token, scene);
}

// An edit that the overview doesn't show ends here without a repaint. The shared project lock is
// held while the object and its change flags are read.
void NavigatorRegion::OnEventsChanged() {
  const EditorView* view = View();
  if (view == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* object = view->GetEditedObject(token);
  if (object == nullptr || !ChangesOverview(*object)) return;
  // The writer may be on another thread: the paint redraws the images.
  overview_.Invalidate();
  repaintListener.Post();
}

// Unlike OnEventsChanged this doesn't look at the kind of change, so each call discards the
// images.
void NavigatorRegion::OnOuterEventsChanged() {
  overview_.Invalidate();
  repaintListener.Post();
}

void NavigatorRegion::OnLoopChanged() {
  TimelineRegion::OnLoopChanged();
  InvalidateAll();
}

// Positions outside the overview count as its nearest edge, and the right edge gives total_
// itself. With the overview at x 100, 200 wide and a total of 1000, x 150 gives 50 * 1000 / 200 =
// 250.
std::int64_t NavigatorRegion::TimeAtX(int x) const noexcept {
  const Rect overview = OverviewRect();
  if (overview.width <= 0 || total_ <= 0) return 0;
  return static_cast<std::int64_t>(std::clamp(x - overview.x, 0, overview.width)) * total_ / overview.width;
}

// The handles are tested first, so they win where they overlap the frame. Points in the frame's
// columns but above or below its rows are a part of their own, which moves time without scrolling
// tracks.
NavigatorHoverPart NavigatorRegion::PartAt(Point point) const noexcept {
  const Rect overview = OverviewRect();
  if (!Inside(overview, point)) return Part::kNone;
  if (Inside(frame_.startHandle, point)) return Part::kStartHandle;
  if (Inside(frame_.endHandle, point)) return Part::kEndHandle;
  if (point.x < frame_.frame.x || point.x >= frame_.frame.Right()) return Part::kOverview;
  return point.y >= frame_.frame.y && point.y < frame_.frame.Bottom() ? Part::kFrame : Part::kFrameColumns;
}

void NavigatorRegion::SetHover(NavigatorHoverPart part) {
  if (part == hover_) return;
  hover_ = part;
  InvalidateAll();
}

void NavigatorRegion::OnMouseEnter(Point point) { SetHover(PartAt(point)); }

void NavigatorRegion::OnMouseLeave() {
  if (EditorView* view = View()) view->SetHoverTime(EditorView::kNoTime);
  SetHover(Part::kNone);
}

bool NavigatorRegion::UpdateCursor(Point point) {
  int index = kCursorArrow;
  // During a drag the part found at the press stays in force, so the cursor doesn't change as the
  // pointer passes over other parts.
  const NavigatorHoverPart part = dragMode != 0 ? hover_ : PartAt(point);
  if (dragMode == kHeaderResizeDrag || dragMode == kStartEdgeDrag || dragMode == kEndEdgeDrag ||
      (dragMode == 0 && (IsOnHeaderEdge(point) || part == Part::kStartHandle || part == Part::kEndHandle)))
    index = kCursorSizeLeftRight;
  else if (dragMode == kMoveFrameDrag || dragMode == kMoveFrameAndTracksDrag ||
           (dragMode == 0 && (part == Part::kFrame || part == Part::kFrameColumns)))
    index = kCursorOpenHand;
  cursor = &ProgramSkin().cursors[static_cast<std::size_t>(index)];
  return true;
}

// Moves the view to an object time without changing its length. The caller must have checked that
// there is a view.
void NavigatorRegion::ScrollViewTo(std::int64_t start) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const std::int64_t length = view->GetObjectVisibleLength();
  // Keeps the end within the time limit: with a limit of 1000 and a length of 300, a start of 900
  // becomes 700. A view longer than the limit starts at 0.
  const std::int64_t bounded = std::clamp<std::int64_t>(start, 0, std::max<std::int64_t>(0, view->TimeLimit() - length));
  const std::int64_t viewStart = view->ToViewTime(token, bounded);
  // The end is the start plus the view's own length, not a second conversion, so scrolling can't
  // alter the zoom.
  view->SetTimeRange(viewStart, viewStart + view->GetVisibleLength());
}

bool NavigatorRegion::OnLeftDown(WidgetEvent& event) {
  // A left press while a drag is running cancels it just as a right press does.
  if (dragMode != 0) return OnRightDown(event);
  EditorView* view = View();
  if (view == nullptr) return true;
  view->SetFocus();
  const Point point{event.x, event.y};
  if (IsOnHeaderEdge(point)) {
    BeginHeaderResize(point);
    return true;
  }
  hover_ = PartAt(point);
  if (hover_ == Part::kNone || total_ <= 0) return true;
  if ((event.flags & kEventDoubleClick) != 0) {
    ZoomByDoubleClick(hover_);
    return true;
  }
  if ((event.flags & (kEventShift | kEventAlt)) != 0) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    BeginRangeZoom(token, point);
    return true;
  }
  // Saved before the switch, because a press outside the frame scrolls at once and cancelling must
  // return to the range before that jump.
  savedStart_ = view->GetVisibleStart();
  savedEnd_ = view->GetVisibleEnd();
  const std::int64_t pointer = TimeAtX(point.x);
  switch (hover_) {
    case Part::kOverview:
      ScrollViewTo(pointer - view->GetObjectVisibleLength() / 2);
      dragMode = kMoveFrameDrag;
      // Measured after the scroll, which may have been limited. A press at time 100 with 300
      // visible asks for -50 but gets 0, so the offset is 100 and the next move doesn't jump.
      grabOffset_ = pointer - view->GetObjectVisibleStart();
      break;
    case Part::kFrameColumns:
    case Part::kFrame:
      dragMode = kMoveFrameDrag;
      grabOffset_ = pointer - view->GetObjectVisibleStart();
      if (hover_ == Part::kFrame) {
        if (const TracksRegion* tracks = FindTracksRegion()) {
          dragMode = kMoveFrameAndTracksDrag;
          savedScrollTop_ = tracks->ScrollTop();
          // The half row makes ScrollTracksTo round to the nearest row. With the frame at y 12,
          // rows of 4 and a press at 20 this is 6, so pointer rows 18 to 21 keep row 3 and 22
          // moves to row 4.
          grabY_ = point.y - frame_.frame.y - rowPixels_ / 2;
        }
      }
      break;
    case Part::kStartHandle:
      dragMode = kStartEdgeDrag;
      grabOffset_ = pointer - view->GetObjectVisibleStart();
      break;
    case Part::kEndHandle:
      dragMode = kEndEdgeDrag;
      grabOffset_ = pointer - view->GetObjectVisibleEnd();
      break;
    default:
      return true;
  }
  SetDragging(true);
  BeginMouseDrag(point);
  return true;
}

void NavigatorRegion::BeginRangeZoom(LockToken& token, Point point) {
  // Kept as a time instead of a column, so OnMouseMove can put the mark in the right place even if
  // the overview's scale changes during the drag.
  rangePressTime_ = ViewTimeAtX(token, point.x, false);
  dragMode = kRangeZoomDrag;
  SetDragging(true);
  BeginMouseDrag(point);
  SetHighlightRect(point.x, 0, point.x, RectRef().height - 1, kRangeMarkColor);
}

// On the start or end handle the view is stretched to that end of the object, with the other edge
// left in place. Elsewhere it switches between the whole object and the range shown before.
void NavigatorRegion::ZoomByDoubleClick(NavigatorHoverPart part) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* object = view->GetEditedObject(token);
  if (object == nullptr) return;
  if (part == Part::kStartHandle) {
    view->SetTimeRange(view->ToViewTime(token, 0), view->GetVisibleEnd());
    return;
  }
  if (part == Part::kEndHandle) {
    // The least end to show, so that an empty or very short object still leaves a usable range.
    const std::int64_t least = object->IsTickBased() ? 65536 : object->EffectiveSampleRate();
    const std::int64_t end = view->ToViewTime(token, std::max(object->GetEndPosition(), least));
    if (end > view->GetVisibleStart()) view->SetTimeRange(view->GetVisibleStart(), end);
    return;
  }
  const std::int64_t start = view->GetVisibleStart();
  const std::int64_t end = view->GetVisibleEnd();
  view->ShowWholeObject();
  // If showing everything changed nothing, everything was already in view and this is the way
  // back. From 200 to 500, the first double click saves that range and shows the whole object; the
  // second returns to it and clears it. An empty saved range means there is nothing to return to.
  const bool unchanged = view->GetVisibleStart() == start && view->GetVisibleEnd() == end;
  if (unchanged && beforeFullStart_ < beforeFullEnd_) {
    view->SetTimeRange(beforeFullStart_, beforeFullEnd_);
    beforeFullStart_ = beforeFullEnd_ = 0;
    return;
  }
  beforeFullStart_ = start;
  beforeFullEnd_ = end;
}

std::int64_t NavigatorRegion::ViewTimeAtX(LockToken& token, int x, bool unsnapped) const {
  const std::int64_t time = View()->ToViewTime(token, TimeAtX(x));
  // Snapping is done after the conversion, on view time.
  return unsnapped ? time : SnapTime(token, time, true);
}

bool NavigatorRegion::OnMiddleDown(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr || dragMode != 0 || total_ <= 0 || PartAt({event.x, event.y}) == Part::kNone) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (view->GetEditedObject(token) == nullptr) return true;
  if (BeginPositionDrag(token, ViewTimeAtX(token, event.x, (event.flags & kEventShift) != 0), true))
    BeginMouseDrag({event.x, event.y});
  return true;
}

bool NavigatorRegion::OnMouseMove(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return false;
  // Hover is left alone during a drag, since hover_ then holds the part that was pressed.
  if (dragMode == 0) SetHover(PartAt({event.x, event.y}));
  if (dragMode == kMiddlePositionDrag) {
    std::int64_t time = 0;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      time = ViewTimeAtX(token, event.x, (event.flags & kEventShift) != 0);
    }
    LocateCursor(time);
    return true;
  }
  if (dragMode == kRangeZoomDrag) {
    const Rect overview = OverviewRect();
    // The object or the columns can vanish during the drag. The mark is removed, but the drag
    // itself lasts until a button ends it.
    if (total_ <= 0 || overview.width <= 0) {
      ReleaseHighlight();
      return true;
    }
    std::int64_t press = 0;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      press = view->FromViewTime(token, rangePressTime_);
    }
    const auto column = [&](std::int64_t time) {
      return overview.x + OverviewColumn(std::clamp<std::int64_t>(time, 0, total_), overview.width, total_);
    };
    const int x = std::clamp(event.x, overview.x, overview.Right() - 1);
    // The total's own column can lie just past the last one, so the press side is held inside the
    // overview as the pointer side is.
    SetHighlightRect(std::min(column(press), overview.Right() - 1), 0, x, RectRef().height - 1, kRangeMarkColor);
    return true;
  }
  if (dragMode != kMoveFrameDrag && dragMode != kMoveFrameAndTracksDrag && dragMode != kStartEdgeDrag &&
      dragMode != kEndEdgeDrag)
    return TimelineRegion::OnMouseMove(event);
  // Keeps the grabbed point under the pointer: grabbed 40 after the start, a pointer at 240 puts
  // the start at 200.
  const std::int64_t target = TimeAtX(event.x) - grabOffset_;
  if (dragMode == kMoveFrameDrag || dragMode == kMoveFrameAndTracksDrag) {
    ScrollViewTo(target);
    if (dragMode == kMoveFrameAndTracksDrag) ScrollTracksTo(event.y);
    return true;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const std::int64_t edge = view->ToViewTime(token, std::clamp<std::int64_t>(target, 0, total_));
  // The edge that isn't dragged comes from the press, not from the current view, so it can't drift
  // over many moves.
  if (dragMode == kStartEdgeDrag)
    view->SetTimeRange(edge, savedEnd_);
  else
    view->SetTimeRange(savedStart_, edge);
  return true;
}

bool NavigatorRegion::OnLeftUp(WidgetEvent& event) {
  EditorView* view = View();
  if (dragMode == kRangeZoomDrag && view != nullptr && OverviewRect().width > 0) {
    std::int64_t release = 0;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      release = ViewTimeAtX(token, event.x, false);
    }
    ReleaseHighlight();
    // A press and release at the same snapped time leave the view as it was. The smaller time
    // becomes the start, so dragging to the left works too.
    if (release != rangePressTime_)
      view->SetTimeRange(std::min(rangePressTime_, release), std::max(rangePressTime_, release));
  }
  if (dragMode != 0) EndDrag();
  return true;
}

bool NavigatorRegion::OnRightDown(WidgetEvent& /*event*/) {
  EditorView* view = View();
  if (view != nullptr) view->SetFocus();
  if (dragMode == 0) return true;
  // A range zoom isn't listed because it changes the view only on release, so there is nothing to
  // restore.
  if (view != nullptr && (dragMode == kMoveFrameDrag || dragMode == kMoveFrameAndTracksDrag ||
                          dragMode == kStartEdgeDrag || dragMode == kEndEdgeDrag))
    view->SetTimeRange(savedStart_, savedEnd_);
  if (dragMode == kMoveFrameAndTracksDrag)
    if (TracksRegion* tracks = FindTracksRegion()) tracks->SetScrollTop(savedScrollTop_);
  CancelDrag();
  ForgetRightPress();
  return true;
}

bool NavigatorRegion::OnWheel(WidgetEvent& event) {
  EditorView* view = View();
  const Rect overview = OverviewRect();
  if (view == nullptr || total_ <= 0 || overview.width <= 0) return true;
  // A pointer beside the overview acts as if it were over the nearest column.
  const int x = std::clamp(event.x, overview.x, overview.Right() - 1);
  const NavigatorHoverPart part = PartAt({x, std::clamp(event.y, 0, std::max(0, overview.height - 1))});
  const std::int64_t pointer = TimeAtX(x);
  // Away from the frame the wheel doesn't zoom but centres the view on the pointer.
  if (part == Part::kOverview) {
    ScrollViewTo(pointer - view->GetObjectVisibleLength() / 2);
    return true;
  }
  // About the pointer's time: each notch a length of an eighth less.
  std::int64_t start = view->GetObjectVisibleStart();
  std::int64_t length = view->GetObjectVisibleLength();
  const double notches = event.data2;
  // Only whole notches count; the cast drops a fraction.
  for (int i = 0; i < static_cast<int>(notches < 0 ? -notches : notches); ++i) {
    // At least 1, so that even a length below 8 changes with each notch.
    const std::int64_t step = std::max<std::int64_t>(length, 8) / 8;
    const std::int64_t next = notches > 0 ? std::max<std::int64_t>(1, length - step) : length + step;
    // Over the whole axis the product needs more than 64 bits.
    start = SubtractSaturated(pointer, ScaleSaturated(pointer - start, next, std::max<std::int64_t>(1, length)));
    length = next;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // When zooming out would begin before 0, the start is held at 0 and the length is kept, so the
  // view shifts to the right.
  const std::int64_t viewStart = view->ToViewTime(token, std::max<std::int64_t>(0, start));
  view->SetTimeRange(viewStart, viewStart + length);
  return true;
}

// Answers false and leaves the rectangle untouched, so this region offers no edit cursor area; the
// play cursor is treated the same way.
bool NavigatorRegion::GetEditCursorRect(Rect& /*rect*/) { return false; }

bool NavigatorRegion::GetPlayCursorRect(Rect& /*rect*/) { return false; }
