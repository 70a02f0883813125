// The editor view's keys: those the focused region declined. Most run a
// command of the view's own handler; the rest change the visible range,
// the tool or the grid, undo and redo the edited object's steps, or move
// the play object's punch, loop and selection boundaries, or switch its
// recording and metronome on and off. Letters released
// with Alt open the menus of the toolbar's elements.

#include <algorithm>
#include <vector>

#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/commands/editor_command_context.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/region.h"
#include "engine/transport/transport_controller.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/widget_window.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/undo_history.h"
#include "model/sounds/sound.h"

namespace {

using namespace editor_commands;

// Masks out the keypad, repeat and release flags, so that the shortcuts can compare modifiers for
// equality.
constexpr int kModifiers = kKeyShift | kKeyCtrl | kKeyAlt;
constexpr int kCtrlAlt = kKeyCtrl | kKeyAlt;
constexpr int kAltShift = kKeyAlt | kKeyShift;

// Windows virtual-key codes.
constexpr int kCtrlKey = 0x11;
constexpr int kSpace = 0x20;
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kRight = 0x27;
constexpr int kDelete = 0x2E;
constexpr int kReturn = 0x0D;
constexpr int kNumpad0 = 0x60;
constexpr int kDecimal = 0x6E;

// The toolbar's tool buttons are its elements from Select (tool 1) to
// Zoom X/Y (tool 9).
constexpr int kFirstToolElement = 65736;
constexpr int kToolCount = 9;

// Command ids the keys run.
constexpr int kLocatePreviousGrid = 33444;
constexpr int kLocateNextGrid = 33445;
constexpr int kLocatePreviousPoint = 33446;
constexpr int kLocateNextPoint = 33447;
constexpr int kSelectPlayTarget = 33440;
constexpr int kStartOrStop = 33441;
constexpr int kCursorStart = 33340;
constexpr int kCursorTail = 33341;
constexpr int kSelectAllAudio = 33169;
constexpr int kSelectAllAudioFrom = 33170;
constexpr int kSelectAllEvents = 33171;
constexpr int kSelectAllFromCursor = 33172;
constexpr int kResetSelection = 33174;
// The track ids 33184 and 33182 have no row in the command table, nor has the sticky note id
// 32963; they go through TrackMenu rather than Run.
constexpr int kCopySegment = 33202, kCopyEvents = 33196, kCopyTracks = 33184;
constexpr int kCutSegment = 33201, kCutEvents = 33194, kCutTracks = 33182;
constexpr int kInsertEvents = 33198;
constexpr int kReplaceEffectChain = 33188;
constexpr int kLinkCursor = 33280;
constexpr int kMuteEvents = 33213, kUnmuteEvents = 33215;
constexpr int kStickyNote = 32963;
constexpr int kBundleEvents = 33210, kUnbundleEvents = 33211;
constexpr int kDeleteEvents = 33207, kDeleteSegment = 33208;
constexpr int kSaveProject = 32921, kSaveSound = 32951;
constexpr int kSplit = 33239, kClone = 33242;

// Keypad digits have codes of their own (4 is 0x64), so the digits above the letters do not match.
bool IsKeypadDigit(int key, int digit) { return key == kNumpad0 + digit; }

// Alt released: the toolbar element whose menu the key opens, 0 for none.
std::int32_t MenuElementOfKey(int key) {
  switch (key) {
    case 'E': return 65646;
    case 'F': return 65642;
    case 'T': return 65644;
    case 'V': return 65648;
    case 'G': return 65748;
    case 'Z': return 65734;
    case 'Y': return 65735;
    default: return 0;
  }
}

// The tools of the tool buttons of the editor's toolbars, in region and
// element order.
std::vector<int> ToolbarTools(const EditorView& view) {
  std::vector<int> tools;
  for (const auto& region : view.GetRegions()) {
    const auto* toolbar = dynamic_cast<const ToolbarRegionType*>(region->Descriptor());
    if (toolbar == nullptr) continue;
    // Element 65736 gives tool 1 and 65744 gives tool 9. A tool shown on two toolbars appears
    // twice in the list.
    for (const std::int32_t id : toolbar->elementIds)
      if (id >= kFirstToolElement && id < kFirstToolElement + kToolCount) tools.push_back(id - kFirstToolElement + 1);
  }
  return tools;
}

// D: the tool before the current one's button; F: the one after it.
int NeighbourTool(const std::vector<int>& tools, int current, bool next) {
  // The first match counts and the ends do not wrap. With tools 1, 2, 5 and current 2, next gives
  // 5 and previous gives 1; from 5, next gives 0, as it does when the current tool has no button.
  const auto at = std::find(tools.begin(), tools.end(), current);
  if (at == tools.end()) return 0;
  if (next) return at + 1 != tools.end() ? *(at + 1) : 0;
  return at != tools.begin() ? *(at - 1) : 0;
}

// Shift+D coarser, Shift+F finer; code 0 is one bar, n the low nibble.
std::int32_t NeighbourGrid(std::int32_t code, bool finer) {
  // The low nibble moves within 0 to 7 while the high one is kept: 0x13 becomes 0x14 or 0x12, and
  // 0x17 gets no finer. Coarser than 0x10 or 0x20 is 0, and finer than 0 is 0x10, so a step
  // through one bar loses a high nibble of 2.
  const std::int32_t n = code & 0x0F, high = code & 0xF0;
  if (finer) {
    if (code == 0) return 0x10;
    return n < 7 ? high | (n + 1) : code;
  }
  if (n > 0) return high | (n - 1);
  return 0;
}

// Tallies of the selected events from which Ctrl+M and Ctrl+N choose between doing and undoing.
// countable leaves out event kinds that CountSelected does not list; differentBundles needs at
// least two bundled events.
struct Counts {
  int selected = 0;
  int countable = 0;
  int muted = 0;
  int bundled = 0;
  bool differentBundles = false;
};

Counts CountSelected(LockToken& token, Sequence& object) {
  Counts counts;
  EventEditScope scope(token, object);
  std::int32_t firstBundle = 0;
  for (Event* e = FirstSelectedEvent(scope); e != nullptr; e = NextSelectedEvent(scope, e)) {
    ++counts.selected;
    const auto kind = e->Kind();
    if (kind == EventKind::Param || kind == EventKind::SysEx || kind == EventKind::Note || kind == EventKind::Seq ||
        kind == EventKind::Sound)
      ++counts.countable;
    if (e->IsMuted()) ++counts.muted;
    if (e->GetBundle() != 0) {
      // The first bundled event sets the bundle that later ones are compared with. Bundles 4, 4
      // and 7 give a bundled count of 3 and differentBundles true; events outside a bundle do not
      // affect the comparison.
      if (counts.bundled++ == 0)
        firstBundle = e->GetBundle();
      else if (e->GetBundle() != firstBundle)
        counts.differentBundles = true;
    }
  }
  return counts;
}

// Handles one key press, built anew for each by OnKeyDown. Its methods answer whether the key was
// taken, not whether something changed: a missing object or transport still yields true, so the
// key goes no further.
class EditorKeys {
 public:
  EditorKeys(EditorView& view, int key, int flags)
      : view_(view), key_(key), flags_(flags), modifiers_(flags & kModifiers) {}

