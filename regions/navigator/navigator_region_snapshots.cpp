// The navigator's zoom snapshot buttons: their layout, the match highlight,
// recall and return, the hover preview and the two context menus.
#include <algorithm>

#include "editor/view/commands/menu_below.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "regions/navigator/navigator_region.h"
#include "regions/navigator/navigator_snapshot_menus.h"
#include "regions/navigator/view_snapshot_recall.h"
#include "regions/tracks/tracks_region.h"

namespace {

constexpr std::uint32_t kUnhoverDelayMs = 100;
constexpr std::uint32_t kShift = kEventShift, kCtrl = kEventCtrl, kAlt = kEventAlt;
constexpr int kDefaultRoundness = 20;

// Null both without a view and when the edited object is not an arrangement, so callers need just
// one test. The token shows that the project lock is held, and the pointer is used only while it
// is.
Arrangement* EditedArrangementOf(LockToken& token, const EditorView* view) {
  return view != nullptr ? dynamic_cast<Arrangement*>(view->GetEditedObject(token)) : nullptr;
}

// The service callback may be unset; 21 then stands in.
int ButtonSize() {
  const TimelineServices& services = GetTimelineServices();
  return services.buttonSize ? services.buttonSize() : 21;
}

int ButtonRoundness() {
  const TimelineServices& services = GetTimelineServices();
  return services.buttonRoundness ? services.buttonRoundness() : kDefaultRoundness;
}

}  // namespace

TracksRegion* NavigatorRegion::FindTracksRegion() const {
  const EditorView* view = View();
  return view != nullptr ? FirstTracksRegion(*view) : nullptr;
}

// Drops a queued rebuild first, as this run does its work. SnapshotTableThunk calls this with its
// own shared guard still held, so the guard here nests inside that one.
void NavigatorRegion::Rebuild() {
  rebuildCallback.CancelPending();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const EditorView* view = View();
  const Arrangement* arrangement = EditedArrangementOf(token, view);
  if (arrangement == nullptr || view == nullptr) {
    snapshots_.Regroup({});
    snapshots_.RemoveAll();
    return;
  }
  // The order matters: the layout reads the grouping just stored, and the matches come last so
  // that newly attached buttons get their highlight too.
  snapshots_.Regroup(GroupSnapshots(arrangement->Snapshots()));
  const int roundness = ButtonRoundness();
  snapshots_.Place(*this,
                   LayOutSnapshotButtons(snapshots_.Grouping(), view->FirstColumn(), RectRef().height, ButtonSize(),
                                         roundness),
                   roundness);
  UpdateSnapshotMatches(token);
}

// The view is used without a null test, so callers must have found an arrangement through it
// first. Without a Tracks pane the vertical values come from entry 0, the live view, and an empty
// table leaves them at their defaults.
SnapshotViewState NavigatorRegion::CurrentSnapshotView(const Arrangement& arrangement) const {
  const EditorView* view = View();
  SnapshotViewState state;
  state.start = view->GetVisibleStart();
  state.length = view->GetVisibleLength();
  if (const TracksRegion* tracks = FindTracksRegion()) {
    state.scrollTop = tracks->ScrollTop();
    state.zoom = tracks->TrackZoom();
  } else if (arrangement.Snapshots().count > 0) {
    state.scrollTop = arrangement.Snapshots().entries[0].third;
    state.zoom = arrangement.Snapshots().entries[0].fourth;
  }
  return state;
}

void NavigatorRegion::UpdateSnapshotMatches(LockToken& token) {
  // The highlights stand still while a snapshot's menu is open; ShowSnapshotMenu posts the table
  // listener afterwards to catch up.
  if (snapshotMenuOpen_) return;
  const Arrangement* arrangement = EditedArrangementOf(token, View());
  if (arrangement == nullptr) return;
  const ZoomSnapshots& table = arrangement->Snapshots();
  const SnapshotViewState state = CurrentSnapshotView(*arrangement);
  const bool hasTracks = FindTracksRegion() != nullptr;
  std::array<bool, kMaxSnapshotButtons> matches{};
  // Button i stands for entry i + 1, because entry 0 is the live view. With a count of 4, buttons
  // 0 to 2 are compared and the others stay false.
  for (int i = 0; i < kMaxSnapshotButtons && i + 1 < table.count; ++i)
    matches[static_cast<std::size_t>(i)] =
        SnapshotMatchesView(table.entries[static_cast<std::size_t>(i + 1)], state, hasTracks);
  snapshots_.ShowMatches(matches);
}

