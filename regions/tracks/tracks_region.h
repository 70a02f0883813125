#pragma once
// The Tracks pane: the edited arrangement's shown tracks as rows, a header
// column on the left and, on the time axis, each track's events as event
// zones (boxes for Seq and Sound events, labels for Param and SysEx
// events). It keeps its vertical scroll top and track zoom in the
// arrangement's live view snapshot (entry 0), lays out its rows at every
// rebuild, makes zones only for the rows and the time in view, reusing
// released zones by kind, and finds rows and zones under points.
//
// Any other edited object than an arrangement shows nothing. GUI thread
// only; the model is read under the shared project lock.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "editor/tracks/bus_return_tracks.h"
#include "editor/view/timeline_region.h"
#include "regions/tracks/event_zones.h"
#include "regions/tracks/hover_parts.h"
#include "regions/tracks/label_knob.h"
#include "regions/tracks/lane_picture.h"
#include "model/events/sound_event_fade.h"
#include "regions/tracks/tracks_mouse_edit.h"

class Arrangement;
class MenuBuilder;
struct SoundEvent;
class Track;
class RackView;
class TrackControlStrip;
enum class SequenceKind : std::int32_t;
class TracksRegionType;

// The width of a text in the program's normal font (0 in the host tree).
int MeasureNormalText(std::wstring_view text);

// The kind of source the pencil makes on a track: curves on a parameter
// track, else notes or sound by the nearest track (the track or an
// ancestor) with an input or device mapping: notes for a MIDI input
// mapping or an instrument. None without such a track.
std::optional<SequenceKind> PencilEventKind(const Track& track) noexcept;

// A sound event's gain after a gain drag from pressY to y: 0.1 dB a pixel
// up, within -48..+12 dB (hundredths of a decibel).
int GainForDrag(int startGain, int pressY, int y) noexcept;

class TracksRegion final : public TimelineRegion {
 public:
  // One shown track's row. Its rectangle is in content coordinates (y from
  // the top of all rows, before the scroll): x is the header's indentation.
  struct Row {
    ObjectRef track;
    Rect rect;
    // The group bracket's left edge and height (header coordinates).
    int bracketX = 0;
    int bracketHeight = 0;
    // The rows whose marks stand on this row's bracket.
    std::vector<std::size_t> bracketDescendants;
    // Its events' zones in time order, and the next one a zone rebuild may
    // reuse.
    std::vector<std::unique_ptr<EventZone>> zones;
    // Boxes of the bounced audio the row shows, kept for their waveforms;
    // their events are set afresh each paint.
    std::vector<std::unique_ptr<SoundZone>> bounced;
    std::size_t reuse = 0;
    // The row's header widget (buttons, name, meter).
    std::unique_ptr<TrackControlStrip> strip;

    Row();
    ~Row();

    Track* GetTrack() const noexcept;
  };

  static constexpr int kZoomStep = 10;
  static constexpr int kColorBarWidth = 5;
  static constexpr int kMeterColumnWidth = 8;

  explicit TracksRegion(TracksRegionType& descriptor);
  ~TracksRegion() override;

  const TracksRegionType* Settings() const noexcept;

  // View state; each change is kept in the arrangement's live snapshot.
  bool SetScrollTop(int top);
  bool SetTrackZoom(int percent);
  // Zooms keeping the scroll top's relative place in the content.
  void ZoomTracks(int percent);
  int ScrollTop() const noexcept { return scrollTop_; }
  int TrackZoom() const noexcept { return zoom_; }
  int ContentHeight() const noexcept { return contentHeight_; }

  // Rows in display order, and queries by pane y (content y − scroll top).
  const std::vector<std::unique_ptr<Row>>& Rows() const noexcept { return rows_; }
  Row* RowAt(int y) const noexcept;
  Row* RowAtOrBelow(int y) const noexcept;
  Track* TrackAt(int y) const noexcept;
  // The row of a shown track whose row lies in view; none otherwise.
  Row* RowOfTrack(const Track* track) const noexcept;
  // Selected zones before unselected ones, later zones before earlier.
  EventZone* ZoneAt(const Row* row, Point point) const noexcept;
  // The row's rectangle in pane coordinates over the time area.
  Rect LaneRect(const Row& row) const noexcept;
  // The minimum row height (the program's button size).
  int MinimumRowHeight() const noexcept;
  // The header width of the view (the header column with its colour bar).
  int HeaderWidth() const noexcept;
  // The colour a track's header and lane tint take (the focus highlight
  // for the focus track's lanes).
  ColorValue GetHeaderColor(LockToken& token, const Track& track) const;

