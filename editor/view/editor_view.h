#pragma once
// The editor of one sequence-class object (an arrangement, a sequence or a
// sound), or of an event's inner object edited in place inside an outer
// one. It stacks the regions of its profile (the base) and owns what they
// share of time: the edited object and the nesting, the visible range on
// the time axis with its column table, the tool with the modifier tool's
// override, the snap and grid settings, the region toggles and the edit
// and play cursors with the page-wise following of the play cursor.
// Regions ask it for every conversion and listen to its signals.
//
// GUI thread only; model reads under the shared project lock.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "editor/view/editor_transport_view.h"
#include "editor/view/time_axis.h"
#include "editor/view/timeline_view.h"

class Arrangement;
class CompoundAction;
class MenuBuilder;
class DatabaseObject;
class EditorProfile;
struct Event;
class Sequence;
class Sound;
class Track;

class EditorView : public TimelineView {
 public:
  static constexpr std::int32_t kElementId = 65641;
  static constexpr std::int32_t kPageElementId = 65536;
  static constexpr std::int32_t kEmbeddedRegionElementId = 65688;
  static constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::max();
  static constexpr std::int8_t kRangePriority = 18;

  explicit EditorView(bool embedded);
  ~EditorView() override;

  // The nearest editor view at or above the widget.
  static EditorView* Of(Widget* widget) noexcept;

  // Object and nesting.
  // Shows the outer event's inner object in place inside the outer object
  // (both none: shows nothing).
  void SetEditedObject(LockToken& token, Sequence* outer, Event* outerEvent);
  void SetObject(LockToken& token, DatabaseObject* object) override;
  void EndNesting();
  Sequence* GetEditedObject(const LockToken& token) const;
  Sequence* GetOuterObject() const noexcept;
  Arrangement* GetEditedArrangement(const LockToken& token) const;
  Sound* GetEditedSound(const LockToken& token) const;
  Track* GetOuterEventTrack() const noexcept;
  // The outer event's span on the view's time axis (0, 0 when not nested).
  std::int64_t OuterEventStart() const noexcept { return outerStart_; }
  std::int64_t OuterEventEnd() const noexcept { return outerEnd_; }
  std::int64_t OuterEventOffset() const noexcept { return outerOffset_; }
  double OuterStretch() const noexcept { return stretch_; }
  Track* GetFocusTrack(const LockToken& token) const;
  // 1 arrangement, 2 note, 3 curve, 4 sound; 0 when nothing is edited.
  int GetProfileKind() const;
  bool IsEmbedded() const noexcept { return embedded_; }
  bool IsNested() const noexcept { return outerObject_.Get() != nullptr; }
  bool IsTickBased() const noexcept { return tickBased_; }

  // Profile.
  void SetProfile(EditorProfile* profile) override;
  // Chooses a profile when none is linked, computes the time area and
  // rebuilds the regions.
  void ApplyProfile();
  void ApplyLayout() override { ApplyProfile(); }
  // Whether a profile of a kind other than generic fits this editor: its
  // kind is the editor's, an embedded editor's has no Play button, a
  // nested one's has a time ruler and a sound editor's a Play button.
  bool ProfileSuits(const EditorProfile& profile) const;
  // Queued: 1 sets the profile, 2 deletes it, 3 opens its properties
  // dialog (which may rebuild the pane that asked).
  void QueueProfileAction(int action, EditorProfile* profile);
  void RunPendingProfileAction();

  // The visible range.
  bool SetTimeRange(std::int64_t start, std::int64_t end);
  void ShowWholeObject();
  void ShowSelection();
  void SetHoverTime(std::int64_t time);
  std::int64_t HoverTime() const noexcept { return hoverTime_; }
  void ScrollByWheel(double notches);
  void ZoomByWheel(double notches, int pointerX);
  // While a zoom or slide tool drags in a region (view coordinates); a
  // drag starts with BeginZoomDrag at its press, so that it never goes on
  // from the press of the drag before.
  // A tool of 0 is the editor's active one.
  void BeginZoomDrag(Point point, int tool = 0);
  void ZoomByDrag(Point point);
  std::int64_t GetVisibleStart() const noexcept { return axis_.Start(); }
  std::int64_t GetVisibleEnd() const noexcept { return axis_.End(); }
  std::int64_t GetVisibleLength() const noexcept { return axis_.Length(); }
  std::int64_t GetObjectVisibleStart() const noexcept { return objectStart_; }
  std::int64_t GetObjectVisibleEnd() const noexcept { return objectEnd_; }
  std::int64_t GetObjectVisibleLength() const noexcept { return objectLength_; }
  std::int64_t TimeLimit() const noexcept { return ::TimeLimit(tickBased_); }
  const TimeAxis& Axis() const noexcept { return axis_; }