  // These groups also run on auto-repeat, so holding a key keeps scrolling, locating or undoing.
  // The first group that takes the key ends the search.
  bool Pressed() { return ScrollAndZoom() || Locate() || UndoRedo() || KeypadLocate(); }
  // Left to the first press, because toggles such as record or mute would flip back and forth
  // while the key is held.
  bool PressedOnce() { return Keypad() || Others(); }

 private:
  bool Run(int command) {
    // The handler's result is dropped: a key bound to a command counts as taken either way.
    view_.ExecuteCommand(command);
    return true;
  }

  bool ScrollAndZoom() {
    if ((key_ != kLeft && key_ != kRight) || (flags_ & kKeyKeypad) != 0) return false;
    const std::int64_t start = view_.GetVisibleStart(), length = view_.GetVisibleLength();
    const std::int64_t limit = view_.TimeLimit();
    // Every step moves or sizes the range by at least a tick, so that a
    // range zoomed in to a few ticks still scrolls and zooms out again.
    const auto atLeastATick = [](std::int64_t step) { return std::max<std::int64_t>(1, step); };
    if (modifiers_ == kAltShift) {
      // A sixteenth of the visible length: 1600 ticks move by 100, while 10 ticks would give 0 and
      // are raised to 1.
      const std::int64_t step = atLeastATick(length / 16);
      const std::int64_t s = key_ == kLeft ? start - step : start + step;
      // Keeps the length while stopping at both ends. With a limit of 10000 and a length of 1600,
      // a start of 8450 is pulled back to 8400.
      const std::int64_t newStart = s < 0 ? 0 : std::min(s, limit - length);
      view_.SetTimeRange(newStart, newStart + length);
      return true;
    }
    // Tests that both bits are present, so Shift may be held as well; the Alt+Shift case above
    // matches exactly.
    if ((modifiers_ & kCtrlAlt) == kCtrlAlt) {
      // A fifth off and a quarter on cancel out: 1000 shrinks to 800, and 800 grows back to 1000.
      // The start stays put and the end moves.
      const std::int64_t newLength =
          key_ == kLeft ? length - atLeastATick(length / 5) : length + atLeastATick(length / 4);
      view_.SetTimeRange(start, std::min(start + newLength, limit));
      return true;
    }
    return false;
  }

