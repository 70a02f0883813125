/*
 * Runs the rows of the Tracks pane: which track stands on which row, where the rows lie, and which
 * events have a zone on them. Scrolling and zooming change scrollTop_ or zoom_, post a rebuild and
 * store both values in the arrangement's first snapshot. Rebuild places the rows in content
 * coordinates; ComputeRangeColumns then fills the zones of the rows in view, at the row positions
 * less scrollTop_. So rows must be placed before zones are built, and stale zones are not
 * hit-tested until rebuilt. Zones a row gives up go to a pool for their kind and are taken from
 * there again.
 */
#include "regions/tracks/tracks_region.h"

#include <algorithm>

#include "editor/profiles/tracks_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/scrolling/scroll_bar.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/scrolling/scroll_bar_base.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "model/events/event.h"
#include "model/objects/database_object.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "regions/tracks/lane_picture.h"
#include "regions/tracks/track_control_strip.h"
#include "regions/tracks/track_rows.h"

namespace {

constexpr std::uint32_t kSnapshotScrollStored = 1u << 2;
constexpr std::uint32_t kSnapshotZoomStored = 1u << 3;
constexpr int kDefaultButtonSize = 21;

std::size_t PoolIndex(EventZoneKind kind) { return static_cast<std::size_t>(kind) - 2; }

std::unique_ptr<EventZone> MakeZone(EventZoneKind kind) {
  switch (kind) {
    case EventZoneKind::kSequence:
      return std::make_unique<SequenceZone>();
    case EventZoneKind::kSound:
      return std::make_unique<SoundZone>();
    case EventZoneKind::kParameterLabel:
      return std::make_unique<ParameterLabelZone>();
    case EventZoneKind::kSysExLabel:
      return std::make_unique<SysExLabelZone>();
    case EventZoneKind::kFlag:
      break;
  }
  return nullptr;
}

}  // namespace

TracksRegion::Row::Row() = default;
TracksRegion::Row::~Row() = default;

Track* TracksRegion::Row::GetTrack() const noexcept { return static_cast<Track*>(track.Get()); }

TracksRegion::TracksRegion(TracksRegionType& descriptor) : TimelineRegion(descriptor), measureText(MeasureNormalText) {
  CreateVerticalScrollBar();
  CreateZoomSlider();
  ZoomSlider()->SetRange(0, kMaxTrackZoom + 1, 1, kDefaultTrackZoom);
  ZoomSlider()->lineStep = kZoomStep;
}

TracksRegion::~TracksRegion() {
  colorsListener_.Close();
  focusTrackListener_.Close();
  meterTick_.Close();
  LayoutChanged.Close();
}

const TracksRegionType* TracksRegion::Settings() const noexcept {
  return static_cast<const TracksRegionType*>(Descriptor());
}

Arrangement* TracksRegion::EditedArrangement(LockToken& token) const {
  const EditorView* view = View();
  return view != nullptr ? view->GetEditedArrangement(token) : nullptr;
}

int TracksRegion::MinimumRowHeight() const noexcept {
  const auto& size = GetTimelineServices().buttonSize;
  // The service's size is held to 18..64; the default applies only when no service is set.
  return size ? std::clamp(size(), 18, 64) : kDefaultButtonSize;
}

int TracksRegion::HeaderWidth() const noexcept {
  const EditorView* view = View();
  return view != nullptr ? view->LeftPaneWidth() : 0;
}

// ---------------------------------------------------------------------------
// View state.

bool TracksRegion::SetScrollTop(int top) {
  // There is no upper limit here: a top beyond the content is kept, and UpdateScrollControls
  // widens the scroll bar's range to hold it.
  top = std::max(top, 0);
  if (top == scrollTop_) return false;
  scrollTop_ = top;
  rebuildCallback.Post();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  StoreSnapshot(token);
  return true;
}

bool TracksRegion::SetTrackZoom(int percent) {
  percent = std::clamp(percent, 0, kMaxTrackZoom);
  if (percent == zoom_) return false;
  zoom_ = percent;
  rebuildCallback.Post();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  StoreSnapshot(token);
  return true;
}

