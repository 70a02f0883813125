#pragma once
// What a mouse edit of the Notes pane keeps between its press, its moves
// and its release: the drag modes the pane adds to the timeline base's,
// the pressed note, the moved selection's bounds, the live actions of the
// resize and velocity drags and the vertical state a view drag restores.

#include <cstdint>

#include "editor/view/edit_tools.h"
#include "gui/widgets/widget.h"

class EditAction;
struct NoteEvent;

namespace notes_drag {
constexpr int kRubberBand = 3;
constexpr int kMoveNotes = 5;
constexpr int kNoteStarts = 7;
constexpr int kNoteEnds = 8;
constexpr int kVelocity = 38;
constexpr int kKeyColumn = 39;
}  // namespace notes_drag

// One live action of a drag: performed at its first step, then changed and
// redone in place while the object's history still ends with it (its stamp
// unchanged).
struct LiveNoteAction {
  EditAction* action = nullptr;
  std::int32_t stamp = 0;
  // The start or end the drag began from (resize drags).
  std::int64_t origin = 0;
};

struct NotesMouseEdit {
  // The pressed note (compared against the hover note, never read
  // unchecked), whether it was selected at the press, and the press flags.
  NoteEvent* pressed = nullptr;
  bool pressedWasSelected = false;
  std::uint32_t pressFlags = 0;
  // The row of the press (rubber band, move) and the press time in object
  // time.
  int pressRow = 0;
  std::int64_t pressTime = 0;
  // Edge drags started on a note's edge: the pointer's pixel offset from
  // the edge.
  bool hasPixelOffset = false;
  int pixelOffset = 0;
  // The moved selection: earliest start, latest end, top and bottom row.
  std::int64_t earliest = 0;
  std::int64_t latest = 0;
  int topRow = 0;
  int bottomRow = 0;
  bool proportionalResize = false;
  int lastAuditioned = -1;
  LiveNoteAction liveStart;
  LiveNoteAction liveEnd;
  LiveNoteAction liveVelocity;
};

// A zoom or slide tool's drag: the tool, the press point's y, and the
// view it restores on cancel.
struct NotesViewDrag {
  int tool = 0;
  int pressY = 0;
  std::int64_t savedStart = 0;
  std::int64_t savedEnd = 0;
  int savedScroll = 0;
  int savedLevel = 0;
  int savedContentHeight = 0;
  int savedAnchorHeight = 0;
  int savedAnchorCentre = 0;
};