  bool Locate() {
    // The exact modifier tests leave Ctrl+Q and Ctrl+W to WithCtrl.
    if (key_ == 'Q' && modifiers_ == 0) return Run(kLocatePreviousGrid);
    if (key_ == 'Q' && modifiers_ == kKeyShift) return Run(kLocatePreviousPoint);
    if (key_ == 'W' && modifiers_ == 0) return Run(kLocateNextGrid);
    if (key_ == 'W' && modifiers_ == kKeyShift) return Run(kLocateNextPoint);
    return false;
  }

  bool UndoRedo() {
    if (modifiers_ != kKeyCtrl || (key_ != 'Z' && key_ != 'Y')) return false;
    // Undo and redo change the object, hence the exclusive lock. The key is taken even when no
    // object is edited.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Sequence* object = view_.GetEditedObject(token)) {
      if (key_ == 'Z')
        object->History().Undo();
      else
        object->History().Redo();
    }
    return true;
  }

  bool KeypadLocate() {
    // Modifiers are not looked at here, unlike for Q and W.
    if (IsKeypadDigit(key_, 4)) return Run(kLocatePreviousGrid);
    if (IsKeypadDigit(key_, 6)) return Run(kLocateNextGrid);
    if (IsKeypadDigit(key_, 7)) return Run(kLocatePreviousPoint);
    if (IsKeypadDigit(key_, 9)) return Run(kLocateNextPoint);
    return false;
  }

  bool Keypad() {
    // Both Enter keys share one key code; the keypad flag tells them apart, and the main one is
    // not taken here.
    if (key_ == kReturn && (flags_ & kKeyKeypad) != 0) return Run(33443);
    if (IsKeypadDigit(key_, 0)) return Run(33442);
    if (IsKeypadDigit(key_, 1)) return Run(kCursorStart);
    if (IsKeypadDigit(key_, 3)) return Run(kCursorTail);
    if (key_ == kDecimal) return ToggleSwitch(&TransportController::ToggleRecordTarget);
    return false;
  }

  bool Others() {
    switch (key_) {
      // Space with Ctrl+Alt+Shift selects the play target; with other modifiers or none it starts
      // or stops.
      case kSpace: return Run(modifiers_ == (kCtrlAlt | kKeyShift) ? kSelectPlayTarget : kStartOrStop);
      case kHome:
      case kEnd: return HomeEnd();
      // With a modifier held, Delete is declined at once and does not reach the letter groups
      // below.
      case kDelete: return modifiers_ == 0 && Delete();
      default: break;
    }
    if (modifiers_ == 0) return Plain();
    if (modifiers_ == kKeyCtrl) return WithCtrl();
    if (modifiers_ == kKeyShift) return WithShift();
    if (modifiers_ == kKeyAlt) return WithAlt();
    if (modifiers_ == (kKeyCtrl | kKeyShift)) {
      if (key_ == 'V') return Run(kReplaceEffectChain);
      if (key_ == 'S') return Route(kSaveSound);
    }
    return false;
  }

