/*
 * Turns a right click on the ruler into menu items and a chosen item into a change of the view or
 * the model. ReadRulerMenuState takes a snapshot of times and texts, BuildRulerMenu derives the
 * items and their greying from it alone, and ExecuteRulerMenuCommand applies a command with the
 * same snapshot. Cursor, punch, loop and marker times are handled in view time on the outermost
 * object, while the segment belongs to the edited object and is kept in its own time, with a
 * view-time copy for comparing and zooming.
 */
#include "regions/ruler/time_ruler_menu.h"

#include <algorithm>
#include <string_view>

#include "core/project_lock.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "gui/windows/menu_builder.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "regions/ruler/time_ruler_region.h"

namespace {

using namespace ruler_menu;

// The text comes from the outer object's own position format; a length of zero or less gives an
// empty string.
std::wstring PositionText(const Sequence& top, std::int64_t position) {
  wchar_t text[33];
  const int length = top.FormatPosition(text, std::size(text), position);
  return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

// "{}" of the pattern replaced by the position text.
std::wstring WithPosition(std::wstring_view pattern, const std::wstring& position) {
  std::wstring text(pattern);
  if (const auto at = text.find(L"{}"); at != std::wstring::npos) text.replace(at, 2, position);
  return text;
}

// The item is appended before it is greyed, because EnableItem addresses it by its id.
void Add(MenuBuilder& menu, int id, std::wstring_view text, bool grayed) {
  menu.AddItemText(id, text);
  if (grayed) menu.EnableItem(id, false);
}

// The start and end of a range with the end nearer to the time moved to it.
void MoveNearerBoundary(std::int64_t time, std::int64_t& start, std::int64_t& end) {
  // With a range of 100 to 200 the midpoint is 150: time 120 gives 120 to 200, while 150 and 250
  // both move the end, so a tie goes to the end.
  if (time < (start + end) / 2)
    start = time;
  else
    end = time;
  // Matters for a range that arrives reversed: 200 to 100 with time 120 becomes 120 to 100 and is
  // swapped to 100 to 120.
  if (end < start) std::swap(start, end);
}

}  // namespace

// Walks the events once and stops at the first marker past the position, so it relies on the
// events coming in position order. Of several markers at one position the last one counts. With
// markers at 0 and 960 and position 500, the section is 0 to 960; if the first marker has length
// 200 it is 0 to 200, even though 500 lies beyond it.
bool MarkerSectionAround(const Sequence& object, std::int64_t position, std::int64_t& start, std::int64_t& end) {
  const Event* section = nullptr;
  const Event* next = nullptr;
  for (const Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e)) {
    if (e->Kind() != EventKind::Marker) continue;
    if (e->position > position) {
      next = e;
      break;
    }
    section = e;
  }
  if (section == nullptr) return false;
  start = section->position;
  end = section->length > 0 ? section->position + section->length
                            : next != nullptr ? next->position : object.GetEndPosition();
  // An empty section counts as none. The outputs are already written by then, so callers may use
  // them only after true.
  return end > start;
}

bool ReadRulerMenuState(LockToken& token, const EditorView& view, std::int64_t clicked, std::int64_t cursor,
                        RulerMenuState& state) {
  const Sequence* edited = view.GetEditedObject(token);
  if (edited == nullptr) return false;
  // Without an outer object the edited object is itself the outermost one, and its time serves as
  // view time.
  const Sequence* top = view.GetOuterObject() != nullptr ? view.GetOuterObject() : edited;
  state.clicked = clicked;
  state.cursor = cursor;
  // Can be negative when the click lies before the edited object's start; the menu and the segment
  // commands test for that.
  state.clickedInObject = view.FromViewTime(token, clicked);
  state.cursorInObject = view.FromViewTime(token, cursor);
  state.clickedText = PositionText(*top, clicked);
  state.cursorText = PositionText(*top, cursor);
  const EditorViewServices& services = GetEditorViewServices();
  // The service is an optional callback; without it the link reads as off.
  state.linked = services.linkEditAndPlayCursor && services.linkEditAndPlayCursor();
  state.ownsRanges = OwnsPunchAndLoop(top);
  state.segmentStart = edited->GetSelectionStart();
  state.segmentEnd = edited->GetSelectionEnd();
  state.segmentViewStart = view.ToViewTime(token, state.segmentStart);
  state.segmentViewEnd = view.ToViewTime(token, state.segmentEnd);
  std::int64_t start = 0;
  std::int64_t end = 0;
  // The extent is in the edited object's time, hence the conversion to view time below.
  state.hasSelection = edited->GetSelectionExtent(start, end);
  state.selectionStart = state.hasSelection ? view.ToViewTime(token, start) : 0;
  state.selectionEnd = state.hasSelection ? view.ToViewTime(token, end) : 0;
  // Nothing selected: the marker section around the cursor.
  if (!state.hasSelection && MarkerSectionAround(*top, cursor, start, end)) {
    // The section comes from the outer object's markers, so its times are stored without
    // conversion. hasSelectedEvents stays separate, which lets the menu tell this fallback from a
    // real selection.
    state.hasSelection = true;
    state.selectionStart = start;
    state.selectionEnd = end;
  }
  state.hasSelectedEvents = edited->GetSelectedEventCount() > 0;
  state.punchIn = top->GetPunchStart();
  state.punchOut = top->GetPunchEnd();
  state.loopStart = top->GetLoopStart();
  state.loopEnd = top->GetLoopEnd();
  return true;
}

