#pragma once
// What a mouse edit of the Tracks pane keeps between its press, its moves
// and its release: the drag modes the pane adds to the timeline base's,
// the pressed event, the moved box of a move or copy, the row of a height
// drag and the live action of a gain, fade or knob drag.

#include <cstdint>

#include "core/refs/object_ref.h"
#include "editor/view/edit_tools.h"
#include "gui/knobs/control_image.h"
#include "gui/widgets/widget.h"

struct Event;
class EditParameterEventAction;
class EditSoundEventFadeAction;

namespace tracks_drag {
constexpr int kTrackHeight = 2;
constexpr int kRubberBand = 3;
constexpr int kTrackMove = 4;
constexpr int kMoveEvents = 5;
constexpr int kSizeStart = 7;
constexpr int kSizeEnd = 8;
constexpr int kStretchStart = 9;
constexpr int kStretchEnd = 10;
constexpr int kGain = 11;
constexpr int kFadeIn = 12;
constexpr int kFadeOut = 13;
constexpr int kKnob = 14;
// The slide and zoom tools' drags of the view.
constexpr int kViewTool = 20;
}  // namespace tracks_drag

// The editor's tools.
namespace tracks_tool = edit_tool;

// What a slide or zoom tool drag started from: the tool, the press and
// whether it lay in the time area, the time range, the scroll top, the
// track zoom and the content height.
struct ViewToolDrag {
  int tool = 0;
  Point press{0, 0};
  bool inTimeArea = false;
  std::int64_t start = 0;
  std::int64_t end = 0;
  int scrollTop = 0;
  int zoom = 100;
  int contentHeight = 0;
};

struct TracksMouseEditValues {
  // The pressed event (compared against the zones, never read unchecked),
  // whether it was selected at the press, and the press's flags and point.
  Event* pressed = nullptr;
  bool pressedWasSelected = false;
  std::uint32_t pressFlags = 0;
  // The flags of the drag's latest move (the cursor shows a copy by them).
  std::uint32_t moveFlags = 0;
  Point pressPoint{0, 0};
  // The modes chosen by a handle act on the first move; the others wait
  // for the pointer to leave the drag box.
  bool activeAtPress = false;
  // The row index the drag started on (rubber band, move) and the row
  // range and span of the moved events.
  int startRow = 0;
  int firstRow = 0;
  int lastRow = 0;
  std::int64_t boxStart = 0;
  std::int64_t boxEnd = 0;
  // A row's height drag: the height to put back, the zoom it started at
  // and the pointer's offset from the row bottom.
  float savedHeight = 0;
  int heightZoom = 0;
  int pressOffset = 0;
  // The gain drag: the gain at the press; the fade drags: the pointer's
  // distance from the fade's edge. The live action of either, with the
  // history stamp it was made at (none until the first move).
  int startGain = 0;
  int handleOffset = 0;
  EditSoundEventFadeAction* live = nullptr;
  std::int32_t liveStamp = 0;
  // The knob drag of a parameter label: its dragger and its live action.
  ControlImage knob;
  EditParameterEventAction* liveKnob = nullptr;
  // A track drag's latest move: whether it found a place, whether it
  // would copy, and its y (the release drops where the marker shows).
  bool trackDropFound = false;
  bool trackDropCopy = false;
  int trackDropY = 0;
  ViewToolDrag viewTool;
};

struct TracksMouseEdit : TracksMouseEditValues {
  // The track whose row a height drag resizes, and the track a header
  // drag moves.
  ObjectRef heightTrack;
  ObjectRef draggedTrack;

  void Clear() {
    static_cast<TracksMouseEditValues&>(*this) = {};
    heightTrack.Set(nullptr);
    draggedTrack.Set(nullptr);
  }
};