  bool HomeEnd() {
    // Shift is ignored next to Alt, but Ctrl+Alt is not: it fails this test and the Ctrl test
    // below, so the key is declined.
    const int alt = modifiers_ & ~kKeyShift;
    if (alt == kKeyAlt) {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      Sequence* object = view_.GetEditedObject(token);
      const std::int64_t length = view_.GetVisibleLength();
      if (key_ == kHome) {
        // The object's time 0 has to be converted, since the visible range is in view time and a
        // nested object need not begin at 0 there.
        const std::int64_t start = view_.ToViewTime(token, 0);
        view_.SetTimeRange(start, start + length);
      } else if (object != nullptr) {
        const std::int64_t end = view_.ToViewTime(token, object->GetEndPosition());
        // Puts the object's end at the right edge: an end of 5000 with 1000 visible shows 4000 to
        // 5000. An end of 600 would give a negative start, so 0 to 1000 is shown.
        const std::int64_t start = std::max<std::int64_t>(end - length, 0);
        view_.SetTimeRange(start, start + length);
      }
      return true;
    }
    if (modifiers_ != kKeyCtrl) return false;
    if (key_ == kHome)
      view_.ShowWholeObject();
    else
      view_.ShowSelection();
    return true;
  }

  bool Delete() {
    // Just this flag leaves the locked block. The command runs after the lock is released, and no
    // object pointer is carried out.
    bool events = false;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      const Sequence* object = view_.GetEditedObject(token);
      if (object == nullptr) return true;
      events = object->GetSelectedEventCount() > 0;
    }
    return Run(events ? kDeleteEvents : kDeleteSegment);
  }

  // The sound's command, else the events'.
  bool ForSoundOrEvents(int soundCommand, int eventCommand) {
    bool sound = false;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      sound = view_.GetEditedSound(token) != nullptr;
    }
    return Run(sound ? soundCommand : eventCommand);
  }

  // Ctrl+C and Ctrl+X: the range, else the selected events, else the
  // focus track through the track menu.
  bool CopyOrCut(int segment, int events, int tracks) {
    // The track command is the fallback, also when no object is edited.
    int command = tracks;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      const Sequence* object = view_.GetEditedObject(token);
      // An end of 0 means no range, which is the state ClearRangeOrSetBoundary sets. A range wins
      // over selected events.
      if (object != nullptr && object->GetSelectionEnd() >= 1)
        command = segment;
      else if (object != nullptr && object->GetSelectedEventCount() > 0)
        command = events;
    }
    if (command == tracks) return TrackMenu(tracks);
    return Run(command);
  }

  bool TrackMenu(int command) {
    const auto& trackMenu = GetEditorCommandServices().trackMenu;
    if (!trackMenu) return true;
    // The reference carries the track past the end of the lock, so that the menu runs unlocked.
    ObjectRef focus;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      focus.Set(view_.GetFocusTrack(token));
    }
    // Without a focus track nothing runs, whereas ExecuteCommand would call the menu with an empty
    // reference.
    if (focus.Get() != nullptr) trackMenu(view_, command, focus);
    return true;
  }

  bool Route(int command) {
    view_.RouteCommand(command);
    return true;
  }

  bool Plain() {
    switch (key_) {
      case 'A': view_.SetSnapEnabled(!view_.SnapEnabled()); return true;
      case 'D':
      case 'F': {
        // The button order is read from the toolbars at each press; a result of 0 leaves the tool
        // as it is.
        const int tool = NeighbourTool(ToolbarTools(view_), view_.Tool(), key_ == 'F');
        if (tool != 0) view_.SetTool(tool);
        return true;
      }
      case 'I':
      case 'O':
      case 'L': return TogglePunchOrLoop();
      case 'J': return ClearRangeOrSetBoundary();
      case 'K': return ToggleSwitch(&TransportController::ToggleRecordTarget);
      case 'U': return ToggleSwitch(&TransportController::ToggleMetronomeObject);
      default: return false;
    }
  }

  bool TogglePunchOrLoop() {
    // The setters below write to the play object directly, so the lock is exclusive; ToggleSwitch
    // and Boundary go through the transport under a shared one.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Sequence* play = PlayObject(view_, token);
    if (play == nullptr) return true;
    if (key_ == 'I') play->SetPunchInEnabled(token, !play->IsPunchInEnabled());
    if (key_ == 'O') play->SetPunchOutEnabled(token, !play->IsPunchOutEnabled());
    if (key_ == 'L') play->SetLoopEnabled(token, !play->IsLoopEnabled());
    return true;
  }

  // Keypad decimal point and K: recording into the play object; U: its
  // metronome.
  bool ToggleSwitch(void (TransportController::*toggle)(DatabaseObject*)) {
    TransportController* transport = Transport();
    if (transport == nullptr) return true;
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The member pointer lets one method serve both switches, with the same lock and the same
    // choice of play object.
    if (Sequence* play = PlayObject(view_, token)) (transport->*toggle)(play);
    return true;
  }

  bool ClearRangeOrSetBoundary() {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      Sequence* object = view_.GetEditedObject(token);
      if (object == nullptr) return true;
      // J works in two steps: with a range from 100 to 400, the first press clears it to 0, 0 and
      // the next one sets a boundary.
      if (object->GetSelectionEnd() >= 1) {
        object->SetSelectionRange(token, 0, 0);
        return true;
      }
    }
    // Boundary takes the project lock itself, so the exclusive guard has to end with the block
    // above. From here plain J acts like Alt+J.
    return Boundary(true);
  }

  // I, O, L, J with Shift (at the snapped position) or Alt (at the
  // position, from the events there).
  bool Boundary(bool fromEvents) {
    TransportController* transport = Transport();
    if (transport == nullptr) return true;
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sequence* play = PlayObject(view_, token);
    if (play == nullptr) return true;
    std::int64_t position = transport->GetPosition(token, play);
    // The position is snapped for the Shift keys alone; with fromEvents the raw position goes to
    // the transport together with the flag.
    if (!fromEvents) position = view_.SnapToGridIfEnabled(token, position);
    TransportView* view = &view_.AsTransportView();
    switch (key_) {
      case 'I': transport->SetPunchIn(token, play, position, fromEvents, view); break;
      case 'O': transport->SetPunchOut(token, play, position, fromEvents, view); break;
      case 'L': transport->SetLoopBoundary(token, play, position, fromEvents, view); break;
      case 'K': transport->SetPunchRange(token, play, position, fromEvents, view); break;
      case 'J': transport->SetSelectionBoundary(token, play, position, fromEvents, view); break;
      default: break;
    }
    return true;
  }

  bool WithShift() {
    switch (key_) {
      case 'D':
      // The key is taken even at the finest or coarsest grid, where the same code is set again.
      case 'F': view_.SetGrid(NeighbourGrid(view_.Grid(), key_ == 'F')); return true;
      case 'I':
      case 'O':
      case 'L':
      case 'K':
      case 'J': return Boundary(false);
      default: return false;
    }
  }

  bool WithAlt() {
    switch (key_) {
      case 'A': return ForSoundOrEvents(kSelectAllAudioFrom, kSelectAllFromCursor);
      case 'I':
      case 'O':
      case 'L':
      case 'K':
      case 'J': return Boundary(true);
      case 'M': return AddMarker();
      case 'N': return TrackMenu(kStickyNote);
      default: return false;
    }
  }

  bool AddMarker() {
    TransportController* transport = Transport();
    if (transport == nullptr) return true;
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Sequence* play = PlayObject(view_, token);
    Sequence* shown = view_.GetEditedObject(token);
    if (play == nullptr || shown == nullptr) return true;
    // Markers are added to arrangements and sounds; for other objects the key is taken without
    // effect.
    if (dynamic_cast<Arrangement*>(shown) == nullptr && dynamic_cast<Sound*>(shown) == nullptr) return true;
    // Snapping works on the play object's position, so it comes before the conversion into the
    // edited object's time; the reverse order would snap a converted value.
    std::int64_t position = view_.SnapToGridIfEnabled(token, transport->GetPosition(token, play));
    if (shown != play) position = view_.FromViewTime(token, position);
    transport->AddMarkerAt(token, shown, position);
    return true;
  }

  bool WithCtrl() {
    switch (key_) {
      case 'A': return ForSoundOrEvents(kSelectAllAudio, kSelectAllEvents);
      case 'C': return CopyOrCut(kCopySegment, kCopyEvents, kCopyTracks);
      case 'X': return CopyOrCut(kCutSegment, kCutEvents, kCutTracks);
      case 'V': return Run(kInsertEvents);
      case 'E': return Run(kLinkCursor);
      case 'M': {
        Counts counts;
        {
          ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
          if (Sequence* object = view_.GetEditedObject(token)) counts = CountSelected(token, *object);
        }
        // One unmuted event is enough to mute: 1 muted of 3 mutes, 3 of 3 unmutes. With nothing
        // selected 0 < 0 is false, so the unmute command runs.
        return Run(counts.muted < counts.countable ? kMuteEvents : kUnmuteEvents);
      }
      case 'N': {
        Counts counts;
        {
          ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
          if (Sequence* object = view_.GetEditedObject(token)) counts = CountSelected(token, *object);
        }
        // Unbundles when all selected events share one bundle. With 2 of 3 bundled, or 3 spread
        // over two bundles, they are bundled together instead.
        return Run(counts.differentBundles || counts.bundled < counts.selected ? kBundleEvents : kUnbundleEvents);
      }
      case 'Q': return Run(kCursorStart);
      case 'W': return Run(kCursorTail);
      case 'R': return Run(kResetSelection);
      case 'S': return Route(kSaveProject);
      case 'T': return Run(kSplit);
      case 'U': return Run(kClone);
      default: return false;
    }
  }

  EditorView& view_;
  const int key_;
  const int flags_;
  const int modifiers_;
};

}  // namespace