void TracksRegion::ZoomTracks(int percent) {
  percent = std::clamp(percent, 0, kMaxTrackZoom);
  if (percent == zoom_) return;
  SetTrackZoom(percent);
  // The height must be read before Rebuild replaces contentHeight_, since the ratio of the two
  // moves the scroll top. A content growing from 400 to 600 takes a top of 100 to 150. Rebuild
  // also cancels the rebuild that SetTrackZoom has just posted.
  const int oldHeight = contentHeight_;
  Rebuild();
  if (oldHeight != 0) SetScrollTop(RescaleScrollTop(scrollTop_, oldHeight, contentHeight_));
}

void TracksRegion::StoreSnapshot(LockToken& token) {
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr || arrangement->Snapshots().count <= 0) return;
  // The entry is copied, changed and set as a whole, so its other fields and flag bits keep their
  // values.
  ZoomSnapshot live = arrangement->Snapshots().entries[0];
  live.third = scrollTop_;
  live.fourth = zoom_;
  live.word |= kSnapshotScrollStored | kSnapshotZoomStored;
  arrangement->SetSnapshot(0, live);
}

void TracksRegion::ReadSnapshot(LockToken& token) {
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr || arrangement->Snapshots().count <= 0) return;
  const ZoomSnapshot& live = arrangement->Snapshots().entries[0];
  // A value counts only if its flag bit says it was stored; otherwise the pane keeps its present
  // one. Both are limited again here because the snapshot may hold any number.
  if ((live.word & kSnapshotScrollStored) != 0) scrollTop_ = std::max(live.third, 0);
  if ((live.word & kSnapshotZoomStored) != 0) zoom_ = std::clamp(live.fourth, 0, kMaxTrackZoom);
}

void TracksRegion::OnObjectChanged(LockToken& token, DatabaseObject* object) {
  if (object != nullptr && object->GetType() == ObjectType::Arrangement) ReadSnapshot(token);
  // Any change marks the zones stale, whatever the object is, so the next ComputeRangeColumns
  // releases all of them instead of reusing those whose event pointer still matches.
  zonesStale_ = true;
}

// ---------------------------------------------------------------------------
// Rows.