// An item is greyed when it would leave things as they are or has no range to work on. The order
// of the calls is the order in the menu.
void BuildRulerMenu(MenuBuilder& menu, const RulerMenuState& s) {
  // A segment ending before 1 counts as no segment. A marker section does not clear this flag, so
  // inside one the cursor-at-selection items and the selection zoom stay grey while the "around
  // Selection" items, which test emptyExtent, can be used.
  const bool noSelection = s.segmentEnd < 1 && !s.hasSelectedEvents;
  const bool emptyExtent = !s.hasSelection || s.selectionStart == s.selectionEnd;
  Add(menu, kLinkCursors, L"Link Edit Cursor to Play Cursor\tCtrl+E", false);
  menu.CheckItem(kLinkCursors, s.linked);
  menu.AddSeparator();
  Add(menu, kSetCursor, WithPosition(L"Set Cursor ({})", s.clickedText), s.clicked == s.cursor);
  Add(menu, kCursorAtSelectionStart, L"Set Cursor at Selection Start\tCtrl+Q",
      noSelection || s.selectionStart == s.cursor);
  Add(menu, kCursorAtSelectionEnd, L"Set Cursor at Selection End\tCtrl+W", noSelection || s.selectionEnd == s.cursor);
  menu.AddSeparator();
  // Left out rather than greyed for a click before the object's start, where no segment boundary
  // can be placed.
  if (s.clickedInObject >= 0) {
    Add(menu, kSegmentStart, WithPosition(L"Set Segment Start ({})", s.clickedText), s.clickedInObject == s.segmentStart);
    Add(menu, kSegmentEnd, WithPosition(L"Set Segment End ({})", s.clickedText), s.clickedInObject == s.segmentEnd);
  }
  Add(menu, kSegmentAtCursor, WithPosition(L"Set Segment at Cursor ({})\tShift+J", s.cursorText),
      s.cursorInObject < 0 || s.cursorInObject == s.segmentStart || s.cursorInObject == s.segmentEnd);
  // Compared in view time, since the selection is held in view time and the segment's own values
  // are not.
  Add(menu, kSegmentAroundSelection, L"Set Segment around Selection\tAlt+J",
      emptyExtent || (s.selectionStart == s.segmentViewStart && s.selectionEnd == s.segmentViewEnd));
  menu.AddSeparator();
  // Objects without punch and loop ranges get neither group, nor its separator.
  if (s.ownsRanges) {
    Add(menu, kPunchIn, WithPosition(L"Set Punch In ({})", s.clickedText), s.clicked == s.punchIn);
    Add(menu, kPunchOut, WithPosition(L"Set Punch Out ({})", s.clickedText), s.clicked == s.punchOut);
    Add(menu, kPunchAtCursor, WithPosition(L"Set Punch at Cursor ({})\tShift+K", s.cursorText),
        s.cursor == s.punchIn || s.cursor == s.punchOut);
    Add(menu, kPunchAroundSelection, L"Set Punch around Selection\tAlt+K",
        emptyExtent || (s.selectionStart == s.punchIn && s.selectionEnd == s.punchOut));
    menu.AddSeparator();
    Add(menu, kLoopStart, WithPosition(L"Set Loop Start ({})", s.clickedText), s.clicked == s.loopStart);
    Add(menu, kLoopEnd, WithPosition(L"Set Loop End ({})", s.clickedText), s.clicked == s.loopEnd);
    Add(menu, kLoopAtCursor, WithPosition(L"Set Loop at Cursor ({})\tShift+L", s.cursorText),
        s.cursor == s.loopStart || s.cursor == s.loopEnd);
    Add(menu, kLoopAroundSelection, L"Set Loop around Selection\tAlt+L",
        emptyExtent || (s.selectionStart == s.loopStart && s.selectionEnd == s.loopEnd));
    menu.AddSeparator();
  }
  Add(menu, kZoomFull, L"Zoom Full Range\tCtrl+Home", false);
  Add(menu, kZoomSelection, L"Zoom Selection\tCtrl+End", noSelection);
  Add(menu, kZoomSegment, L"Zoom Segment Range", s.segmentEnd == s.segmentStart);
  Add(menu, kZoomPunch, L"Zoom Punch Range", s.punchOut == s.punchIn);
  Add(menu, kZoomLoop, L"Zoom Loop Range", s.loopEnd == s.loopStart);
}

