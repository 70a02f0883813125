#pragma once
// The ruler's context menu: the edit cursor, the segment, the punch range
// and the loop range set at the clicked time, at the edit cursor or around
// the selection, the cursor link, and zooms to a range. Built from a
// snapshot of the times it offers, so that building and greying need no
// view; the commands run on the model under the exclusive lock.

#include <cstdint>
#include <string>

#include "core/project_lock.h"

class EditorView;
class MenuBuilder;
class Sequence;

namespace ruler_menu {

constexpr int kLinkCursors = 33280;
constexpr int kSetCursor = 33339;
constexpr int kCursorAtSelectionStart = 33340;
constexpr int kCursorAtSelectionEnd = 33341;
constexpr int kSegmentStart = 33342;
constexpr int kSegmentEnd = 33343;
constexpr int kSegmentAtCursor = 33344;
constexpr int kSegmentAroundSelection = 33345;
constexpr int kPunchIn = 33346;
constexpr int kPunchOut = 33347;
constexpr int kPunchAtCursor = 33348;
constexpr int kPunchAroundSelection = 33351;
constexpr int kLoopStart = 33354;
constexpr int kLoopEnd = 33355;
constexpr int kLoopAtCursor = 33356;
constexpr int kLoopAroundSelection = 33357;
constexpr int kZoomFull = 33358;
constexpr int kZoomSelection = 33359;
constexpr int kZoomSegment = 33360;
constexpr int kZoomPunch = 33361;
constexpr int kZoomLoop = 33362;

}  // namespace ruler_menu

// Times in the view's time base unless named for the edited object.
struct RulerMenuState {
  std::int64_t clicked = 0;
  std::int64_t cursor = 0;
  std::int64_t clickedInObject = 0;
  std::int64_t cursorInObject = 0;
  std::wstring clickedText;
  std::wstring cursorText;
  bool linked = false;
  bool ownsRanges = false;
  // The edited object's segment, in its own time and in view time.
  std::int64_t segmentStart = 0;
  std::int64_t segmentEnd = 0;
  std::int64_t segmentViewStart = 0;
  std::int64_t segmentViewEnd = 0;
  // The segment, else the selected events' span, else the marker section
  // around the cursor.
  bool hasSelection = false;
  std::int64_t selectionStart = 0;  // view time
  std::int64_t selectionEnd = 0;
  bool hasSelectedEvents = false;
  std::int64_t punchIn = 0;
  std::int64_t punchOut = 0;
  std::int64_t loopStart = 0;
  std::int64_t loopEnd = 0;
};

// The section of the object's markers around a position: from the last
// marker at or before it to that marker's end, or, for a marker without a
// length, to the next marker or the object's end; false before the first
// marker.
bool MarkerSectionAround(const Sequence& object, std::int64_t position, std::int64_t& start, std::int64_t& end);

// The state at a click, with the cursor taken from the range owner's play
// position; false when nothing is edited.
bool ReadRulerMenuState(LockToken& token, const EditorView& view, std::int64_t clicked, std::int64_t cursor,
                        RulerMenuState& state);
void BuildRulerMenu(MenuBuilder& menu, const RulerMenuState& state);
// Runs one of the ruler's own commands; false for any other id.
bool ExecuteRulerMenuCommand(EditorView& view, int id, const RulerMenuState& state);
