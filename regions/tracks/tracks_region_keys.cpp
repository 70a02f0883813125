// The Tracks pane's keys on the focus track: Page Up and Page Down move
// the focus to the neighbouring track (Shift: the first or last row; Ctrl:
// the track moves), the letters toggle the focus track's states (X its
// input or device mapping bypass), + and -
// open and close its child tracks, Delete deletes it when nothing is
// selected, the Applications key opens its menu and Tab passes the focus
// on to the next pane. Other keys go on to
// the timeline pane's handling.
#include <algorithm>

#include "editor/profiles/tracks_region_type.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/tracks/track_windows.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/tracks/plugin_editor_command.h"
#include "editor/tracks/track_state_commands.h"
#include "editor/tracks/track_structure_commands.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"

namespace {

// Turns key events into focus moves, scrolling and track commands. OnKey tries keys that need no
// focus track first, then those acting on the focus track, and hands what it does not use to
// TimelineRegion. The focus pointer is read under a short shared lock and compared again under the
// exclusive lock before the toggles use it. Helpers such as FocusTrack, ScrollToFocusTrack and
// OpenFocusEvent take the project lock themselves, so OnKey calls them with its own guard ended or
// released.
constexpr int kPageUp = 0x21, kPageDown = 0x22, kDelete = 0x2E, kApplications = 0x5D;
constexpr int kReturn = 0x0D, kEnd = 0x23, kHome = 0x24, kInsert = 0x2D;
constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
constexpr int kAdd = 0x6B, kSubtract = 0x6D, kPlus = 0xBB, kMinus = 0xBD;

// The neighbouring sibling of the chain top whose chain end shows.
Track* SiblingTrack(Track& focus, bool next) {
  // The walk goes over the parent's children from the chain top, but visibility and the result are
  // taken from each sibling's chain end. With siblings A, B (hidden) and C, going on from A gives
  // C's chain end.
  Track* top = focus.ChainTop();
  Track* parent = top->GetParent();
  if (parent == nullptr) return nullptr;
  for (Track* t = next ? parent->NextChild(top) : parent->PreviousChild(top); t != nullptr;
       t = next ? parent->NextChild(t) : parent->PreviousChild(t))
    if (!t->ChainEnd()->hidden) return t->ChainEnd();
  return nullptr;
}

// The commands Return opens the focus event with (they act on the
// selected event, which the focus event is): its editor, its dialogs and
// the properties of its source.
constexpr int kMarkerProperties = 33292, kTempoProperties = 33296, kOpenSequence = 33263, kOpenSound = 33265,
              kSequenceProperties = 33264, kSoundProperties = 33266, kSoundEventProperties = 33267,
              kParameterEventProperties = 33268;

}  // namespace

// Picks at most one target under the shared lock, a track or a command, and opens it once the lock
// is gone. The branch order matters, as the first branch that fits ends the choice even if it sets
// nothing.
void TracksRegion::OpenFocusEvent(int modifiers, Track& focus) {
  ObjectRef track;
  int command = 0;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Arrangement* arrangement = EditedArrangement(token);
    if (arrangement == nullptr) return;
    const Event* current = arrangement->GetCurrentEvent();
    if (current == nullptr) {
      // Without a current event only Alt does something, and only if the passed track is still the
      // focus.
      if (modifiers == kKeyAlt && arrangement->GetFocusTrack() == &focus) track.Set(&focus);
    } else if (current->Kind() == EventKind::Marker || current->Kind() == EventKind::Tempo) {
      // Shift leaves markers and tempo events alone; Alt opens the same properties as no modifier.
      if (modifiers != kKeyShift) command = current->Kind() == EventKind::Marker ? kMarkerProperties : kTempoProperties;
    } else if (modifiers == kKeyShift) {
      // Shift is used up here, so with it a parameter event never reaches its own branch below.
      if (current->IsSound()) command = kSoundEventProperties;
    } else if (modifiers == kKeyAlt && current->IsSource()) {
      command = current->IsSeq() ? kSequenceProperties : kSoundProperties;
    } else if (current->IsSource() && modifiers == 0) {
      command = current->IsSeq() ? kOpenSequence : kOpenSound;
    } else if (current->IsParam()) {
      command = kParameterEventProperties;
    }
  }
  // Dialogs and editors run without the lock.
  if (track.Get() != nullptr) EditTrackProperties(track);
  if (command != 0) RouteCommand(command);
}