// Works from the times captured when the state was read, so the result matches the positions shown
// in the menu even if the play position has moved on since.
bool ExecuteRulerMenuCommand(EditorView& view, int id, const RulerMenuState& s) {
  // The zooms change only the view.
  switch (id) {
    case kZoomFull: view.ShowWholeObject(); return true;
    case kZoomSelection: view.ShowSelection(); return true;
    case kZoomSegment: view.SetTimeRange(s.segmentViewStart, s.segmentViewEnd); return true;
    case kZoomPunch: view.SetTimeRange(s.punchIn, s.punchOut); return true;
    case kZoomLoop: view.SetTimeRange(s.loopStart, s.loopEnd); return true;
    default: break;
  }
  // Taken only after the zooms have returned, so these run without the exclusive lock held here.
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* edited = view.GetEditedObject(token);
  Sequence* top = view.GetOuterObject() != nullptr ? view.GetOuterObject() : edited;
  if (top == nullptr) return false;
  switch (id) {
    case kSegmentStart:
      // Returns true even when the negative time is refused, because the id was still one of the
      // ruler's commands.
      if (s.clickedInObject >= 0) edited->SetSelectionStart(token, s.clickedInObject);
      return true;
    case kSegmentEnd:
      if (s.clickedInObject >= 0) edited->SetSelectionEnd(token, s.clickedInObject);
      return true;
    case kSegmentAtCursor: {
      std::int64_t start = s.segmentStart;
      std::int64_t end = s.segmentEnd;
      // Without a segment there is no boundary to move, so both ends go to the cursor: at 480 the
      // segment becomes 480 to 480, and using the command again at 960 stretches it to 480 to 960.
      if (end < 1)
        start = end = s.cursorInObject;
      else
        MoveNearerBoundary(s.cursorInObject, start, end);
      edited->SetSelectionRange(token, start, end);
      return true;
    }
    case kSegmentAroundSelection: {
      std::int64_t start = 0;
      std::int64_t end = 0;
      // The extent is read again under the lock and is already in object time. Only the marker
      // section, known from the snapshot alone, has to be converted back from view time.
      if (edited->GetSelectionExtent(start, end))
        edited->SetSelectionRange(token, start, end);
      else if (s.hasSelection)
        edited->SetSelectionRange(token, view.FromViewTime(token, s.selectionStart), view.FromViewTime(token, s.selectionEnd));
      return true;
    }
    case kPunchIn: top->SetPunchStart(token, s.clicked); return true;
    case kPunchOut: top->SetPunchEnd(token, s.clicked); return true;
    case kPunchAtCursor:
    case kPunchAroundSelection: {
      std::int64_t start = s.punchIn;
      std::int64_t end = s.punchOut;
      if (id == kPunchAtCursor)
        MoveNearerBoundary(s.cursor, start, end);
      else if (s.hasSelection)
        start = s.selectionStart, end = s.selectionEnd;
      else
        return true;
      top->SetPunchRange(token, start, end);
      // Setting the whole range also switches punch in and out on, so that it takes effect at
      // once.
      top->SetPunchInEnabled(token, true);
      top->SetPunchOutEnabled(token, true);
      return true;
    }
    case kLoopStart: top->SetLoopStart(token, s.clicked); return true;
    case kLoopEnd: top->SetLoopEnd(token, s.clicked); return true;
    case kLoopAtCursor:
    case kLoopAroundSelection: {
      std::int64_t start = s.loopStart;
      std::int64_t end = s.loopEnd;
      // The same boundary rule as for punch, in view time; with no selection or marker section the
      // around command changes nothing, yet still counts as handled.
      if (id == kLoopAtCursor)
        MoveNearerBoundary(s.cursor, start, end);
      else if (s.hasSelection)
        start = s.selectionStart, end = s.selectionEnd;
      else
        return true;
      top->SetLoopRange(token, start, end);
      top->SetLoopEnabled(token, true);
      return true;
    }
    default:
      // The link and edit cursor commands also end here, as neither switch has a case for them;
      // the caller has to carry them out.
      return false;
  }
}