void TracksRegion::Rebuild() {
  // A posted rebuild would only repeat the work done here.
  rebuildCallback.CancelPending();
  // Without this reset the next ComputeRangeColumns could take its early exit and leave the zones
  // at the old row positions.
  zonesUpdatedInPlace_ = false;
  if (measureText) {
    const int pan = measureText(L"R99");
    const int level = measureText(L"+99.99");
    textMetrics_ = {pan + 5, level + 5, level + 6, pan + 6};
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Arrangement* arrangement = EditedArrangement(token);
  const EditorView* view = View();
  Invalidate({0, 0, view != nullptr ? view->FirstColumn() + view->TimeAreaWidth() : RectRef().width,
              RectRef().height});
  const TracksRegionType* settings = Settings();
  meterExtraWidth_ = settings != nullptr && settings->meterMode == TrackMeterMode::kVertical ? kMeterColumnWidth : 0;
  meterZones_ = ::MeterZoneLevels(arrangement != nullptr ? arrangement->GetRmsMeterScale() : 0);
  // PlaceRows sets contentHeight_, which UpdateScrollControls reads for the scroll bar's range, so
  // the order matters.
  PlaceRows(token, arrangement);
  UpdateScrollControls();
  hasSelection_ = arrangement != nullptr &&
                  (arrangement->GetSelectedEventCount() > 0 ||
                   arrangement->GetSelectionEnd() > arrangement->GetSelectionStart());
  // Sent last, when rows, scroll controls and selection flag agree. The shared project lock is
  // still held while the listeners run.
  LayoutChanged.Emit();
}

void TracksRegion::PlaceRows(LockToken& token, Arrangement* arrangement) {
  const int count = arrangement != nullptr ? arrangement->Structure().visibleCount : 0;
  // Surplus rows hand their zones to the pools before they are destroyed, which also clears
  // hoverZone_ if it points at one of them.
  while (static_cast<int>(rows_.size()) > count) {
    ReleaseZones(*rows_.back(), 0);
    rows_.pop_back();
  }
  while (static_cast<int>(rows_.size()) < count) rows_.push_back(std::make_unique<Row>());
  rowTable_.assign(static_cast<std::size_t>(count), nullptr);

  // The shown tracks in pre-order, each taking the next row.
  std::vector<TrackRowInput> inputs;
  std::vector<int> depths;
  int smallestDepth = 63;
  std::size_t next = 0;
  if (arrangement != nullptr) {
    const Track* root = &arrangement->MasterTrack();
    for (Track* track = root->FirstChild(); track != nullptr && next < rows_.size();
         track = Track::NextInTree(root, track)) {
      if (track->hidden) continue;
      Row& row = *rows_[next++];
      // Rows are reused by position, so a track inserted above shifts the tracks below to other
      // rows. Zones of the former track must not stay on the row, as they refer to its events.
      if (row.GetTrack() != track) {
        ReleaseZones(row, 0);
        row.track.Set(track);
      }
      // A negative index turns into a huge one in the cast and fails the bounds test, as it does
      // in RowOfTrack.
      const std::size_t index = static_cast<std::size_t>(track->GetDisplayIndex());
      if (index < rowTable_.size()) rowTable_[index] = &row;
      smallestDepth = std::min(smallestDepth, track->Derived().displayDepth);
      inputs.push_back({track->GetHeight(), track->Properties().laneMinimized, track->Derived().collapsedAway});
      depths.push_back(track->Derived().displayDepth);
    }
  }
  // The walk may find fewer shown tracks than visibleCount announced. The rest is dropped so that
  // rows_, inputs and depths have equal lengths, which the loops below rely on when they share an
  // index.
  while (rows_.size() > next) {
    ReleaseZones(*rows_.back(), 0);
    rows_.pop_back();
  }

  const TracksRegionType* settings = Settings();
  const int space = settings != nullptr ? settings->trackSpace : 3;
  const int minimum = MinimumRowHeight();
  std::vector<TrackRowPlace> places;
  contentHeight_ = PlaceTrackRows(inputs, space, minimum, zoom_, places);
  const int indent = minimum / 2;
  const int columns = arrangement != nullptr ? arrangement->Structure().maxDisplayDepth : 0;
  // The strips start right of the bracket columns, at one x for all rows. With a deepest level of
  // 2, a smallest of 0 and an indent of 10, stripX is 30 and a row of depth 1 has its bracket at
  // 10.
  const int stripX = rows_.empty() ? 0 : (columns - smallestDepth + 1) * indent;
  const int width = HeaderWidth() - stripX - kColorBarWidth;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& row = *rows_[i];
    const Rect rect{stripX, places[i].y, width, places[i].height};
    if (rect != row.rect) {
      // Both the old and the new place are repainted, or a moved row would leave its former header
      // behind.
      Invalidate({0, row.rect.y - scrollTop_, HeaderWidth(), row.rect.height});
      Invalidate({0, rect.y - scrollTop_, HeaderWidth(), rect.height});
      row.rect = rect;
    }
    row.bracketX = (depths[i] - smallestDepth) * indent;
    // A bracket spans the row and the rows of the deeper tracks after it.
    std::size_t last = i;
    while (last + 1 < rows_.size() && depths[last + 1] > depths[i]) ++last;
    // The height runs from this row's top to the last spanned row's bottom, gaps included. With
    // rows at 3 and 26, each 20 high, a group on the first gets 26 + 20 - 3 = 43.
    row.bracketHeight = places[last].y + places[last].height - places[i].y;
    row.bracketDescendants = BracketDescendantRows(depths, i);
  }
  PlaceStrips(token, arrangement);
}

