#pragma once
// The Notes pane: the piano roll and drum editor of a note editor. The
// edited object's notes are bars on the time axis, one lane per note row,
// beside a key column at the right end of the header: a piano keyboard,
// or in drum mode (the outer track's drum-map mode) a list of the shown
// drum notes with their names. Without an outer track every note has a
// lane; with one the track's note map decides which notes are shown.
//
// The rows, their heights and the vertical scroll are rebuilt only in
// Rebuild; the zoom slots change the level (remembered in the descriptor,
// one per mode) and post the rebuild.
//
// GUI thread only; the model is read under the shared project lock.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "editor/profiles/notes_region_type.h"
#include "editor/view/timeline_region.h"
#include "gui/bitmap/bitmap.h"
#include "model/tracks/note_map.h"
#include "regions/notes/ghost_notes.h"
#include "regions/notes/grid_button_panel.h"
#include "regions/notes/key_row.h"
#include "regions/notes/note_row_layout.h"
#include "regions/notes/notes_mouse_edit.h"
#include "regions/notes/notes_header_buttons.h"

class Arrangement;
class MenuBuilder;
struct NoteRows;
class NoteMap;
class NotesRegionType;
class Sequence;
class Track;
struct Event;
struct NoteEvent;

// The commands of the note-map menu.
namespace note_map_command {
constexpr int kCustomize = 33332;
constexpr int kDrumMode = 33333;
constexpr int kEnableAll = 33334;
constexpr int kEnableGm = 33335;
constexpr int kEnableUsed = 33336;
constexpr int kCopyMap = 33337;
constexpr int kPasteMap = 33338;
}  // namespace note_map_command

class NotesRegion final : public TimelineRegion {
 public:
  static constexpr std::int32_t kElementId = 65702;
  static constexpr int kDefaultPianoZoomLevel = 6;
  static constexpr int kDefaultDrumZoomLevel = 2;
  static constexpr int kDefaultMediumFontHeight = 14;
  static constexpr int kDefaultButtonSize = 21;
  static constexpr int kNewNoteVelocity = 100;
  static constexpr int kNewNoteReleaseVelocity = 64;
  // A key pressed in the key column sounds at least this long.
  static constexpr std::uint32_t kShortestKeyAuditionMs = 100;

  explicit NotesRegion(NotesRegionType& descriptor);
  ~NotesRegion() override;

  NotesRegionType& Settings() const noexcept;

  bool DrumMode() const noexcept { return drumMode_; }
  bool AuditionMode() const noexcept { return auditionMode_; }
  bool WideMode() const noexcept { return wideMode_; }
  bool GhostMode() const noexcept { return ghostMode_; }
  bool EnableMode() const noexcept { return enableMode_; }
  const NoteRowTable& Rows() const noexcept { return rows_; }
  const NoteRowMetrics& Metrics() const noexcept { return metrics_; }
  int ZoomLevel() const noexcept { return zoomLevel_; }
  int ZoomLevelCount() const noexcept { return zoomLevelCount_; }
  int VerticalScroll() const noexcept { return verticalScroll_; }
  int ContentHeight() const noexcept { return metrics_.ContentHeight(rows_.count); }
  int KeyColumnX() const noexcept { return keyColumnX_; }
  int KeyColumnWidth() const noexcept { return keyColumnWidth_; }
  GridButtonPanel& GridPanel() const noexcept { return *gridPanel_; }
  NotesHeaderButtons& HeaderButtons() const noexcept { return *headerButtons_; }
  // The drum rows' widgets, one per row in drum mode, none in piano mode.
  const std::vector<std::unique_ptr<KeyRow>>& KeyRows() const noexcept { return keyRows_; }
  const Widget& KeyColumn() const noexcept { return *keyColumn_; }

  // The row and the note under the pointer (-1 and null for none).
  int HoverRow() const noexcept { return hoverRow_; }
  const NoteEvent* HoverNote() const noexcept { return hoverNote_; }
  // The names the outer track's instrument gives its keys.
  bool DeviceNamesPresent() const noexcept { return deviceNamesPresent_; }
  const std::wstring& DeviceNoteName(int note) const { return deviceNoteNames_[static_cast<std::size_t>(note & 0x7F)]; }
  // The notes and ghost notes the last paint pass drew.
  int NotesPainted() const noexcept { return notesPainted_; }
  int GhostNotesPainted() const noexcept { return ghostNotesPainted_; }