  // The first and the last shown track a stored view (a snapshot of the
  // arrangement) shows at this pane's height: its scroll top and zoom
  // where it stores them, else the current ones. None, none without rows
  // or for an index beyond the snapshots.
  std::pair<Track*, Track*> GetSnapshotTrackRange(int index) const;

  // The widths of the widest pan and level readouts in the normal and the
  // small font, measured at every rebuild.
  std::array<int, 4> HeaderTextMetrics() const noexcept { return textMetrics_; }
  std::pair<float, float> MeterZoneLevels() const noexcept { return meterZones_; }

  // The zone under the pointer and its handle (Tools select, pencil,
  // eraser and scalpel; the eraser shows no handles). Repaints what
  // changed.
  void UpdateHover(LockToken& token, Point point, bool repaint);
  void ComputeHoverParts(LockToken& token);
  // A box's handles' inputs: its content, and for a sound box with fades its
  // gain and the pixels where its fades end.
  HoverBox DescribeBox(LockToken& token, const SequenceZone& zone) const;
  // Every sound box's fade envelope but the hovered one's, where the
  // setup shows fade curves.
  void PaintFadeEnvelopes(Painter& painter, LockToken& token, const Row& row, const Rect& clip);
  EventZone* HoverZone() const noexcept { return hoverZone_; }
  // Where a selected event's ghost lies while events are moved: its time
  // moved by the drag's time offset, in the row the drag's row offset
  // takes it to; false outside the rows in view.
  bool GhostPlace(LockToken& token, const Event& event, Rect& rect, int& header) const;
  int HoverPartIndex() const noexcept { return hoverPart_; }
  const HoverParts& HoverHandles() const noexcept { return hoverParts_; }

  void OnShown(bool shown) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnMouseEnter(Point point) override;
  void OnMouseLeave() override;
  // ---- Mouse editing (tracks_region_mouse.cpp, tracks_region_drags.cpp,
  // tracks_region_cursor.cpp). A press on the header column's right edge
  // drags its width, on a row's bottom edge its height; in the time area
  // it selects, moves, copies, sizes or sets the gain of events, or draws
  // the rubber band. A right press during a drag cancels it.
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool UpdateCursor(Point point) override;
  // No modifier: scroll by max(1, height / 16) a notch; Ctrl+Shift: the
  // track zoom by 10 a notch, keeping the row under the pointer.
  bool OnWheel(WidgetEvent& event) override;
  // The row whose bottom edge zone lies under the point in the header
  // column (none at zoom 0).
  Row* RowEdgeAt(Point point) const;
  const TracksMouseEdit& MouseEdit() const noexcept { return mouse_; }
  // ---- End of mouse editing.
  void Paint(Painter& painter, const Rect& clip) override;
  void PaintOver(Painter& painter, const Rect& clip) override;
  bool TakeFocus() override;
  void Rebuild() override;
  void OnObjectChanged(LockToken& token, DatabaseObject* object) override;
  void ConnectSignals(LockToken& token) override;
  void OnEventsChanged() override;
  void OnSegmentChanged() override;
  void OnVerticalScroll() override;
  bool StepVertical(int direction) override;
  bool ScrollVerticalByNotches(float notches) override;
  void ResetVerticalZoom() override;
  void OnZoomSliderMoved() override;
  void ZoomInVertical() override;
  void ZoomOutVertical() override;
  void ComputeRangeColumns(LockToken& token) override;
  bool SetVerticalPosition(int value, std::uint32_t durationMs) override;
  bool ScrollVerticalByPixels(int pixels) override;
  void FillThemeRect(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& rect) override;

  // --- Track header strips (tracks_region_strips.cpp) ---
  // Reads the levels of the strips in view (skipped while another thread
  // holds the project lock: the engine may be changing its routes).
  void RefreshMeters();

  // ---- Drops of objects and shell files (tracks_region_drop.cpp) ----
  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override;
  void OnDragLeave() override;
  // ---- end of drops ----