void TracksRegion::UpdateScrollControls() {
  const int h = RectRef().height;
  if (ScrollBarBase* bar = VerticalScrollBar()) {
    // The range reaches at least to the bottom of the present view, so the position stays valid
    // after the content shrinks. Content of 300 in a pane of 200 scrolled to 250 gives a range of
    // 450, not 300.
    bar->SetRange(0, std::max(contentHeight_, h + scrollTop_), h, scrollTop_);
    bar->lineStep = std::max(1, h / 16);
  }
  // The slider runs against the zoom: zoom 200 is position 0 and zoom 0 is position 200.
  // OnZoomSliderMoved undoes the same subtraction.
  if (ScrollBar* slider = ZoomSlider()) slider->SetPosition(kMaxTrackZoom - zoom_);
}

bool TracksRegion::IsInView(const Row& row) const noexcept {
  const int top = row.rect.y - scrollTop_;
  return top < RectRef().height && top + row.rect.height > 0;
}

TracksRegion::Row* TracksRegion::RowAt(int y) const noexcept {
  // A y in the space between two rows belongs to none of them and gives null; RowAtOrBelow gives
  // the next row there, and the last row below the content.
  const int content = y + scrollTop_;
  for (const auto& row : rows_)
    if (content >= row->rect.y && content < row->rect.Bottom()) return row.get();
  return nullptr;
}

TracksRegion::Row* TracksRegion::RowAtOrBelow(int y) const noexcept {
  if (rows_.empty()) return nullptr;
  const int content = y + scrollTop_;
  for (const auto& row : rows_)
    if (content < row->rect.Bottom()) return row.get();
  return rows_.back().get();
}

Track* TracksRegion::TrackAt(int y) const noexcept {
  const Row* row = RowAtOrBelow(y);
  return row != nullptr ? row->GetTrack() : nullptr;
}

TracksRegion::Row* TracksRegion::RowOfTrack(const Track* track) const noexcept {
  if (track == nullptr || track->hidden) return nullptr;
  const auto index = static_cast<std::size_t>(track->GetDisplayIndex());
  if (index >= rowTable_.size()) return nullptr;
  Row* row = rowTable_[index];
  // The table is filled only by PlaceRows, so the row is checked to still hold this track. A row
  // scrolled out of view also gives null, and BuildRowZones uses that to skip it.
  return row != nullptr && row->GetTrack() == track && IsInView(*row) ? row : nullptr;
}

Rect TracksRegion::LaneRect(const Row& row) const noexcept {
  const Rect area = TimeArea();
  return {area.x, row.rect.y - scrollTop_, area.width, row.rect.height};
}

// ---------------------------------------------------------------------------
// Zones.

void TracksRegion::ReleaseZones(Row& row, std::size_t from, std::size_t to) {
  to = std::min(to, row.zones.size());
  if (from >= to) return;
  for (std::size_t i = from; i < to; ++i) {
    std::unique_ptr<EventZone>& zone = row.zones[i];
    // A zone leaves its row here but lives on in the pool, so the hover pointer must let go of it
    // first.
    if (zone.get() == hoverZone_) hoverZone_ = nullptr;
    zone->Detach();
    pools_[PoolIndex(zone->Kind())].push_back(std::move(zone));
  }
  row.zones.erase(row.zones.begin() + static_cast<std::ptrdiff_t>(from),
                  row.zones.begin() + static_cast<std::ptrdiff_t>(to));
  // Keeps the reuse mark on the same zone after the erase. Releasing 2..5 turns a mark of 7 into
  // 4, while a mark of 3, inside the released part, falls back to 2.
  if (row.reuse > from) row.reuse = row.reuse >= to ? row.reuse - (to - from) : from;
}

void TracksRegion::ReleaseAllZones() {
  for (auto& row : rows_) ReleaseZones(*row, 0);
}

std::unique_ptr<EventZone> TracksRegion::TakeZone(EventZoneKind kind) {
  auto& pool = pools_[PoolIndex(kind)];
  if (pool.empty()) return MakeZone(kind);
  std::unique_ptr<EventZone> zone = std::move(pool.back());
  pool.pop_back();
  return zone;
}