  // A note's bar in pane coordinates (no minimum width applied); false when
  // its note has no row.
  bool GetNoteRect(LockToken& token, const NoteEvent& note, Rect& rect) const;
  // The same for the note moved by a time offset and a row offset.
  bool GetMovedNoteRect(LockToken& token, const NoteEvent& note, std::int64_t timeOffset, int rowOffset,
                        Rect& rect) const;
  // The note of the row under y (the first or last row's beyond them); -1
  // when there are no rows.
  int NoteAtY(int y) const noexcept;
  int ScrollToShowNote(int note) const noexcept;
  // Clamps and stores the scroll, remembering its centre; true when it
  // changed.
  bool SetVerticalScroll(int position);
  void ScrollVerticalBy(int delta) { SetVerticalScroll(verticalScroll_ + delta); }
  // Sets the level (at most the mode's last) and remembers it in the
  // descriptor; callers post the rebuild.
  void SetZoomLevel(int level);
  // Scrolls to the selected notes, else the notes in the visible range.
  void ScrollToNotes(bool animate);
  // Follows the pointer: the hover row and the note under it, repainting
  // what changed.
  void UpdateHover(LockToken& token, Point point);
  // UpdateHover at the screen cursor.
  void RefreshHoverAtCursor();
  // The outer track's note map changed: a new enabled set or mode rebuilds
  // the rows, else the key rows and the names follow.
  void OnNoteMapChanged();
  // Reads the outer track's instrument key names anew.
  void OnDeviceNoteNamesChanged();