void TracksRegion::FocusTrack(Track* track) {
  EditorView* view = View();
  if (view == nullptr || track == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = view->GetEditedArrangement(token);
  if (arrangement == nullptr) return;
  // Nothing is done when the track already has the focus and neither events nor a time range are
  // selected. With a selection left, the call goes through even for the same track.
  if (arrangement->GetFocusTrack() == track && arrangement->GetSelectedEventCount() == 0 &&
      arrangement->GetSelectionStart() == arrangement->GetSelectionEnd())
    return;
  arrangement->FocusTrackAndSelect(token, track);
}

// Finds the scroll position closest to the current one that shows the row with its block. With the
// row at y 500, the block ending at 540, space 3 and a pane 300 high, the range is 243 to 497: a
// scrollTop_ of 100 becomes 243, and 600 becomes 497.
int TracksRegion::ScrollTopForRow(const Row& row) const {
  const TracksRegionType* settings = Settings();
  const int space = settings != nullptr ? settings->trackSpace : 3;
  // The row's block: the row and the rows indented further right after it.
  std::size_t at = 0;
  while (at < rows_.size() && rows_[at].get() != &row) ++at;
  // If the row is not in rows_, this equals the size, the loop does not run and the row's own
  // bottom is used.
  std::size_t last = at;
  while (last + 1 < rows_.size() && rows_[last + 1]->rect.x > row.rect.x) ++last;
  const int bottom = last < rows_.size() ? rows_[last]->rect.Bottom() : row.rect.Bottom();
  const int lowest = bottom + space - RectRef().height;
  const int highest = row.rect.y - space;
  // The upper bound is applied after the lower one, so a block taller than the pane shows its top
  // rather than its end. The outer max keeps the result from going negative.
  return std::max(0, std::min(std::max(scrollTop_, lowest), highest));
}

void TracksRegion::ScrollToFocusTrack() {
  EditorView* view = View();
  if (view == nullptr) return;
  int target = scrollTop_;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Arrangement* arrangement = view->GetEditedArrangement(token);
    Track* focus = arrangement != nullptr ? arrangement->GetFocusTrack() : nullptr;
    // A hidden focus track skips this lookup and is sought among the rows' own track references
    // below.
    const Row* row = focus != nullptr && !focus->hidden ? RowOfTrack(focus) : nullptr;
    if (row == nullptr) {
      for (const auto& r : rows_)
        if (r->track.Get() == focus) row = r.get();
    }
    if (row == nullptr) return;
    target = ScrollTopForRow(*row);
  }
  // The animation starts after the guard's scope has ended; only the target was worked out under
  // the lock.
  if (target != scrollTop_) AnimateScrollTo(view->GetObjectVisibleStart(), scrollTop_, target);
}

// The rows are rebuilt first because the scroll target is computed from their rectangles.
void TracksRegion::ShowFocusTrack() {
  Rebuild();
  ScrollToFocusTrack();
}