  // ---- Context menu and fade commands (tracks_region_menu*.cpp,
  // tracks_region_fades.cpp) ----
  enum class ContextMenu { None, Track, AddTrack, Take, FadeIn, FadeOut, Crossfade, Edit };
  static constexpr int kFirstTakeItem = 33456;
  // Which menu a right click at the point offers; remembers the event, the
  // side of it and the track the menu is for. `unselected`: the edit menu
  // is for an event that is not selected (or for no event).
  ContextMenu ChooseContextMenu(LockToken& token, Point point, bool& unselected);
  // Fills the popup of a curve or edit menu; false for the other kinds.
  bool BuildContextMenu(LockToken& token, ContextMenu kind, bool unselected, MenuBuilder& menu);
  // The menu for the point: `show` builds a popup through the function it
  // is given and returns the chosen id (0: none), which then goes along
  // the command route; the track and add-track menus show themselves.
  void RunContextMenu(Point point, const std::function<int(const std::function<bool(MenuBuilder&)>&)>& show);
  void ShowContextMenu(Point point) override;
  // The fade-in, fade-out and crossfade ids on the context event.
  bool HandleCommand(int commandId) override;
  // The takes of the hovered composite event as items from the first id,
  // the played one checked; their number.
  int AddTakeMenuItems(LockToken& token, MenuBuilder& menu, int firstId);
  // Under the exclusive lock: the hovered composite event steps on to its
  // next take.
  void SelectNextTake(LockToken& token);
  // ---- end of context menu ----

  // ---- Keys (tracks_region_keys.cpp) ----
  bool OnKey(int virtualKey, int keyFlags) override;
  // Under the exclusive lock: the arrangement's focus track, the event
  // selection following it; nothing when it is already the focus track
  // and nothing is selected.
  void FocusTrack(Track* track);
  // The scroll top that shows the row with the track space around it,
  // moving as little as possible.
  int ScrollTopForRow(const Row& row) const;
  // Scrolls the focus track's row into view.
  void ScrollToFocusTrack();
  void ShowFocusTrack() override;
  // The visible start (object time) that shows the event or the range,
  // moving the view as little as possible; the current start when it
  // already shows them (tracks_region_navigation.cpp).
  std::int64_t ViewStartForEvent(LockToken& token, const Event& event) const;
  std::int64_t ViewStartForRange(std::int64_t start, std::int64_t end) const;
  // The end limit of events moved later by Ctrl+Right (99,998 whole notes).
  static constexpr std::int64_t kGridMoveLimit = 6553468928;
  // ---- end of keys ----

  // ---- Recording band and the feedback of stretch and track drags ----
  // The drags that draw here are the track move and the stretches
  // (tracks_drag in tracks_mouse_edit.h).
  // Where the recording band lies in a row (pane coordinates): over a
  // track that records (armed, directly or through its chain) while the
  // view's recording pass shows; false otherwise.
  bool RecordingBandOf(const Row& row, Rect& band) const;
  // A stretch drag's ghost: the dragged Seq event with its dragged start
  // (mode 9) or end (mode 10) and the stretch factor it would get.
  struct StretchGhost {
    Event* event = nullptr;
    std::int64_t start = 0;
    std::int64_t end = 0;
    double factor = 1.0;
  };
  // The drag gives its state on every move and an empty one ({}) when it
  // ends; the ghost's old and new places are repainted.
  void SetStretchGhost(LockToken& token, const StretchGhost& ghost);
  // Ends the ghost of a stretch drag, if one shows.
  void ClearStretchGhost();
  const StretchGhost& CurrentStretchGhost() const noexcept { return stretchGhost_; }
  // Where the ghost lies (pane coordinates), with its header height.
  bool StretchGhostPlace(LockToken& token, Rect& rect, int& header) const;
  // ---- Track drags by the header (tracks_region_track_drag.cpp) ----
  // Where a dragged track would go: before the target, after its block or
  // in as the last child of its chain end; as a place in the track list
  // (before that track, none: at the end) and the level it would take.
  struct TrackDropPosition {
    enum Place { kBefore, kAfter, kLastChild };
    Track* target = nullptr;
    Place place = kBefore;
    Track* before = nullptr;
    int level = 0;
  };
  // The place for the track dragged to the pane's y (copy: a copy is
  // wanted, so the track's own place is no refusal); none where the track
  // tree refuses it.
  std::optional<TrackDropPosition> FindTrackDropPosition(LockToken& token, Track& dragged, int y, bool copy) const;
  // A Ctrl drag copies tracks other than parameter and top-level ones.
  static bool MayCopyTrack(const Track& track) noexcept;
  // A track drag marks an insertion above its target row (the marker's
  // line at the top of the marker) or below it (at the bottom).
  bool insertionAbove = false;
  // ---- end of the drag feedback block ----