EventZone& TracksRegion::ZoneFor(Row& row, EventZoneKind kind, Event* event) {
  // Zones before the reuse mark are already settled in this pass. If the next old zone has the
  // same kind and event it is kept; at the first mismatch it and all zones after it are released
  // and new ones are appended, so the zones stay in the order in which the events arrive.
  if (row.reuse < row.zones.size()) {
    EventZone& zone = *row.zones[row.reuse];
    if (zone.Kind() == kind && zone.GetEvent() == event) {
      ++row.reuse;
      return zone;
    }
    ReleaseZones(row, row.reuse);
  }
  row.zones.push_back(TakeZone(kind));
  row.reuse = row.zones.size();
  return *row.zones.back();
}

bool TracksRegion::PlaceZone(LockToken& token, const Row& row, const Event& event, Rect& rect, int& header,
                             std::int64_t shift) const {
  const EditorView* view = View();
  const TracksRegionType* settings = Settings();
  if (view == nullptr || settings == nullptr) return false;
  const int x = view->ObjectTimeToX(token, event.position + shift);
  const int y = row.rect.y - scrollTop_;
  const int h = row.rect.height;
  if (event.IsSource()) {
    // An event ending exactly at the visible start is left out. Its position needs no test here,
    // because BuildRowZones stops at the visible end.
    if (event.End() + shift <= view->GetObjectVisibleStart()) return false;
    rect = {x, y, view->ObjectTimeToX(token, event.End() + shift) - x + 1, h};
    header = settings->showEventHeaders ? std::min(MinimumRowHeight(), h) : 0;
    return true;
  }
  // A label's width comes from its text and not from a duration, so whether it reaches into view
  // is decided in pixels. Without a measuring function the text counts as 0 wide.
  const int width = LabelWidth(measureText ? measureText(LabelText(event)) : 0, event.IsMuted(),
                               ProgramSkin().mutedIcon.width);
  if (x + width <= view->FirstColumn()) return false;
  rect = {x, y, width, h};
  header = std::min(MinimumRowHeight(), h);
  return true;
}

void TracksRegion::FillZone(EventZone& zone, Event& event, const Rect& rect, int header) {
  // Settings must exist here; BuildRowZones returns early without them.
  const TracksRegionType* settings = Settings();
  zone.Fill(this, &event, rect, settings->showEventHeaders, header);
  // Labels have none of the box fields set below, and the cast is valid for sequence and sound
  // zones only.
  if (zone.IsLabel()) return;
  auto& box = static_cast<SequenceZone&>(zone);
  box.showName = settings->showEventNames;
  box.showCurvePoints = settings->showCurvePoints;
  // The content lies one pixel inside the box and below its header. A row of 20 with a header of
  // 20 would give -2, so the height stops at 0.
  box.content = {rect.x + 1, rect.y + header + 1, rect.width - 2, std::max(0, rect.height - header - 2)};
  if (zone.Kind() == EventZoneKind::kSound) ListenToSoundOf(event);
}

// A sound's waveform comes from its overview, which a background pass reads
// after the file was linked or opened: the pane listens to the sounds of its
// boxes and repaints their events when one of them changes.
void TracksRegion::ListenToSoundOf(Event& event) {
  DatabaseObject* object = static_cast<SoundEvent&>(event).Source();
  if (object == nullptr || object->GetType() != ObjectType::Sound) return;
  auto& sound = static_cast<Sound&>(*object);
  soundsListener_.ConnectTo(sound.DataChanged);
  soundsListener_.ConnectTo(sound.Changed);
}

// Repaints the whole time area, as nothing here tells which sound has changed.
void TracksRegion::SoundsThunk(void* self) {
  auto* region = static_cast<TracksRegion*>(self);
  region->Invalidate(region->TimeArea());
}