void NavigatorRegion::StoreSnapshot(Arrangement& arrangement, int entry) {
  if (entry < 0 || entry >= arrangement.Snapshots().count) return;
  const SnapshotViewState state = CurrentSnapshotView(arrangement);
  // Working on a copy of the entry keeps its word, and with it the choice of parts, while the four
  // view values are replaced. Entry 0 is allowed here.
  ZoomSnapshot snapshot = arrangement.Snapshots().entries[static_cast<std::size_t>(entry)];
  snapshot.first = state.start;
  snapshot.second = state.length;
  snapshot.third = state.scrollTop;
  snapshot.fourth = state.zoom;
  arrangement.SetSnapshot(entry, snapshot);
}

// Needs a view and a remembered recall. The time range comes back whatever the flags say, the
// tracks' scroll and zoom only if the recalled snapshot had a vertical part.
void NavigatorRegion::RestoreRecalledView() {
  EditorView* view = View();
  view->SetTimeRange(recall_.view.start, recall_.view.start + recall_.view.length);
  TracksRegion* tracks = FindTracksRegion();
  if (tracks != nullptr && (recall_.flags & (kSnapshotVerticalOffset | kSnapshotVerticalZoom)) != 0) {
    tracks->SetScrollTop(recall_.view.scrollTop);
    tracks->SetTrackZoom(recall_.view.zoom);
  }
  // Forgets the remembered view, so a return happens once. The next click then finds a view that
  // differs from the snapshot and recalls it again, which makes repeated clicks alternate.
  recall_.flags = 0;
}

bool NavigatorRegion::RecallSnapshot(int snapshot) {
  EditorView* view = View();
  if (view == nullptr) return false;
  ZoomSnapshot stored;
  SnapshotViewState current;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Arrangement* arrangement = EditedArrangementOf(token, view);
    if (arrangement == nullptr || snapshot < 1 || snapshot >= arrangement->Snapshots().count) return false;
    stored = arrangement->Snapshots().entries[static_cast<std::size_t>(snapshot)];
    current = CurrentSnapshotView(*arrangement);
  }
  const std::uint32_t parts = stored.word & kSnapshotAllParts;
  if (SnapshotMatchesView(stored, current, FindTracksRegion() != nullptr)) {
    // The view already shows the snapshot, so the click can only mean a return. That needs a
    // remembered view whose recalled parts equal this snapshot's; otherwise nothing changes.
    if (recall_.flags == 0 || parts != recall_.flags) return false;
    RestoreRecalledView();
    return true;
  }
  // Must be saved before ApplyZoomSnapshot moves the view. A snapshot without any parts leaves the
  // flags at 0, which means there is nothing to return to.
  recall_.view = current;
  recall_.flags = parts;
  ApplyZoomSnapshot(*view, stored);
  return true;
}

void NavigatorRegion::AddSnapshot(std::uint32_t flags) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangementOf(token, View());
  if (arrangement == nullptr) return;
  // A table without even the live view (a project saved with none) gets
  // it first: otherwise the first click would store only that.
  if (arrangement->Snapshots().count == 0) {
    arrangement->InsertSnapshot(0);
    StoreSnapshot(*arrangement, 0);
  }
  // The new snapshot goes to the end: with entries 0 to 2 in the table it becomes entry 3, which
  // is button index 2, labelled 3. A full table is left as it is.
  const int entry = arrangement->Snapshots().count;
  if (entry >= kMaxZoomSnapshots) return;
  arrangement->InsertSnapshot(entry);
  // The parts have to be in the entry before StoreSnapshot fills in the view, since that call
  // keeps the word it finds.
  if (flags != kSnapshotAllParts) {
    ZoomSnapshot snapshot = arrangement->Snapshots().entries[static_cast<std::size_t>(entry)];
    snapshot.word = flags;
    arrangement->SetSnapshot(entry, snapshot);
  }
  StoreSnapshot(*arrangement, entry);
}