// Takes releases as well as presses. A release can open a toolbar menu or count a Ctrl tap but
// does not reach EditorKeys; a press tries the repeating groups first and the others if it is no
// auto-repeat.
bool EditorView::OnKeyDown(int key, int flags) {
  if ((flags & kKeyReleased) != 0) {
    // Needs Alt alone, so Ctrl+Alt or Alt+Shift with the same letter opens no menu.
    if ((flags & kKeyRepeat) == 0 && (flags & kModifiers) == kKeyAlt) {
      if (const std::int32_t element = MenuElementOfKey(key)) return SendToToolbarElement(element);
    }
    // Counts a tap of Ctrl while the window holds the mouse capture. The release is still reported
    // as not handled.
    if (key == kCtrlKey && (flags & kKeyRepeat) == 0 && Window() != nullptr && Window()->HoldsSystemCapture())
      ++ctrlTaps_;
    return false;
  }
  EditorKeys keys(*this, key, flags);
  if (keys.Pressed()) return true;
  return (flags & kKeyRepeat) == 0 && keys.PressedOnce();
}

// Moves the focus inside the region first, then to the next region that accepts it, with the side
// panel standing between the last region and the first. False means that nothing took the focus.
bool EditorView::CycleRegionFocus(Region& region, bool forward) {
  if (region.MoveFocusWithin(forward)) return true;
  const auto& regions = GetRegions();
  const auto count = static_cast<std::ptrdiff_t>(regions.size());
  std::ptrdiff_t at = -1;
  for (std::ptrdiff_t i = 0; i < count; ++i)
    if (regions[static_cast<std::size_t>(i)].get() == &region) at = i;
  // A region that is not in the view's list has no neighbours to go to.
  if (at < 0) return false;
  const auto& sidePanel = GetEditorViewServices().shownSidePanel;
  for (std::ptrdiff_t i = at;;) {
    i += forward ? 1 : -1;
    // Past either end the side panel comes before the wrap. With three regions, going forward from
    // index 1 tries 2, the panel and then 0.
    if (i == count || i < 0) {
      // The focus goes to the innermost focus child, not to the panel around it.
      if (Widget* panel = sidePanel ? sidePanel(*this) : nullptr) {
        while (panel->FocusChild() != nullptr) panel = panel->FocusChild();
        panel->SetFocus();
        return true;
      }
      i = forward ? 0 : count - 1;
    }
    // Ends the walk after one full round. It stands after the wrap so that a single region also
    // meets itself again; without it the loop would not end when every region declines.
    if (i == at) return false;
    if (regions[static_cast<std::size_t>(i)]->TakeFocus()) return true;
  }
}