  // Emitted at the end of every rebuild.
  Signal LayoutChanged;
  // The width of a text in the normal font (the painter's measure in the
  // program; tests give their own).
  std::function<int(std::wstring_view)> measureText;
  // Asks whether a dropped bus send gets its return track (the program's
  // message box when empty; tests give their answer).
  BusReturnQuestion askBusReturn;

 private:
  Arrangement* EditedArrangement(LockToken& token) const;
  // Stores the view state into the live snapshot when it differs.
  void StoreSnapshot(LockToken& token);
  void ReadSnapshot(LockToken& token);
  void PlaceRows(LockToken& token, Arrangement* arrangement);
  void UpdateScrollControls();
  // Releases the zones [from, to) of a row into their pools.
  void ReleaseZones(Row& row, std::size_t from, std::size_t to = SIZE_MAX);
  void ReleaseAllZones();
  // The next zone of the row for the event: the one at the row's reuse
  // cursor when it is that event's, else one from the pool.
  EventZone& ZoneFor(Row& row, EventZoneKind kind, Event* event);
  // A released zone of the kind, or a new one.
  std::unique_ptr<EventZone> TakeZone(EventZoneKind kind);
  // Where an event's zone lies in a row (pane coordinates) with its header
  // height; false when it gets none: a box ending before the visible start,
  // a label that does not reach into the time area.
  // A shift moves the event in time (the ghosts of a move).
  bool PlaceZone(LockToken& token, const Row& row, const Event& event, Rect& rect, int& header,
                 std::int64_t shift = 0) const;
  void FillZone(EventZone& zone, Event& event, const Rect& rect, int header);
  void ListenToSoundOf(Event& event);
  void BuildRowZones(LockToken& token, Row& row);
  // The one-event updates of the zones, from the arrangement's change
  // record: a zone made, released or refreshed, and only its enlarged
  // rectangle repainted.
  void ApplyEventChange(LockToken& token, std::int32_t change, Event& event);
  void InsertEventZone(LockToken& token, Event& event);
  // The zone of an event in the rows in view, by its event alone (the
  // event may have left its track).
  std::pair<Row*, std::size_t> FindEventZone(const Event& event) const;
  void InvalidateZone(const EventZone& zone);
  void MarkZonesStale();
  // What the zones in view were placed for: the view's time range and
  // columns, the scroll and the pane's height.
  struct ZoneLayout {
    std::int64_t start = 0;
    std::int64_t length = 0;
    int firstColumn = 0;
    int width = 0;
    int height = 0;
    int scrollTop = 0;
    bool operator==(const ZoneLayout&) const noexcept = default;
  };
  ZoneLayout CurrentZoneLayout() const noexcept;
  void UpdateSelectionFlag(LockToken& token);
  bool IsInView(const Row& row) const noexcept;

