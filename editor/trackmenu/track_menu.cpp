#include "editor/trackmenu/track_menu.h"

#include <string>

#include "editor/tracks/chain_controls.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

constexpr int kAddNewChildTrack = 32966;
constexpr int kInsertNewTrack = 32967;
constexpr int kDelete = 32969;
constexpr int kDeleteEffect = 32970;
constexpr int kDeleteParameter = 32971;
constexpr int kDeleteGroup = 32972;
constexpr int kDeleteGroupAll = 32973;
constexpr int kDeleteComposite = 32974;
constexpr int kDeleteCompositeAll = 32975;
constexpr int kExpandAll = 32991;
constexpr int kCollapseGroup = 32992;
constexpr int kHideGroup = 32993;
constexpr int kHideLane = 32994;
constexpr int kSolo = 33016;
constexpr int kAutomaticSolo = 33017;
constexpr int kMute = 33018;
constexpr int kRecordArm = 33019;
constexpr int kHeightOfAllTracks = 33020;
constexpr int kHeightOfAllParameterTracks = 33021;
constexpr int kOptions = 33022;
constexpr int kGroupTrack = 33023;
constexpr int kCompositeTrack = 33024;
constexpr int kPropertiesWithSelection = 32960;
constexpr int kProperties = 32961;
constexpr int kEffectProperties = 32962;
constexpr int kStickieNote = 32963;

bool IsEffectTrack(const Track& track) { return track.GetChainChild() != nullptr; }
bool IsGroupLike(const Track& track) { return track.IsGroupTrack() || track.IsCompositeTrack(); }
bool IsTopLevel(const Track& track) {
  const Arrangement* arrangement = track.GetArrangement();
  return track.GetParent() == nullptr || (arrangement != nullptr && track.GetParent() == &arrangement->MasterTrack());
}
// Neither an effect track nor a parameter track nor a member of the master
// output's chain.
bool IsOrdinaryTrack(const Track& track) {
  return !IsEffectTrack(track) && !track.IsParameterTrack() && !IsMasterChainTrack(track);
}

std::wstring TitleOf(const Track& track) { return track.GetDisplayName() + L":"; }

void AddInsertItems(MenuBuilder& menu, const Track& track) {
  if (IsOrdinaryTrack(track)) menu.AddItem(kInsertNewTrack);
  if (track.CanHaveChildTracks()) menu.AddItem(kAddNewChildTrack);
}

// Step 9's conditions: below the top level, a group-like track only outside
// the master chain, rack menus only for effect tracks, and a master chain
// member only as a parameter track or a chained effect track.
void AddDeleteItems(MenuBuilder& menu, const Track& track, bool rackMenu) {
  if (IsTopLevel(track)) return;
  const bool lane = IsMasterChainTrack(track);
  const bool effect = IsEffectTrack(track);
  if (IsGroupLike(track) && lane) return;
  if (rackMenu && !effect) return;
  if (lane && !track.IsParameterTrack() && !(effect && track.IsChainChild())) return;
  if (IsGroupLike(track)) {
    const bool composite = track.IsCompositeTrack();
    menu.AddItem(composite ? kDeleteComposite : kDeleteGroup);
    if (track.FirstChild() != nullptr) menu.AddItem(composite ? kDeleteCompositeAll : kDeleteGroupAll);
    return;
  }
  menu.AddItem(track.IsParameterTrack() ? kDeleteParameter : effect ? kDeleteEffect : kDelete);
}

bool AnyDescendantFolded(const Track& track) {
  for (const Track* t = Track::NextInTree(&track, &track); t != nullptr; t = Track::NextInTree(&track, t))
    if (t->Properties().childTracksCollapsed || t->Properties().childTracksHidden) return true;
  return false;
}

void AddOptions(MenuBuilder& menu, const Track& track, int placement) {
  menu.BeginSubMenu(kOptions);
  const TrackProperties& props = track.Properties();
  if (IsOrdinaryTrack(track)) {
    menu.AddItem(kGroupTrack);
    menu.CheckItem(kGroupTrack, track.IsGroupTrack());
    menu.AddItem(kCompositeTrack);
    menu.CheckItem(kCompositeTrack, track.IsCompositeTrack());
    menu.AddSeparator();
  }
  if (track.HasChildrenButNoChainChild()) {
    if (AnyDescendantFolded(track)) menu.AddItem(kExpandAll);
    menu.AddItem(kCollapseGroup);
    menu.CheckItem(kCollapseGroup, props.childTracksCollapsed);
    menu.AddItem(kHideGroup);
    menu.CheckItem(kHideGroup, props.childTracksHidden);
    menu.AddSeparator();
  }
  if (placement == TrackMenu::kTrackList && IsEffectTrack(track)) {
    menu.AddItem(kHideLane);
    menu.CheckItem(kHideLane, track.IsLaneHidden());
    menu.AddSeparator();
  }
  if (!IsEffectTrack(track)) {
    const std::pair<int, bool> states[] = {
        {kSolo, props.solo}, {kAutomaticSolo, props.automaticSolo}, {kMute, props.mute}, {kRecordArm, props.recordArm}};
    for (const auto& [id, on] : states) {
      menu.AddItem(id);
      menu.CheckItem(id, on);
    }
  }
  menu.EndSubMenu();
}

void AddProperties(MenuBuilder& menu, const Track& track, bool rackMenu) {
  if (IsEffectTrack(track)) {
    menu.AddItem(kEffectProperties);
  } else {
    const Arrangement* arrangement = track.GetArrangement();
    const bool selection = arrangement != nullptr && arrangement->GetSelectedEventCount() > 0;
    menu.AddItem(selection ? kPropertiesWithSelection : kProperties);
  }
  if (!rackMenu) menu.AddItem(kStickieNote);
}

}  // namespace

void TrackMenu::Build(MenuBuilder& menu, const LockToken& /*token*/, Track& track, int placement) {
  const bool rackMenu = IsRackPlacement(placement);
  if (placement == kToolbar) {
    menu.AddItemLiteral(kFirstDynamicId, TitleOf(track));
    menu.EnableItem(kFirstDynamicId, false);
    menu.AddSeparator();
  }
  if (!rackMenu) AddInsertItems(menu, track);
  AddDeleteItems(menu, track, rackMenu);
  menu.AddSeparator();
  if (placement == kTrackList && !track.IsLaneHidden()) {
    menu.AddItem(track.IsParameterTrack() ? kHeightOfAllParameterTracks : kHeightOfAllTracks);
    menu.AddSeparator();
  }
  if (rackMenu) {
    if (IsEffectTrack(track)) {
      menu.AddItem(kHideLane);
      menu.CheckItem(kHideLane, track.IsLaneHidden());
      menu.AddSeparator();
    }
  } else {
    AddOptions(menu, track, placement);
  }
  menu.AddSeparator();
  AddProperties(menu, track, rackMenu);
}

int TrackMenu::Run(EditorView& view, MenuBuilder& menu, ObjectRef& track, int placement,
                   const std::function<int()>& runMenu) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* shown = static_cast<Track*>(track.Get());
    if (shown == nullptr) return 0;
    Build(menu, token, *shown, placement);
  }
  const int chosen = runMenu();
  if (chosen > 0 && chosen < kFirstDynamicId) Execute(view, chosen, track);
  return chosen;
}