void NavigatorRegion::ClickSnapshotButton(int button, std::uint32_t modifiers) {
  // Other flag bits are masked out, and the tests below ask for exactly one key: Ctrl alone
  // overwrites, Alt alone deletes, while Shift or Ctrl with Alt does nothing.
  const std::uint32_t held = modifiers & (kShift | kCtrl | kAlt);
  if (held == 0) {
    RecallSnapshot(button + 1);
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Arrangement* arrangement = EditedArrangementOf(token, View());
  if (arrangement == nullptr || button + 1 >= arrangement->Snapshots().count) return;
  if (held == kCtrl)
    StoreSnapshot(*arrangement, button + 1);
  else if (held == kAlt)
    arrangement->RemoveSnapshot(button + 1);
}

bool NavigatorRegion::HandleEvent(WidgetEvent& event) {
  // The event's data1 holds the sending control's address; events from other senders go to the
  // base class.
  const int index = snapshots_.IndexOf(event.data1);
  if (index < 0) return TimelineRegion::HandleEvent(event);
  switch (event.code) {
    // Presses are consumed without effect, since the action waits for the click.
    case kEventControlPressed:
    case kEventControlRightPressed:
      return true;
    case kEventControlClicked:
      if (index == NavigatorSnapshotButtons::kAddButton) {
        if ((event.flags & (kShift | kCtrl | kAlt)) == 0) AddSnapshot(kSnapshotAllParts);
      } else {
        ClickSnapshotButton(index, event.flags);
      }
      return true;
    case kEventControlRightClicked:
      if (index == NavigatorSnapshotButtons::kAddButton)
        ShowAddSnapshotMenu();
      else
        ShowSnapshotMenu(index);
      return true;
    default:
      return TimelineRegion::HandleEvent(event);
  }
}

void NavigatorRegion::ShowAddSnapshotMenu() {
  const int shown = snapshots_.Grouping().shown;
  const int id = ShowMenuBelow(snapshots_.AddButton(), [shown](MenuBuilder& menu) {
    BuildAddSnapshotMenu(menu, shown);
    return true;
  });
  // An id of 0 means no command was chosen. Button -1 makes RunSnapshotCommand ignore commands
  // that need a particular snapshot.
  if (id != 0) RunSnapshotCommand(id, -1);
}

void NavigatorRegion::ShowSnapshotMenu(int button) {
  SnapshotMenuState state;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Arrangement* arrangement = EditedArrangementOf(token, View());
    if (arrangement == nullptr || button + 1 >= arrangement->Snapshots().count) return;
    state.button = button;
    state.shown = snapshots_.Grouping().shown;
    state.flags = arrangement->Snapshots().entries[static_cast<std::size_t>(button + 1)].word;
    state.matches = snapshots_.Button(button).IsHighlighted();
  }
  snapshotMenuOpen_ = true;
  const int id = ShowMenuBelow(snapshots_.Button(button), [&state](MenuBuilder& menu) {
    BuildSnapshotMenu(menu, state);
    return true;
  });
  snapshotMenuOpen_ = false;
  if (id != 0) RunSnapshotCommand(id, button);
  // Brings the buttons up to date with table and view changes that UpdateSnapshotMatches skipped
  // while the menu was open.
  snapshotTableListener.Post();
}

