// The track menu's new tracks (Add New Track, Add New Child Track, Insert
// New Track): a track made for its place, taking the parent's fader
// switches, edited in the Track Properties dialog before it joins the
// arrangement as one undo step and the panes scroll to it; a cancelled
// dialog leaves nothing behind.
// Without a properties dialog the track joins as made.
#include "editor/trackmenu/track_menu_parts.h"

#include "actions/tracks/new_track_actions.h"

#include "editor/tracks/parameter_tracks.h"
#include "editor/tracks/track_windows.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"

namespace track_menu_parts {

namespace {

constexpr int kAddTrack = 32964;
constexpr int kAddChildTrack = 32966;

// Whether a new track below the parent shows the parent's fader: not
// below a composite track, and for an added track only below one that has
// no mapping or one with audio outputs.
bool TakesParentFader(const Track& parent, int command) {
  if (parent.IsCompositeTrack()) return false;
  if (command != kAddTrack && command != kAddChildTrack) return true;
  const auto* map = static_cast<const DeviceMap*>(parent.GetDeviceMap());
  return map == nullptr || map->GetOutputLayout() != 0;
}

}  // namespace

void AddNewTrack(EditorView& view, ObjectRef& link, int command) {
  const TrackPropertiesDialogRunner& run = TheTrackWindowHooks().runPropertiesDialog;
  ObjectRef made;
  ObjectRef before;
  ObjectRef into;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* track = static_cast<Track*>(link.Get());
    // Add New Track needs no track: without one (an arrangement without
    // tracks has no focus track) it goes to the edited arrangement.
    Arrangement* arrangement = track != nullptr ? track->GetArrangement()
                               : command == kAddTrack ? view.GetEditedArrangement(token)
                                                      : nullptr;
    if (arrangement == nullptr) return;
    into.SetTarget(token, arrangement);
    Track* parent = command == kAddChildTrack ? track->ChainEnd() : nullptr;
    Track* place = command == kAddTrack || command == kAddChildTrack ? nullptr : track->ChainTop();
    Track* created = arrangement->CreateTrack(token, parent, place, nullptr);
    if (created == nullptr) return;
    if (parent != nullptr && TakesParentFader(*parent, command)) {
      const bool gain = parent->Properties().gainEnabled;
      created->SetFaderControls(token, gain, parent->Properties().panEnabled, 0, kMinLevel, 0);
      created->SetMeters(token, gain, false);
    }
    made.SetTarget(token, created);
    before.SetTarget(token, place);
  }
  // Without the program's dialog the track is added as made.
  const int result = run ? run(TrackPropertiesDialogKind::kTrack, made, -1) : 1;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* created = static_cast<Track*>(made.Get());
  auto* arrangement = static_cast<Arrangement*>(into.Get());
  if (created == nullptr) return;
  made.Reset();
  if (result != 1 || arrangement == nullptr) {
    created->DeleteSelf(token);
    return;
  }
  arrangement->PerformAction(token, MakeNewTrackAction(created, static_cast<Track*>(before.Get())));
  arrangement->SetFocusTrack(token, created);
  token.Release();
  for (const auto& region : view.GetRegions()) region->ShowFocusTrack();
}

}  // namespace track_menu_parts