  void OnShown(bool shown) override;
  void Rebuild() override;
  void ConnectSignals(LockToken& token) override;
  bool HandleEvent(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnMouseEnter(Point point) override;
  void OnMouseLeave() override;
  // Mouse editing (notes_region_mouse.cpp, notes_region_drags.cpp).
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  // Cancels the drag under way: the live edits are undone, a view drag's
  // view restored.
  bool OnRightDown(WidgetEvent& event) override;
  bool OnWheel(WidgetEvent& event) override;
  bool UpdateCursor(Point point) override;
  void OnCaptureLost() override;
  void SetDragging(bool dragging) override;
  bool TakeFocus() override;
  bool OnKey(int virtualKey, int keyFlags) override;
  // The key column's press: the header click action of the tool and
  // modifiers (notes_region_key_column.cpp).
  void OnKeyColumnClick(WidgetEvent& event);
  // Moves the play position of the outer object (else the edited one) to
  // position + delta (view time), wrapping forward steps at the loop end
  // and never before the edited object's start.
  void MovePlayPosition(LockToken& token, std::int64_t position, std::int64_t delta);
  // The velocity a key-column press at x plays.
  int KeyVelocityAt(int x) const noexcept;
  // Drops of a note sequence or MIDI files (notes_region_drop.cpp).
  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override;
  void OnDragLeave() override;
  // Menus (notes_region_menus.cpp): the right click's, and the note-map
  // menu of the header's button, built under the caller's shared lock.
  void ShowContextMenu(Point point) override;
  void NoteMapMenu();
  void BuildNoteMapMenu(LockToken& token, MenuBuilder& menu) const;
  void RunNoteMapCommand(int id);
  // Whether the last left press drew a new note.
  bool LastPressCreatedNote() const noexcept { return lastPressCreatedNote_; }
  // A newly edited object is shown at its notes.
  void OnObjectChanged(LockToken& token, DatabaseObject* object) override;
  void Paint(Painter& painter, const Rect& clip) override;
  void OnEventsChanged() override;
  void OnVerticalScroll() override;
  bool ScrollVerticalByNotches(float notches) override;
  void ResetVerticalZoom() override;
  void OnZoomSliderMoved() override;
  void ZoomInVertical() override;
  void ZoomOutVertical() override;
  bool SetVerticalPosition(int value, std::uint32_t durationMs) override;
  bool ScrollVerticalByPixels(int pixels) override;
  void FillThemeRect(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& rect) override;

 private:
  Sequence* EditedObject(LockToken& token) const;
  Track* OuterTrack() const noexcept;
  const Arrangement* OuterArrangement(LockToken& token) const;
  int HeaderWidth() const noexcept;
  int TimelineEnd() const noexcept;
  // The program's button size, which the header's button column follows.
  int ButtonSize() const noexcept;
  void ApplyMetrics();
  void UpdateZoomSlider();
  void UpdateScrollBar();
  void RememberAnchor();
  void InvalidateRows();
  // The header's button column with the grid panel below the mode
  // buttons, vertically centred on the rows, or in a second column when
  // the pane is too short; detached when the room is too narrow.
  int HeaderPanelX() const noexcept;
  void PlaceHeaderButtons();
  // The drum rows' widgets in the key column.
  void BuildKeyRows();
  void PlaceKeyColumn();
  void ConnectGhostListener(LockToken& token);
  // Which of the outer arrangement's sequence events give ghost notes.
  GhostNoteRules GhostRules(LockToken& token) const;
  // An Alt click on empty note area over a ghost note edits that note's
  // sequence event instead; false when the click was no such switch.
  bool SwitchToGhostNote(WidgetEvent& event);
  void FlipMode(NotesHeaderButton button);
  void InvalidateRow(int row);
  // The earliest object time a drawn note can reach into the view from
  // (earlier in wide mode), and the first note that ends after it: the
  // start of the paint and hover walks, kept until the events or that
  // time change.
  std::int64_t ViewReachStart(LockToken& token) const;
  const Event* FirstNoteReachingView(LockToken& token, const Sequence& object);
  // The hover note under the pointer on the row, from the walk's start.
  const NoteEvent* FindHoverNote(LockToken& token, const Sequence& object, int row, Point point);
  // Mouse editing.
  // The window's newest queued move in pane coordinates, the older ones
  // dropped; false when none is queued (notes_region_window_*.cpp).
  bool TakeNewestMove(bool leftHeld, Point& point);
  void RehoverWindow();
  int CurrentTool() const noexcept;
  bool IsInNoteArea(Point point) const noexcept;
  // The row of a y, clamped to the rows.
  int RowOfY(int y) const noexcept;
  void PressNoteArea(WidgetEvent& event);
  void PressOnNote(LockToken& token, Sequence& object, NoteEvent& note, WidgetEvent& event);
  void PencilNewNote(LockToken& token, Sequence& object, const NoteEvent* pencilTemplate, int noteNumber,
                     WidgetEvent& event);
  // The move of the selection to the pointer's view time and row; its
  // first call adds a Ctrl-pressed note and takes the selection's bounds.
  void UpdateMoveDrag(std::int64_t time, int row, bool shift);
  // The live resizes to a view time and the live velocity drag to a y.
  void DragNoteStart(std::int64_t time, bool shift);
  void DragNoteEnd(std::int64_t time, bool shift);
  void DragVelocity(int y);
  // The note a live resize drags, under the caller's exclusive hold (the
  // drag is cancelled when it is gone), and the shortest note it leaves.
  NoteEvent* LiveDragNote(LockToken& token, Sequence*& object);
  std::int64_t LiveMinimumLength(bool shift) const;
  // Performs the first step of a live drag and records it.
  void PerformLive(LockToken& token, Sequence& object, LiveNoteAction& live, std::unique_ptr<EditAction> action);
  void ClickPressedNote(WidgetEvent& event);
  void ReleaseRubberBand(WidgetEvent& event);
  void ReleaseMove(WidgetEvent& event);
  NoteRows RowShift(std::int32_t rowDelta) const noexcept;
  void ForgetLiveActions() noexcept;
  bool IsInKeyColumn(Point point) const noexcept;
  // The Note Map dialog of the outer track through the program's runner.
  void OpenNoteMapDialog(int startNote);
  struct DropPlan;
  void PlanDrop(LockToken& token, const WidgetEvent& event, DropPlan& plan) const;
  void DropSequence(const DropPlan& plan);
  void DropFiles(const DropPlan& plan);
  // The play position in view time.
  std::int64_t PlayPosition(LockToken& token) const;
  void SelectKeyNotes(LockToken& token, Sequence& object, int key, NotesHeaderAction action);
  void StartKeyAudition(LockToken& token, int key, int velocity);
  void DragKeyColumn(Point point);
  void ReleaseKeyColumn();
  void StopKeyAudition();
  // With audition on, plays the note as it now is.
  void AuditionNote(const NoteEvent& note);
  // Keys (notes_region_keys.cpp, notes_region_insert.cpp).
  // The visible start (object time) that shows the span, the current one
  // when it shows already.
  std::int64_t ScrollStartToShow(LockToken& token, std::int64_t start, std::int64_t end) const;
  void ScrollToShow(LockToken& token, std::int64_t start, std::int64_t end, int note);
  void SelectOnlyNote(LockToken& token, Sequence& object, NoteEvent& note);
  // A key's edit of the selected notes: the edited object and its
  // selected notes under an exclusive hold; false when there is nothing
  // to edit (or a sample-based object where the step is a grid step).
  struct SelectionEdit {
    ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
    Sequence* object = nullptr;
    std::vector<NoteEvent*> selected;
  };
  bool BeginSelectionEdit(SelectionEdit& edit, bool tickBasedOnly);
  // Performs the action and auditions the first selected note.
  void FinishSelectionEdit(SelectionEdit& edit, std::unique_ptr<EditAction> action);
  bool StepSelection(int direction, bool vertical);
  bool MoveSelectionInTime(int direction);
  bool MoveSelectionByRows(int rows);
  bool ChangeVelocity(int delta);
  bool ChangeLength(int direction);
  void InsertNotes(int modifiers);
  void ScrollToSelection();
  void BeginViewDrag(Point point);
  void UpdateViewDrag(Point point);
  void CancelViewDrag();
  int CursorForDrag() const;
  int CursorForViewDrag() const noexcept;
  int CursorForPoint(Point point) const;

  static void NoteMapThunk(void* self) { static_cast<NotesRegion*>(self)->OnNoteMapChanged(); }
  static void NamesThunk(void* self) { static_cast<NotesRegion*>(self)->OnDeviceNoteNamesChanged(); }
  static void HoverThunk(void* self) { static_cast<NotesRegion*>(self)->RefreshHoverAtCursor(); }
  static void GhostThunk(void* self) { static_cast<NotesRegion*>(self)->InvalidateRows(); }

  // Painting.
  void PaintLanes(Painter& painter, LockToken& token, const Rect& area, const Rect& clip);
  void PaintNotes(Painter& painter, LockToken& token, const Rect& area);
  // While notes are moved: the move's frame darkened and each selected
  // note's box where the move would put it.
  void PaintMovePreview(Painter& painter, LockToken& token, const Rect& area);
  void PaintScaleShading(Painter& painter, LockToken& token, const Rect& area);
  void PaintGhostNotes(Painter& painter, LockToken& token, const Rect& area);
  void PaintKeyHighlight(Painter& painter, const Rect& column);
  // The octave picture scaled to the key column and tinted, made anew
  // only when its size or tint changed.
  Bitmap& KeyboardImage(PixelSize size, ColorValue tint);
  // The semitone's key areas in the highlight colour, at the keyboard
  // picture's size; all twelve are made anew when the colour changes.
  Bitmap& KeyHighlightImage(int semitone);
  void DrawNote(Painter& painter, LockToken& token, const NoteEvent& note, bool highlighted, const Rect& area);
  void PaintPianoKeyboard(Painter& painter, const Rect& clip);
  void PaintDrumNames(Painter& painter, const Rect& clip);

  bool drumMode_ = false;
  bool auditionMode_ = false;
  bool ghostMode_ = false;
  bool wideMode_ = false;
  bool enableMode_ = false;
  bool appliedEnableMode_ = false;
  bool rowsBuilt_ = false;
  bool ghostConnected_ = false;
  // The next rebuild scrolls to the notes (a new object's range is set
  // after it is announced).
  bool scrollToNotesPending_ = false;
  NoteSet enabledNotes_ = NoteSet::All();
  NoteRowTable rows_;
  NoteRowMetrics metrics_;
  int zoomLevelCount_ = 40;
  int zoomLevel_ = kDefaultPianoZoomLevel;
  int verticalScroll_ = 0;
  int anchorContentHeight_ = 2;
  int anchorCentre_ = 1;
  int keyColumnX_ = 0;
  int keyColumnWidth_ = 0;
  Bitmap keyboardImage_;
  ColorValue keyboardTint_ = 0;
  std::array<Bitmap, 12> keyHighlightImages_;
  ColorValue keyHighlightColor_ = 0;
  int notesPainted_ = 0;
  int ghostNotesPainted_ = 0;
  const Sequence* walkStartObject_ = nullptr;
  std::int64_t walkStartTime_ = 0;
  const Event* walkStart_ = nullptr;
  int hoverRow_ = -1;
  const NoteEvent* hoverNote_ = nullptr;
  Rect hoverRect_{};
  Point lastPointer_{-1, -1};
  NotesMouseEdit mouse_;
  NotesViewDrag viewDrag_;
  // A key-column press: the key under the pointer, its velocity, the
  // press's play position (object time), the action entering a note at
  // the release (None before the object's start), and when its held
  // audition began (0: none).
  struct KeyColumnPress {
    int note = -1;
    int velocity = 0;
    std::int64_t pressTime = 0;
    NotesHeaderAction action = NotesHeaderAction::kNone;
    std::uint32_t auditionStartMs = 0;
  };
  static constexpr std::int64_t kHeldAuditionLength = std::int64_t{1} << 32;
  KeyColumnPress keyPress_;
  bool pressCreatedNote_ = false;
  bool lastPressCreatedNote_ = false;
  // The window's left-press count at an Alt press on empty note area.
  std::int32_t altPressCount_ = 0;
  bool hasMoveSelection_ = false;
  bool moveCopies_ = false;
  bool deviceNamesPresent_ = false;
  std::array<std::wstring, kNoteCount> deviceNoteNames_;
  std::unique_ptr<NotesHeaderButtons> headerButtons_ = std::make_unique<NotesHeaderButtons>();
  std::unique_ptr<GridButtonPanel> gridPanel_ = std::make_unique<GridButtonPanel>();
  std::unique_ptr<Widget> keyColumn_ = std::make_unique<Widget>();
  std::vector<std::unique_ptr<KeyRow>> keyRows_;
  SignalCallback noteMapListener_{this, &NotesRegion::NoteMapThunk};
  SignalCallback noteNamesListener_{this, &NotesRegion::NamesThunk};
  SignalCallback hoverListener_{this, &NotesRegion::HoverThunk};
  SignalCallback ghostListener_{this, &NotesRegion::GhostThunk};
};