  // ---- Mouse editing.
  int CurrentTool() const noexcept;
  bool IsInTimeArea(Point point) const;
  // The display index of the row at or below y (0 without rows).
  int RowIndexAt(int y) const noexcept;
  void PressHeaderColumn(WidgetEvent& event);
  void PressTrackHeader(Row& row, WidgetEvent& event);
  // The slide and zoom tools' drags (tracks_region_tool_drag.cpp); false
  // for the other tools.
  bool BeginViewToolDrag(Point point, bool inTimeArea);
  void DragViewTool(Point point);
  void CancelViewToolDrag();
  void BeginTrackDrag(Track& track, Point point);
  void DragTrack(WidgetEvent& event);
  void DropTrack(WidgetEvent& event);
  void PressTimeArea(WidgetEvent& event);
  // A right press without a drag: the header's track becomes the focus
  // track, an event under a pointing tool the focus event, empty space
  // deselects; the context menu follows on the release.
  void RightPress(Point point);
  void PressEvent(EventZone& zone, WidgetEvent& event);
  void DeselectAllEvents();
  void BeginRubberBand(Point point);
  // The pencil's new event on the row, its end then dragged.
  void DrawNewEvent(Row& row, WidgetEvent& event);
  void SplitAt(LockToken& token, Arrangement& arrangement, Event& event, Point point);
  void OpenPressedEvent();
  bool IsPressedEventInView() const;
  // A move of a drag of this pane; false for the base's drags.
  bool DragMouseEdit(WidgetEvent& event);
  void DragTrackHeight(int y);
  void DragRubberBand(Point point);
  bool StartEventMove();
  void DragEvents(WidgetEvent& event);
  void DragEdge(WidgetEvent& event);
  void DragStretch(WidgetEvent& event);
  std::int64_t EdgeTime(LockToken& token, const WidgetEvent& event) const;
  // The gain or fade a live drag gives at the point.
  SoundEventFade FadeForDrag(LockToken& token, const SoundEvent& sound, SoundEventFade fade, Point point) const;
  void DragLiveFade(Point point);
  // A press on a parameter label's knob: with Ctrl the value goes back to
  // the parameter's default, else the knob drag starts. False when the
  // press misses the knob.
  bool PressKnob(EventZone& zone, WidgetEvent& event);
  void DragKnob(Point point);
  void ClickPressedEvent(Point point);
  void ReleaseRubberBand(WidgetEvent& event);
  void ReleaseEventMove(WidgetEvent& event);
  void ReleaseEdge(WidgetEvent& event);
  void ReleaseStretch(WidgetEvent& event);
  // Undoes a live step that is still the newest, puts a dragged height
  // back and ends the drag.
  void CancelMouseEdit();
  int CursorForDrag() const;
  int CursorForPoint(Point point) const;
  // ---- End of mouse editing.

  // Painting.
  void PaintHeaderColumn(Painter& painter, LockToken& token, const Rect& clip);
  void PaintHeaderRow(Painter& painter, LockToken& token, const Row& row, const Rect& header);
  void PaintStatusIndicators(Painter& painter, const Track& track, const Rect& header, ColorValue headerColor);
  void PaintRow(Painter& painter, LockToken& token, Row& row, int mode, const Rect& clip);
  void PaintZoneShades(Painter& painter, const Row& row, const Rect& clip);
  void PaintHoverReadouts(Painter& painter, LockToken& token, const Rect& clip);
  // The ghosts of the selected boxes while they are moved (drag mode 5).
  void PaintDragGhosts(Painter& painter, LockToken& token, const Rect& clip);
  // The recording band over the armed rows, the rows in pieces around it,
  // the stretch ghost with its text, the insertion marker.
  void PaintRecordingBand(Painter& painter, const Rect& clip);
  void PaintRowAroundBand(Painter& painter, LockToken& token, Row& row, const Rect& clip);
  // The rows of a lane that lie below the event headers, a pixel inside
  // the row's top and bottom.
  Rect LaneContentRows(const Row& row) const;
  void PaintAutomationCurve(Painter& painter, LockToken& token, const Row& row, const Rect& clip);
  void PaintBouncedMaterial(Painter& painter, LockToken& token, Row& row, const Rect& clip);
  // False when the edited object's project has no picture for the lanes.
  bool PaintLanePicture(Painter& painter, LockToken& token, const Rect& rect);
  void PaintStretchGhost(Painter& painter, LockToken& token, const Rect& clip);
  void PaintInsertionMarker(Painter& painter, const Rect& clip);
  void ForgetHover();
  // Whether the track's row carries the focus highlight.
  bool IsFocusRow(LockToken& token, const Track& track) const;

  // --- Track header strips (tracks_region_strips.cpp) ---
  void PlaceStrips(LockToken& token, Arrangement* arrangement);
  void MarkBracketDescendants();
  void PlaceBracket(LockToken& token, Row& row);
  // The rack of a new strip: the pane's view, its tools and the track menu.
  void ConnectRack(RackView& rack);
  static void MeterTickThunk(void* self);
  SignalCallback meterTick_{this, &TracksRegion::MeterTickThunk};