bool TracksRegion::OnKey(int virtualKey, int keyFlags) {
  EditorView* view = View();
  const int modifiers = keyFlags & (kKeyShift | kKeyCtrl | kKeyAlt);
  const bool released = (keyFlags & kKeyReleased) != 0;
  // True for the initial press only, neither for a repeat nor for the release.
  const bool first = !released && (keyFlags & kKeyRepeat) == 0;
  Track* focus = nullptr;
  if (view != nullptr) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (Arrangement* arrangement = view->GetEditedArrangement(token)) focus = arrangement->GetFocusTrack();
  }
  if (view == nullptr) return TimelineRegion::OnKey(virtualKey, keyFlags);
  // Tab, like the arrows, Insert, Home and End below, is handled before the focus check and so
  // works without a focus track.
  if (PassFocusOnTab(virtualKey, keyFlags)) return true;
  if (!released) {
    const bool arrow = virtualKey == kLeft || virtualKey == kRight || virtualKey == kUp || virtualKey == kDown;
    if (arrow && modifiers == 0) return NavigateByKey(virtualKey);
    if ((virtualKey == kLeft || virtualKey == kRight) && modifiers == kKeyCtrl) {
      MoveSelectionByGrid(virtualKey == kRight);
      return true;
    }
    if (virtualKey == kInsert) {
      DuplicateSelection(modifiers);
      return true;
    }
    if ((virtualKey == kHome || virtualKey == kEnd) && modifiers == 0) {
      // Repeats of Home and End do nothing but still count as handled.
      if (first) NavigateByKey(virtualKey);
      return true;
    }
  }
  if (focus == nullptr) return TimelineRegion::OnKey(virtualKey, keyFlags);

  if (virtualKey == kApplications) {
    // The menu opens on release; the press is used up here so that the timeline pane does not
    // handle it.
    if (!released) return true;
    if (const Row* row = RowOfTrack(focus)) {
      ObjectRef track;
      track.Set(focus);
      const Point origin = AbsolutePosition();
      // Row rectangles are in scrolled content coordinates, so scrollTop_ comes off: origin 100,
      // row at 340 and scroll 300 give 140.
      TrackMenu::Show(*view, {origin.x + row->rect.x, origin.y + row->rect.y - scrollTop_}, nullptr, track,
                      TrackMenu::kTrackList);
    }
    return true;
  }
  if (released) return TimelineRegion::OnKey(virtualKey, keyFlags);

  if (virtualKey == kPageUp || virtualKey == kPageDown) {
    const bool down = virtualKey == kPageDown;
    // The inner scope ends the exclusive lock before ScrollToFocusTrack takes its shared one.
    if (modifiers == kKeyCtrl) {
      {
        ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
        track_commands::MoveTrack(token, *focus, down ? 1 : -1);
      }
      ScrollToFocusTrack();
      return true;
    }
    Track* next = nullptr;
    if (modifiers == 0) {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      next = SiblingTrack(*focus, down);
    } else if (modifiers == kKeyShift && !rows_.empty()) {
      next = (down ? rows_.back() : rows_.front())->GetTrack();
    } else {
      return TimelineRegion::OnKey(virtualKey, keyFlags);
    }
    // With no neighbour the focus stays put, but the key is still used up.
    if (next != nullptr) {
      FocusTrack(next);
      ScrollToFocusTrack();
    }
    return true;
  }
  // Repeats stop here, so holding a letter down does not flip its state back and forth.
  if (!first) return TimelineRegion::OnKey(virtualKey, keyFlags);

  const bool plain = modifiers == 0;
  const bool noCtrlAlt = (modifiers & (kKeyCtrl | kKeyAlt)) == 0;
  const std::uint32_t flags = static_cast<std::uint32_t>(modifiers);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = view->GetEditedArrangement(token);
  // The focus was read under an earlier lock and may have changed since; the pointer is compared
  // before it is used, and on a mismatch the key is dropped.
  if (arrangement == nullptr || arrangement->GetFocusTrack() != focus) return true;
  switch (virtualKey) {
    case kReturn:
      if ((keyFlags & kKeyKeypad) != 0 || (modifiers != 0 && modifiers != kKeyShift && modifiers != kKeyAlt)) break;
      // OpenFocusEvent takes its own lock and opens dialogs, so this one has to go first.
      token.Release();
      OpenFocusEvent(modifiers, *focus);
      return true;
    case kDelete:
      // With events or a time range selected, Delete goes on to the timeline pane instead.
      if (!plain || arrangement->GetSelectedEventCount() != 0 ||
          arrangement->GetSelectionStart() != arrangement->GetSelectionEnd())
        break;
      DeleteTrack(token, *focus, true, false);
      return true;
    case 'B':
      ToggleTrackBounce(token, *focus, flags);
      return true;
    case 'E':
      if (!plain) break;
      TogglePluginEditor(token, *focus);
      return true;
    case 'G':
      if (plain) ToggleCollapseChildTracks(token, *focus);
      else if (modifiers == kKeyCtrl) ToggleHideChildTracks(token, *focus);
      else break;
      return true;
    case 'H':
      if (plain) ToggleMinimizeTrackLane(token, *focus);
      else if (modifiers == kKeyCtrl) ToggleHideTrackLane(token, *focus);
      else break;
      return true;
    case 'M':
      if (!noCtrlAlt) break;
      ToggleTrackMute(token, *focus, flags);
      return true;
    case 'R':
      if (!noCtrlAlt) break;
      ToggleTrackRecordArm(token, *focus, flags);
      return true;
    case 'S':
      if (!noCtrlAlt && modifiers != (kKeyShift | kKeyAlt)) break;
      ToggleTrackSolo(token, *focus, flags);
      return true;
    case 'X': {
      if (!plain) break;
      // A parameter track's switch is its host's.
      Track* t = focus->IsParameterTrack() && focus->GetParent() != nullptr ? focus->GetParent()->ChainEnd() : focus;
      // A track without a parent has nothing switched, yet the key counts as handled.
      if (t->GetParent() == nullptr) return true;
      if (t->GetInputMap() != nullptr || arrangement->GetAutoInputTrack() == t)
        ToggleInputMapBypass(token, *t);
      else
        ToggleDeviceMapBypass(token, *t);
      return true;
    }
    case kAdd:
    case kPlus:
    case kSubtract:
    case kMinus: {
      if (!plain) break;
      const bool open = virtualKey == kAdd || virtualKey == kPlus;
      Track& root = *focus->ChainEnd();
      root.SetChildTracksCollapsed(token, !open);
      // Opening also unhides the children; closing leaves their hidden state as it is.
      if (open) root.SetChildTracksHidden(token, false);
      return true;
    }
    default:
      break;
  }
  // Cases that break out end up here, and the base handler runs without the lock.
  token.Release();
  return TimelineRegion::OnKey(virtualKey, keyFlags);
}