bool NavigatorRegion::RunSnapshotCommand(int id, int button) {
  using namespace snapshot_menu;
  // The ranges rely on the order of the ids: the commands that add a snapshot come first and
  // kMoveRight comes last.
  if (id < kNewTimelineOffset || id > kMoveRight) return false;
  // Handled before the guard below, because AddSnapshot takes the exclusive lock itself.
  if (id <= kNewVerticalZoom) {
    AddSnapshot(SnapshotPartOfCommand(id));
    return true;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangementOf(token, View());
  if (arrangement == nullptr) return true;
  // The two commands for the defaults concern the whole table, so they come before the button test
  // and also work from the add button's menu.
  if (id == kLoadDefaults) {
    arrangement->ResetSnapshots(token);
    return true;
  }
  if (id == kSaveAsDefaults) {
    arrangement->StoreSnapshotsAsDefaults();
    return true;
  }
  const int k = button + 1;
  if (button < 0 || k >= arrangement->Snapshots().count) return true;
  ZoomSnapshot snapshot = arrangement->Snapshots().entries[static_cast<std::size_t>(k)];
  switch (id) {
    case kTimelineOffset:
    case kTimelineZoom:
    case kVerticalOffset:
    case kVerticalZoom:
      // Toggles a single part: chosen once it is switched off, chosen again it is back on.
      snapshot.word ^= SnapshotPartOfCommand(id);
      arrangement->SetSnapshot(k, snapshot);
      break;
    case kInsertNew:
      if (arrangement->Snapshots().count >= kMaxZoomSnapshots) break;
      arrangement->InsertSnapshot(k);
      StoreSnapshot(*arrangement, k);
      break;
    case kOverwrite:
      StoreSnapshot(*arrangement, k);
      break;
    case kDelete:
      arrangement->RemoveSnapshot(k);
      break;
    case kMoveLeft:
      // Entry 1 stays put, as a swap to the left would exchange it with the live view in entry 0.
      if (k > 1) arrangement->SwapSnapshots(k, k - 1);
      break;
    case kMoveRight:
      arrangement->SwapSnapshots(k, k + 1);
      break;
    default:
      break;
  }
  return true;
}

void NavigatorRegion::SnapshotTableThunk(void* self) {
  auto* region = static_cast<NavigatorRegion*>(self);
  if (!region->IsShown()) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Arrangement* arrangement = EditedArrangementOf(token, region->View());
  if (arrangement == nullptr) return;
  const SnapshotGrouping grouping = GroupSnapshots(arrangement->Snapshots());
  // Only a changed count or grouping needs a new layout. Rebuild stores the new grouping, so the
  // next call compares equal and takes the cheaper way below.
  if (!(grouping == region->snapshots_.Grouping())) {
    region->Rebuild();
    return;
  }
  if (region->snapshots_.Hovered() < 0)
    region->UpdateSnapshotMatches(token);
  else
    region->ComputeRangeColumns(token);
}

void NavigatorRegion::OnSnapshotHover(int button, bool hovered) {
  // Moving from one button to the next cancels the pending end, so the preview passes straight to
  // the new button.
  if (hovered) {
    // Back over a button before the preview ended: it stays.
    unhoverListener.DisconnectFromAll();
    unhoverPending_ = false;
    if (snapshots_.Hovered() == button) return;
    snapshots_.SetHovered(button);
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    ComputeRangeColumns(token);
    return;
  }
  // Each leave restarts the delay, but the heartbeat is connected only once.
  unhoverSince_ = NowMs();
  if (unhoverPending_) return;
  Signal* heartbeat = GetTimelineServices().heartbeat;
  // Without a heartbeat nothing would ever call UnhoverThunk, so the preview ends at once.
  if (heartbeat == nullptr) {
    snapshots_.SetHovered(-1);
    rangeColumnsListener.Post();
    return;
  }
  unhoverPending_ = true;
  unhoverListener.ConnectTo(*heartbeat);
}

void NavigatorRegion::UnhoverThunk(void* self) {
  auto* region = static_cast<NavigatorRegion*>(self);
  // The end comes at the first heartbeat past the delay: after a leave at 1000, beats at 1050 and
  // 1100 change nothing and one at 1130 ends the preview.
  if (NowMs() - region->unhoverSince_ <= kUnhoverDelayMs) return;
  region->unhoverListener.DisconnectFromAll();
  region->unhoverPending_ = false;
  region->snapshots_.SetHovered(-1);
  region->rangeColumnsListener.Post();
}