void TracksRegion::BuildRowZones(LockToken& token, Row& row) {
  const EditorView* view = View();
  Track* track = row.GetTrack();
  if (view == nullptr || Settings() == nullptr || track == nullptr || RowOfTrack(track) != &row) return;
  const std::int64_t visibleEnd = view->GetObjectVisibleEnd();
  for (Event* event = track->events.First(); event != nullptr; event = track->events.Next(event)) {
    // Ending the loop here relies on the track's events being ordered by position.
    if (event->position >= visibleEnd) break;
    if (!HasEventZone(*event)) continue;
    Rect rect;
    int header = 0;
    if (!PlaceZone(token, row, *event, rect, header)) continue;
    EventZone& zone = ZoneFor(row, ZoneKindOf(*event), event);
    FillZone(zone, *event, rect, header);
    // ComputeRangeColumns cleared hoverZone_ before the build; it is found again through the
    // event, which may now have another zone.
    if (event == hoverEvent_) hoverZone_ = &zone;
  }
}

void TracksRegion::ComputeRangeColumns(LockToken& token) {
  const ZoneLayout layout = CurrentZoneLayout();
  // The exchange comes first in the condition, so the flag is used up by this call even when a
  // stale mark or a changed layout forces the full pass. The early exit skips the base class's
  // work too.
  if (std::exchange(zonesUpdatedInPlace_, false) && !zonesStale_ && layout == zoneLayout_) return;
  zoneRefreshDue_ = false;
  zoneLayout_ = layout;
  Invalidate(TimeArea());
  // Stale zones are released before any reuse, since ZoneFor would ask them for events that may no
  // longer exist.
  if (zonesStale_.exchange(false)) {
    ReleaseAllZones();
  }
  // The sounds are connected anew by FillZone during the build, so sounds without a box in view
  // drop out.
  soundsListener_.DisconnectFromAll();
  for (auto& row : rows_) row->reuse = 0;
  hoverZone_ = nullptr;
  const EditorView* view = View();
  Arrangement* arrangement = EditedArrangement(token);
  if (RectRef().height > 0 && arrangement != nullptr && view != nullptr &&
      view->GetObjectVisibleEnd() > view->GetObjectVisibleStart()) {
    for (auto& row : rows_) BuildRowZones(token, *row);
  }
  // Zones beyond the reuse mark were not claimed by any event in this pass. For a row out of view
  // the mark is still 0 and all its zones go.
  for (auto& row : rows_) ReleaseZones(*row, row->reuse);
  if (RectRef().height > 0 && pointer_.x >= 0) UpdateHover(token, pointer_, true);
  TimelineRegion::ComputeRangeColumns(token);
}

