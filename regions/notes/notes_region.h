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

#include <cstdint>
#include <memory>

#include "core/project_lock.h"
#include "editor/view/timeline_region.h"
#include "model/tracks/note_map.h"
#include "regions/notes/grid_button_panel.h"
#include "regions/notes/note_row_layout.h"

class NoteMap;
class NotesRegionType;
class Sequence;
class Track;
struct Event;
struct NoteEvent;

class NotesRegion final : public TimelineRegion {
 public:
  static constexpr std::int32_t kElementId = 65702;
  static constexpr int kDefaultPianoZoomLevel = 6;
  static constexpr int kDefaultDrumZoomLevel = 2;
  static constexpr int kDefaultMediumFontHeight = 14;
  static constexpr int kDefaultButtonSize = 21;

  explicit NotesRegion(NotesRegionType& descriptor);
  ~NotesRegion() override;

  NotesRegionType& Settings() const noexcept;

  bool DrumMode() const noexcept { return drumMode_; }
  const NoteRowTable& Rows() const noexcept { return rows_; }
  const NoteRowMetrics& Metrics() const noexcept { return metrics_; }
  int ZoomLevel() const noexcept { return zoomLevel_; }
  int ZoomLevelCount() const noexcept { return zoomLevelCount_; }
  int VerticalScroll() const noexcept { return verticalScroll_; }
  int ContentHeight() const noexcept { return metrics_.ContentHeight(rows_.count); }
  int KeyColumnX() const noexcept { return keyColumnX_; }
  int KeyColumnWidth() const noexcept { return keyColumnWidth_; }
  GridButtonPanel& GridPanel() const noexcept { return *gridPanel_; }

  // A note's bar in pane coordinates (no minimum width applied); false when
  // its note has no row.
  bool GetNoteRect(LockToken& token, const NoteEvent& note, Rect& rect) const;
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

  void OnShown(bool shown) override;
  void Rebuild() override;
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
  int HeaderWidth() const noexcept;
  int TimelineEnd() const noexcept;
  // The program's button size, which the header's button column follows.
  int ButtonSize() const noexcept;
  void ApplyMetrics();
  void UpdateZoomSlider();
  void UpdateScrollBar();
  void RememberAnchor();
  void InvalidateRows();
  // The grid panel in the header left of the keys, vertically centred on
  // the rows; detached when the room is too narrow.
  void PlaceGridPanel();

  // Painting.
  void PaintLanes(Painter& painter, LockToken& token, const Rect& area, const Rect& clip);
  void PaintNotes(Painter& painter, LockToken& token, const Rect& area);
  void DrawNote(Painter& painter, LockToken& token, const NoteEvent& note, const Rect& area);
  void PaintPianoKeyboard(Painter& painter, const Rect& clip);
  void PaintDrumNames(Painter& painter, const Rect& clip);

  bool drumMode_ = false;
  bool wideMode_ = false;
  bool enableMode_ = false;
  bool appliedEnableMode_ = false;
  bool rowsBuilt_ = false;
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
  std::unique_ptr<GridButtonPanel> gridPanel_ = std::make_unique<GridButtonPanel>();
};