  // Conversions.
  std::int64_t ToViewTime(LockToken& token, std::int64_t objectTime) const;
  std::int64_t FromViewTime(LockToken& token, std::int64_t viewTime) const;
  int TimeToX(std::int64_t time) const noexcept { return axis_.TimeToX(time); }
  int TimeToXClamped(std::int64_t time) const noexcept { return axis_.TimeToXClamped(time); }
  int ObjectTimeToX(LockToken& token, std::int64_t time) const { return TimeToX(ToViewTime(token, time)); }
  int ObjectTimeToXClamped(LockToken& token, std::int64_t time) const {
    return TimeToXClamped(ToViewTime(token, time));
  }
  std::int64_t ColumnTime(int x) const noexcept { return axis_.ColumnTime(x); }
  std::int64_t XToTime(int x) const noexcept { return axis_.XToTime(x); }
  std::int64_t ColumnTimeExact(std::int64_t column) const noexcept { return axis_.ColumnTimeExact(column); }
  // The grid spacing in object time for the time signature, at least the
  // minimum pixels apart.
  std::int64_t GridStep(int beatsPerBar, int beatUnit, int minimumPixels) const noexcept;
  std::int64_t SnapToGridIfEnabled(LockToken& token, std::int64_t position) const;
  int FirstColumn() const noexcept { return axis_.FirstColumn(); }
  int TimeAreaWidth() const noexcept { return axis_.Width(); }
  int LeftPaneWidth() const noexcept { return leftPaneWidth_; }
  int ScrollBarSize() const noexcept { return scrollBarSize_; }
  void SetLeftPaneWidth(int width);

  // Tools and settings.
  int Tool() const noexcept { return tool_; }
  void SetTool(int tool);
  // The modifier tool while one is held, else the tool.
  int EffectiveTool() const noexcept;
  // The cursor table index of the effective tool (kCursorArrow for select).
  int GetToolCursor() const noexcept;
  bool SnapEnabled() const noexcept { return snapEnabled_; }
  void SetSnapEnabled(bool on);
  bool snapClosest = true;
  bool snapPrevious = false;
  bool snapRelative = true;
  bool snapEditCursor = true;
  std::int32_t Grid() const noexcept { return grid_; }
  // An invalid code becomes 0 (one bar).
  void SetGrid(std::int32_t code);
  bool toggleNavigator = true;
  bool toggleMarker = true;
  bool toggleTempo = true;
  bool toggleVelocity = true;

  // Cursors.
  // Reads the edit and play positions, follows the play cursor and
  // repaints the cursor columns that changed when asked; true while the
  // object plays.
  bool UpdateCursors(bool repaint);
  bool EditCursorShown() const noexcept { return editCursorShown_; }
  bool PlayCursorShown() const noexcept { return playCursorShown_; }
  int EditCursorColumn() const noexcept { return editCursorColumn_; }
  int PlayCursorColumn() const noexcept { return playCursorColumn_; }
  int PlayCursorStyle() const noexcept { return playCursorStyle_; }
  std::int64_t EditCursorPosition() const noexcept { return editPosition_; }
  std::int64_t PlayPosition() const noexcept { return playPosition_; }
  // While the shown object is the engine's, plays and records: what this
  // pass has recorded so far in view time, from where the pass began (or
  // the punch-in) to the play position (or the punch-out); false
  // otherwise or while nothing is recorded yet.
  bool GetRecordingRange(std::int64_t& start, std::int64_t& end) const noexcept;

  // Under the exclusive lock: only this event of the edited object
  // selected.
  void SelectSingleEvent(LockToken& token, Event* event);

  // The menus of the toolbar's history and track buttons, shown below the
  // button: the undo and redo lists and the add-track menu, and the track
  // menu's commands. The track commands do nothing until the track menu
  // exists.
  virtual void ShowUndoMenu(Widget& button);
  virtual void ShowRedoMenu(Widget& button);
  virtual void ShowAddTrackMenu(Widget& button);
  // The add-track menu at a point of a pane (its own coordinates).
  void ShowAddTrackMenuAt(Widget& pane, Point point);
  virtual void ExecuteTrackCommand(int /*command*/, Track* /*track*/) {}

  // Commands and keys (commands/). ExecuteCommand runs the editor's own
  // handler of an id, else the track menu's for the focus track; false
  // lets the command go on to the frame.
  bool ExecuteCommand(int id, int flags = 0, std::intptr_t data = 0);
  bool OnKeyDown(int key, int flags);
  // Opens the menu of a toolbar element (the Undo and Redo lists, the grid
  // menu 65748) as a click on it would; false when no toolbar has it.
  bool SendToToolbarElement(std::int32_t id);
  // Tab in a region: the region moves the focus within itself, else the
  // next (previous) region that takes it does; past the last (first) one
  // the page's side panel takes it when it shows one, else the walk wraps.
  bool CycleRegionFocus(Region& region, bool forward);
  // Counts Ctrl releases while a widget holds the mouse capture.
  int CtrlTaps() const noexcept { return ctrlTaps_; }
  // A drag that reads the taps starts them from 0.
  void ResetCtrlTaps() noexcept { ctrlTaps_ = 0; }
  bool HandleCommand(int commandId) override { return ExecuteCommand(commandId); }
  bool OnKey(int virtualKey, int keyFlags) override { return OnKeyDown(virtualKey, keyFlags); }