EventZone* TracksRegion::ZoneAt(const Row* row, Point point) const noexcept {
  const EditorView* view = View();
  if (row == nullptr || view == nullptr || zonesStale_) return nullptr;
  if (point.x < view->FirstColumn() || point.x >= view->FirstColumn() + view->TimeAreaWidth()) return nullptr;
  if (point.y < 0 || point.y >= RectRef().height || row->zones.empty()) return nullptr;
  // Zones stand in the order of their left edges, so those starting right of the point are skipped
  // from the end.
  std::size_t start = row->zones.size();
  while (start > 0 && row->zones[start - 1]->rect.x > point.x) --start;
  // Selected zones are tried first and, within each pass, the later zone wins. If an unselected
  // box lies over a selected one, a point inside both finds the selected one.
  for (bool wantSelected : {true, false}) {
    for (std::size_t i = start; i > 0; --i) {
      EventZone& zone = *row->zones[i - 1];
      if (zone.selected == wantSelected && zone.HitTest(point)) return &zone;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Signals and the vertical controls.

void TracksRegion::OnShown(bool shown) {
  if (shown) {
    if (Signal* appearance = GetEditorViewServices().appearanceChanged) colorsListener_.ConnectTo(*appearance);
    if (EditorView* view = EditorView::Of(this)) focusTrackListener_.ConnectTo(view->FocusTrackChanged);
    if (Signal* tick = GetTimelineServices().heartbeat) meterTick_.ConnectTo(*tick);
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The snapshot may have changed while the pane was hidden, so scroll top and zoom are read
    // before the base class handles the showing.
    ReadSnapshot(token);
  } else {
    colorsListener_.DisconnectFromAll();
    focusTrackListener_.DisconnectFromAll();
    meterTick_.DisconnectFromAll();
    soundsListener_.DisconnectFromAll();
    // A hidden pane listens to no sounds and keeps no zones on its rows, so none of them refers to
    // an event meanwhile.
    ReleaseAllZones();
  }
  TimelineRegion::OnShown(shown);
}

void TracksRegion::ConnectSignals(LockToken& token) {
  TimelineRegion::ConnectSignals(token);
  // A hidden pane takes the base connections only.
  if (!IsShown()) return;
  if (Arrangement* arrangement = EditedArrangement(token)) {
    rebuildCallback.ConnectTo(arrangement->StructureChanged);
    rebuildCallback.ConnectTo(arrangement->TrackLayoutChanged);
    rebuildCallback.ConnectTo(arrangement->RmsScaleChanged);
    // A new picture behind the lanes.
    if (Project* project = ProjectOf(arrangement)) rebuildCallback.ConnectTo(project->LayoutChanged);
  }
}

void TracksRegion::OnSegmentChanged() {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The inner block gives up this lock before the base class is called.
    UpdateSelectionFlag(token);
  }
  TimelineRegion::OnSegmentChanged();
}

void TracksRegion::UpdateSelectionFlag(LockToken& token) {
  const Arrangement* arrangement = EditedArrangement(token);
  const bool selection = arrangement != nullptr &&
                         (arrangement->GetSelectedEventCount() > 0 ||
                          arrangement->GetSelectionEnd() > arrangement->GetSelectionStart());
  // The header area is repainted only when the flag flips, not at each change of the selection.
  if (selection != hasSelection_) {
    hasSelection_ = selection;
    Invalidate({0, 0, HeaderWidth(), RectRef().height});
  }
}

void TracksRegion::OnVerticalScroll() {
  if (ScrollBarBase* bar = VerticalScrollBar()) SetScrollTop(static_cast<int>(bar->Position()));
}

bool TracksRegion::StepVertical(int direction) {
  const int step = std::max(1, RectRef().height / 16);
  // A direction of 0 counts as up. SetScrollTop stops the step at the top.
  SetScrollTop(scrollTop_ + (direction <= 0 ? -step : step));
  return true;
}

bool TracksRegion::ScrollVerticalByNotches(float notches) {
  // Positive notches scroll up. The product is cut to whole pixels: a pane 320 high has a step of
  // 20, so half a notch moves 10.
  SetScrollTop(scrollTop_ - static_cast<int>(std::max(1, RectRef().height / 16) * notches));
  return true;
}

void TracksRegion::ResetVerticalZoom() { ZoomTracks(kDefaultTrackZoom); }
void TracksRegion::OnZoomSliderMoved() {
  if (ScrollBar* slider = ZoomSlider()) ZoomTracks(kMaxTrackZoom - static_cast<int>(slider->Position()));
}
void TracksRegion::ZoomInVertical() { ZoomTracks(zoom_ + kZoomStep); }
void TracksRegion::ZoomOutVertical() { ZoomTracks(zoom_ - kZoomStep); }

bool TracksRegion::SetVerticalPosition(int value, std::uint32_t /*durationMs*/) {
  SetScrollTop(value);
  return true;
}

bool TracksRegion::ScrollVerticalByPixels(int pixels) {
  // Returns false when the top did not move, unlike the other scroll methods, which return true
  // regardless.
  return SetScrollTop(scrollTop_ + pixels);
}

bool TracksRegion::TakeFocus() {
  if (IsFocused() || RectRef().height <= 0) return false;
  SetFocus();
  return true;
}

void TracksRegion::ColorsThunk(void* self) {
  auto* region = static_cast<TracksRegion*>(self);
  {
    // The lock covers the strips' colour refresh and is released before the repaint is requested.
    // Rows without a strip are passed over.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    for (auto& row : region->rows_)
      if (row->strip) row->strip->RefreshColors(token);
  }
  region->InvalidateAll();
}

void TracksRegion::FocusTrackThunk(void* self) {
  auto* region = static_cast<TracksRegion*>(self);
  // Only the header area is repainted; the lanes to its right stay as they are.
  region->Invalidate({0, 0, region->HeaderWidth(), region->RectRef().height});
}