  // ---- Drops (tracks_region_drop.cpp) ----
  struct DropPlan;
  void PlanDrop(LockToken& token, const WidgetEvent& event, int allowedEffects, DropPlan& plan) const;
  void DropFiles(const DropPlan& plan);
  void DropDraggedObject(const DropPlan& plan);
  // The next shown track after the track in display order; none after the
  // last.
  Track* NextShownTrack(const Track* track) const noexcept;
  // ---- end of drops ----
  // ---- Keys (tracks_region_navigation.cpp, tracks_region_duplicate.cpp) ----
  // The row of a shown track, in view or not.
  Row* ShownRowOf(const Track* track) const noexcept;
  // Animates the view to the start and the row (none: the vertical offset
  // stays), only when either differs from the current one.
  void ShowStartAndRow(std::int64_t start, const Row* row);
  // Left, Right, Up, Down without modifiers; Home and End.
  bool NavigateByKey(int virtualKey);
  Event* StepAlongTrack(LockToken& token, Arrangement& arrangement, Event& focus, bool next) const;
  Event* StepAcrossRows(LockToken& token, Event& focus, bool down) const;
  void SelectAndShow(Event* event);
  void ShowSelectedRows();
  void ShowSelectionExtent();
  // Ctrl+Left and Ctrl+Right: the selection one grid step earlier or later.
  void MoveSelectionByGrid(bool later);
  // Insert: copies of the selected Seq and Sound events after them.
  void DuplicateSelection(int modifiers);
  // Return with its modifiers on the focus event (or the focus track).
  void OpenFocusEvent(int modifiers, Track& focus);
  // ---- end of keys ----
  // The context event, when it is still one of the arrangement's.
  Event* ContextEvent(LockToken& token) const;
  SoundEvent* ContextSoundEvent(LockToken& token) const;
  // The choice of a take item: the context event plays that take.
  void ChooseTake(int index);

  static void ColorsThunk(void* self);
  static void FocusTrackThunk(void* self);
  static void SoundsThunk(void* self);

  std::vector<std::unique_ptr<Row>> rows_;
  // Rows by track row index.
  std::vector<Row*> rowTable_;
  std::array<std::vector<std::unique_ptr<EventZone>>, 4> pools_;
  int meterExtraWidth_ = 0;
  std::array<int, 4> textMetrics_{};
  std::pair<float, float> meterZones_{1.0f, 1.0f};
  int scrollTop_ = 0;
  int zoom_ = 100;
  int contentHeight_ = 0;
  bool hasSelection_ = false;
  // Set by the event listeners (on the emitting thread): the zones refer to
  // events that may be gone until the next zone rebuild.
  std::atomic<bool> zonesStale_{false};
  // The thread the pane lives on: edits made there update the zones at
  // once; edits from other threads mark them stale.
  std::thread::id ownThread_ = std::this_thread::get_id();
  // The view relays every change of the events as a range change: after
  // one-event updates alone, with rows and view as they were, the zones
  // are current and the range recompute has nothing to do.
  ZoneLayout zoneLayout_;
  // The hover: the zone under the pointer, its event (to find its zone
  // again after a rebuild; compared, never read), the pointer (-1, -1:
  // none), the handle under it and the handles of the zone.
  EventZone* hoverZone_ = nullptr;
  const Event* hoverEvent_ = nullptr;
  Point pointer_{-1, -1};
  int hoverPart_ = kNoHoverPart;
  HoverParts hoverParts_;
  // The zones the ghosts of a move are painted with, one per box kind.
  std::unique_ptr<EventZone> ghosts_[2];
  // The zones are current after in-place updates, so the next zone pass
  // may be skipped; not while a refresh of a change of many events is due.
  bool zonesUpdatedInPlace_ = false;
  bool zoneRefreshDue_ = false;
  // ---- Mouse editing: the state of the drag under way.
  TracksMouseEdit mouse_;

  // What the last context menu was opened on (compared, never read, until
  // found among the arrangement's events again).
  const Event* contextEvent_ = nullptr;
  bool contextAtStart_ = false;
  ObjectRef contextTrack_;

  StretchGhost stretchGhost_;
  LanePicture lanePicture_;

  SignalCallback colorsListener_{this, &TracksRegion::ColorsThunk};
  SignalCallback focusTrackListener_{this, &TracksRegion::FocusTrackThunk};
  // Connected to the sounds of the boxes in view.
  SignalCallback soundsListener_{this, &TracksRegion::SoundsThunk};
};