  // Dropped objects and files (editor_view_drops.cpp), under the caller's
  // exclusive hold. The file drops append their steps to the caller's
  // compound (none: each step is kept on its own) and return the name the
  // drop's undo step shows, empty when the file made nothing.
  // A dropped bus-send track whose bus has no return track comes back in
  // busReturnTrack, for the caller to offer one once the lock is free.
  void DropObject(LockToken& token, DatabaseObject* object, Track* target, std::int64_t time, bool copy,
                  ObjectRef* busReturnTrack);
  std::wstring DropMidiFile(LockToken& token, const std::wstring& path, Track* target, std::int64_t time,
                            CompoundAction* compound);
  std::wstring DropSoundFile(LockToken& token, const std::wstring& path, Track* target, std::int64_t time,
                             bool copy, CompoundAction* compound);
  std::wstring DropSysExFile(LockToken& token, const std::wstring& path, Track* target, std::int64_t time,
                             CompoundAction* compound);

  // The view as the transport's locate, range and cut commands take it.
  TransportView& AsTransportView() noexcept { return transportView_; }

  // Connects the relays to the shown object; regions too unless told not.
  void ConnectSignals(LockToken& token, bool tellRegions);

  // Widget slots.
  void OnShown(bool shown) override;
  void OnFocusChanged(bool focused) override;
  bool OnWheel(WidgetEvent& event) override;
  bool OnHWheel(WidgetEvent& event) override;
  int OnDragOver(WidgetEvent& /*event*/, bool /*drop*/, int /*allowedEffects*/) override { return 0; }
  bool HandleEvent(WidgetEvent& event) override;

  // Signals; regions connect to them.
  Signal ScrollBarSizeChanged;
  Signal HoverTimeChanged;
  SignalCallback ToolChanged{this, &EditorView::ToolChangedThunk};
  Signal SnapChanged;
  Signal ObjectChanged;
  SignalCallback RangeChanged{this, &EditorView::RangeChangedThunk};
  Signal SelectionChanged;
  Signal LoopChanged;
  Signal PunchChanged;
  Signal TempoMapChanged;
  Signal FocusTrackChanged;
  Signal TrackMoveRelay;
  Signal PlayPositionChanged;
  SignalCallback cursorTimer{this, &EditorView::CursorTimerThunk};
  SignalCallback becameActive{this, &EditorView::BecameActiveThunk};
  SignalCallback pendingProfileAction{this, &EditorView::PendingProfileThunk};

 private:
  static void ToolChangedThunk(void* self);
  static void RangeChangedThunk(void* self);
  static void CursorTimerThunk(void* self);
  static void BecameActiveThunk(void* self);
  static void PendingProfileThunk(void* self);

  void RunAddTrackMenu(const std::function<int(const std::function<bool(MenuBuilder&)>&)>& show);
  void UpdateNestedMapping(LockToken& token);
  void UpdateGeometry();
  void ChooseProfile();
  void CopyProfileSettings(EditorProfile& profile);
  void StoreRange(LockToken& token, std::int64_t start, std::int64_t end);
  void DisconnectRelays();
  void InvalidateCursorColumns(bool edit);
  bool ReadCursors(LockToken& token, bool repaint);
  void FollowPlayCursor(LockToken& token, const Sequence& object);
  void FollowRecordingPass(const Sequence& object, bool recording, std::int64_t position);

  const bool embedded_;
  std::int64_t hoverTime_ = kNoTime;

  bool cursorTimerConnected_ = false;
  bool editCursorShown_ = false;
  bool playCursorShown_ = false;
  int editCursorColumn_ = 0;
  int playCursorColumn_ = 0;
  std::int64_t editPosition_ = kNoTime;
  std::int64_t playPosition_ = 0;
  std::int64_t playMicroseconds_ = 0;
  int playCursorStyle_ = 0;
  // Where the current recording pass began (view time); kNoTime while
  // nothing records.
  std::int64_t recordingPassStart_ = kNoTime;
  std::int64_t recordingPosition_ = 0;
  std::int64_t recordingStart_ = 0;
  std::int64_t recordingEnd_ = 0;

  ObjectRef outerObject_;
  ObjectRef outerTrack_;
  std::int64_t outerStart_ = 0;
  std::int64_t outerEnd_ = 0;
  std::int64_t outerOffset_ = 0;
  double stretch_ = 1.0;

  std::int64_t innerEnd_ = 0;
  std::int64_t startLimit_ = 0;
  std::int64_t objectStart_ = 0;
  std::int64_t objectEnd_ = 0;
  std::int64_t objectLength_ = 0;
  bool tickBased_ = true;

  TimeAxis axis_;
  int leftPaneWidth_ = 50;
  int scrollBarSize_ = 0;

  int tool_ = 1;
  int ctrlTaps_ = 0;
  bool snapEnabled_ = true;
  std::int32_t grid_ = 20;

  int pendingAction_ = 0;
  ObjectRef pendingProfile_;

  ZoomDragState zoomDrag_;
  EditorTransportView transportView_{*this};
};
