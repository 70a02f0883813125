/*
 * Builds the menu of a track and carries out what is chosen from it. Items with a changing number
 * of entries are put into blocks, each with its own id range, a kind and the object ids behind its
 * entries; the other items use fixed command ids. Run fills the menu and the blocks under a shared
 * lock, shows the menu without it, and then offers the chosen id to ExecuteBlockChoice, to Execute
 * and at last to the view. The blocks given to ExecuteBlockChoice must be those built with the
 * menu, since only they tell what an id meant.
 */
#include "editor/trackmenu/track_menu.h"

#include <string>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "editor/menus/new_midi_parameter_menu.h"
#include "editor/menus/rack_selector_choices.h"
#include "editor/trackmenu/track_menu_parts.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/tracks/chain_controls.h"
#include "editor/tracks/track_assignment_commands.h"
#include "editor/tracks/track_structure_commands.h"
#include "editor/view/editor_view.h"
#include "gui/views/object_selector_menu.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"

namespace {

using track_menu_parts::BlockMaker;

// Fixed command ids. A choice of one of these lies in no block, so Run passes it on to Execute.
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

// A track counts as an effect track by hosting a chain child, whatever device it plays.
bool IsEffectTrack(const Track& track) { return track.GetChainChild() != nullptr; }
bool IsGroupLike(const Track& track) { return track.IsGroupTrack() || track.IsCompositeTrack(); }
// A direct child of the master track counts as top level too, not just a track without a parent.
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

const DeviceMap* MapOf(const Track& track) { return static_cast<const DeviceMap*>(track.GetDeviceMap()); }

// Shows the present assignment in the caption, for instance "Preset (None)" when there is none.
std::wstring Captioned(const wchar_t* what, const DatabaseObject* object) {
  return fmt::format(L"{} ({})", what, object != nullptr ? object->GetName() : std::wstring(L"None"));
}

// Step 3: Output for a top-level track, Source for an instrument or an
// ordinary track, Effect for a track that has a mapping or hosts a chain.
void AddFirstSelector(MenuBuilder& menu, const LockToken& token, Track& track, BlockMaker& blocks) {
  const DeviceMap* map = MapOf(track);
  const bool bounce = track.IsBounceEnabled();
  enum { kNone, kOutput, kSource, kEffect } kind = kNone;
  // The order of the tests matters. A top-level track may also be an ordinary one, yet must get
  // Output; an instrument is tested before the general mapping case, or it would be offered
  // effects.
  if (IsTopLevel(track))
    kind = kOutput;
  else if ((map != nullptr && map->IsInstrument()) || IsOrdinaryTrack(track))
    kind = kSource;
  else if (map != nullptr || (IsEffectTrack(track) && !bounce))
    kind = kEffect;
  if (kind == kNone) return;
  // The block is opened before its items, as they count their ids from block.first, and closed
  // after the last one. The item functions also get block.ids, which ExecuteBlockChoice later
  // reads by position.
  TrackMenuBlock& block = blocks.Open(TrackMenuBlock::kFirstSelector);
  // Object names may hold an ampersand, which a menu would take as the mark of a shortcut letter;
  // doubled, it is shown as itself.
  menu.BeginSubMenuText(DoubleAmpersands(Captioned(kind == kOutput ? L"Output" : kind == kSource ? L"Source" : L"Effect", map)));
  if (kind == kOutput)
    ObjectSelectorMenu::AddOutputItems(menu, block.first, token, track, block.ids);
  else if (kind == kSource)
    ObjectSelectorMenu::AddDeviceItems(menu, block.first, token, track, block.ids);
  else
    ObjectSelectorMenu::AddEffectItems(menu, block.first, token, track, block.ids, true);
  menu.EndSubMenu();
  blocks.Close(block);
}

bool DefinitionHoldsPresets(const DeviceMap* map) {
  const DatabaseObject* definition = map != nullptr ? map->GetDeviceDefinition() : nullptr;
  // Walks the definition and everything below it, stopping at the first preset. Without a
  // definition the loop does not run and the answer is false.
  for (const DatabaseObject* o = definition; o != nullptr; o = DatabaseObject::NextInPreOrder(definition, o))
    if (o->GetType() == ObjectType::Preset) return true;
  return false;
}

// Step 4.
void AddPresetSelector(MenuBuilder& menu, const LockToken& token, Track& track, BlockMaker& blocks) {
  const DeviceMap* map = MapOf(track);
  const bool plugin = map != nullptr && map->IsPluginOrReWire();
  // One reason is enough to show the submenu: presets in the definition, a preset already set, or
  // a plug-in or ReWire device, even if that has no stored presets.
  if (!DefinitionHoldsPresets(map) && track.GetPreset() == nullptr && !plugin) return;
  TrackMenuBlock& block = blocks.Open(TrackMenuBlock::kPreset);
  menu.BeginSubMenuText(DoubleAmpersands(Captioned(L"Preset", track.GetPreset())));
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  // The hook may be unset; the instance then counts as not loaded.
  ObjectSelectorMenu::AddPresetItems(menu, block.first, token, track, block.ids,
                                     plugin && hooks.instanceLoaded && hooks.instanceLoaded(track));
  menu.EndSubMenu();
  blocks.Close(block);
}

// Step 5, full menus only.
void AddInputSelector(MenuBuilder& menu, const LockToken& token, Track& track, BlockMaker& blocks) {
  // A track that already has an input keeps this submenu whatever its kind. Without one, only an
  // ordinary track outside a bus chain gets it.
  if (track.GetInputMap() == nullptr && !(IsOrdinaryTrack(track) && !track.Derived().busChain)) return;
  const Arrangement* arrangement = track.GetArrangement();
  const DatabaseObject* shown = track.GetInputMap();
  // The arrangement's automatic input track has no input map of its own, so the caption shows the
  // one FindInputMap yields. Other tracks without a map read "Input (None)".
  if (shown == nullptr && arrangement != nullptr && arrangement->GetAutoInputTrack() == &track)
    shown = track.FindInputMap();
  TrackMenuBlock& block = blocks.Open(TrackMenuBlock::kInput);
  menu.BeginSubMenuText(DoubleAmpersands(Captioned(L"Input", shown)));
  ObjectSelectorMenu::AddInputItems(menu, block.first, token, track, block.ids);
  menu.EndSubMenu();
  blocks.Close(block);
}

// Step 6, always.
void AddParameterSelector(MenuBuilder& menu, const LockToken& token, Track& track, BlockMaker& blocks) {
  TrackMenuBlock& block = blocks.Open(TrackMenuBlock::kParameter);
  // Three captions: the parameter set, a parameter track still without one, and any other track,
  // where a choice starts automation and the submenu is set apart by a separator.
  if (track.GetParameter() != nullptr) {
    menu.BeginSubMenuText(DoubleAmpersands(Captioned(L"Parameter", track.GetParameter())));
  } else if (track.IsParameterTrack()) {
    menu.BeginSubMenuText(L"Parameter");
  } else {
    menu.AddSeparator();
    menu.BeginSubMenuText(L"Automate Parameter");
  }
  ObjectSelectorMenu::AddParameterItems(menu, block.first, token, track, block.ids);
  // A null definition means that no new MIDI parameter can be made here, so the extra submenu and
  // its separator are left out together.
  if (const DeviceDefinition* definition = NewMidiParameterDefinition(track)) {
    menu.AddSeparator();
    AddNewMidiParameterMenu(menu, token, *definition);
  }
  menu.EndSubMenu();
  blocks.Close(block);
}

// Rack menus: the effects a new effect track above a track below the top
// level can play.
void AddInsertNewEffect(MenuBuilder& menu, const LockToken& token, Track& track, BlockMaker& blocks) {
  if (IsTopLevel(track) || track.IsParameterTrack()) return;
  TrackMenuBlock& block = blocks.Open(TrackMenuBlock::kInsertNewEffect);
  menu.BeginSubMenuText(L"Insert New Effect");
  ObjectSelectorMenu::AddEffectItems(menu, block.first, token, track, block.ids, false);
  menu.EndSubMenu();
  blocks.Close(block);
  // Added here rather than in Build, so that it goes away together with the submenu.
  menu.AddSeparator();
}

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
  // Rules out groups and composites of the master chain before the rack test, so the group branch
  // below deals only with those outside it.
  if (IsGroupLike(track) && lane) return;
  if (rackMenu && !effect) return;
  // Within the master chain, an effect track that is not itself a chain child gets no delete item,
  // while a parameter track passes.
  if (lane && !track.IsParameterTrack() && !(effect && track.IsChainChild())) return;
  if (IsGroupLike(track)) {
    const bool composite = track.IsCompositeTrack();
    menu.AddItem(composite ? kDeleteComposite : kDeleteGroup);
    // Deleting the group together with its contents is offered only if there is a child to delete.
    if (track.FirstChild() != nullptr) menu.AddItem(composite ? kDeleteCompositeAll : kDeleteGroupAll);
    return;
  }
  // The parameter test comes first, so a parameter track gets its own command whatever else holds
  // for it.
  menu.AddItem(track.IsParameterTrack() ? kDeleteParameter : effect ? kDeleteEffect : kDelete);
}

bool AnyDescendantFolded(const Track& track) {
  // The walk starts after the track itself: its own folding has the two check items in AddOptions,
  // and Expand All is offered only for something folded further down.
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
  // Rack menus do not come here; Build gives them the same item directly.
  if (placement == TrackMenu::kTrackList && IsEffectTrack(track)) {
    menu.AddItem(kHideLane);
    menu.CheckItem(kHideLane, track.IsLaneHidden());
    menu.AddSeparator();
  }
  // Solo, mute and record arm are left out for effect tracks, and each remaining item shows its
  // present state as a check mark.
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
    // With events selected, the same place in the menu gets a different command id; an effect
    // track keeps its own command either way.
    const bool selection = arrangement != nullptr && arrangement->GetSelectedEventCount() > 0;
    menu.AddItem(selection ? kPropertiesWithSelection : kProperties);
  }
  if (!rackMenu) menu.AddItem(kStickieNote);
}

}  // namespace

// One set of hooks for the whole program, made at the first call. A hook may be empty, so test it
// before calling it.
TrackMenuHooks& TheTrackMenuHooks() noexcept {
  static TrackMenuHooks hooks;
  return hooks;
}

// Writes the whole menu in display order and appends the id blocks to the given vector. The caller
// must hold the project lock shown by the token while the track is read. Rack placements differ
// throughout: no input submenu, effects instead of tracks to insert, moves within the chain only,
// and no Options submenu.
void TrackMenu::Build(MenuBuilder& menu, const LockToken& token, Track& track, int placement,
                      std::vector<TrackMenuBlock>& blocks) {
  const bool rackMenu = IsRackPlacement(placement);
  // A toolbar menu starts with the track's name as a disabled line, so that it is plain which
  // track the commands act on.
  if (placement == kToolbar) {
    menu.AddItemLiteral(kFirstDynamicId, TitleOf(track));
    menu.EnableItem(kFirstDynamicId, false);
    menu.AddSeparator();
  }
  // The title line has used up kFirstDynamicId in a toolbar menu, so the blocks start one id later
  // there and no entry shares its id.
  BlockMaker maker(blocks, placement == kToolbar ? kFirstDynamicId + 1 : kFirstDynamicId);
  AddFirstSelector(menu, token, track, maker);
  AddPresetSelector(menu, token, track, maker);
  if (!rackMenu) AddInputSelector(menu, token, track, maker);
  AddParameterSelector(menu, token, track, maker);
  menu.AddSeparator();
  if (rackMenu)
    AddInsertNewEffect(menu, token, track, maker);
  else
    AddInsertItems(menu, track);
  AddDeleteItems(menu, track, rackMenu);
  menu.AddSeparator();
  if (rackMenu)
    track_menu_parts::AddMoveInChain(menu, track, maker);
  else
    track_menu_parts::AddMoveItems(menu, track, maker);
  track_menu_parts::AddClipboardAndTemplates(menu, track, maker);
  if (placement == kTrackList && !track.IsLaneHidden()) {
    menu.AddItem(track.IsParameterTrack() ? kHeightOfAllParameterTracks : kHeightOfAllTracks);
    menu.AddSeparator();
  }
  // Left out for effect and parameter tracks, and in the rack for every track.
  if (!rackMenu && !IsEffectTrack(track) && !track.IsParameterTrack())
    track_menu_parts::AddFaderMeterAndBounce(menu, token, track, maker);
  if (rackMenu) {
    // Stands at the menu's top level because rack menus have no Options submenu to hold it.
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

// Returns what runMenu gave, or 0 if the track is gone before the menu could be built. The blocks
// live only for this one call, so the ids in them are not used again for a later menu.
int TrackMenu::Run(EditorView& view, MenuBuilder& menu, ObjectRef& track, int placement,
                   const std::function<int()>& runMenu) {
  std::vector<TrackMenuBlock> blocks;
  {
    // The lock ends with this scope, before the menu is shown. Held longer, it would block anyone
    // who needs the project exclusively for as long as the menu stays open, including the commands
    // below, which take that lock themselves.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* shown = static_cast<Track*>(track.Get());
    if (shown == nullptr) return 0;
    Build(menu, token, *shown, placement, blocks);
  }
  const int chosen = runMenu();
  // Zero or less means nothing was chosen and is returned unchanged, so no command is looked up
  // for it.
  if (chosen <= 0) return chosen;
  // What is no track command (the clipboard's inserts) is the view's.
  if (!ExecuteBlockChoice(track, chosen, blocks) && !Execute(view, chosen, track)) view.RouteCommand(chosen);
  return chosen;
}

// Returns whether the id belongs to a block, not whether anything changed. A choice whose track or
// object has gone since still gives true, which keeps Run from offering the id to Execute or the
// view.
bool TrackMenu::ExecuteBlockChoice(ObjectRef& track, int chosen, const std::vector<TrackMenuBlock>& blocks) {
  for (const TrackMenuBlock& block : blocks) {
    // The end is exclusive: a block with first 100 and end 103 takes ids 100 to 102.
    if (chosen < block.first || chosen >= block.end) continue;
    // The selector choices count their items from the popups' first id.
    const int item = ObjectSelectorMenu::kRackFirstId + (chosen - block.first);
    // For first 100 and chosen 102, the rack selectors get item kRackFirstId + 2, while the other
    // kinds read block.ids[2] directly.
    switch (block.kind) {
      case TrackMenuBlock::kInput:
        // No lock is held at this point; the request carries the track reference and the block's
        // ids along.
        MakeRackSelectorChoice({RackSelector::Input, track, item, block.ids, false});
        break;
      case TrackMenuBlock::kFirstSelector:
        MakeRackSelectorChoice({RackSelector::Device, track, item, block.ids, false});
        break;
      case TrackMenuBlock::kParameter:
        MakeRackSelectorChoice({RackSelector::Parameter, track, item, block.ids, false});
        break;
      case TrackMenuBlock::kInsertNewEffect:
        MakeRackSelectorChoice({RackSelector::NewEffect, track, item, block.ids, false});
        break;
      case TrackMenuBlock::kMoveInChain:
      case TrackMenuBlock::kMoveAmongSiblings:
      case TrackMenuBlock::kMoveToGroup:
        track_menu_parts::ExecuteMoveChoice(track, block, block.ids[std::size_t(chosen - block.first)]);
        break;
      case TrackMenuBlock::kMoveToNewGroup:
        track_menu_parts::ExecuteMoveToNewGroup(track, block.ids[std::size_t(chosen - block.first)]);
        break;
      case TrackMenuBlock::kInsertTrackTemplate:
      case TrackMenuBlock::kReplaceChainTemplate:
      case TrackMenuBlock::kInsertChainTemplate:
        track_menu_parts::ExecuteTemplateChoice(track, block, block.ids[std::size_t(chosen - block.first)]);
        break;
      case TrackMenuBlock::kSetFaderAt:
      case TrackMenuBlock::kSetMeterAt:
      case TrackMenuBlock::kBounceOutputOf: {
        // Exclusive, as the chain is changed. The track is fetched again under this lock, because
        // the one taken in Run was given up before the menu opened.
        ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
        auto* target = static_cast<Track*>(track.Get());
        Track* entry = target != nullptr ? track_menu_parts::ChainEntry(*target, block.ids[std::size_t(chosen - block.first)]) : nullptr;
        // The entry may have left the chain while the menu was open; nothing is done then.
        if (entry == nullptr) break;
        // The fader and meter settings are made on the chain end of the menu's own track and name
        // the entry. The bounce track is made from the chain end reached from the entry.
        if (block.kind == TrackMenuBlock::kSetFaderAt)
          SetFaderTrack(token, *target->ChainEnd(), entry);
        else if (block.kind == TrackMenuBlock::kSetMeterAt)
          SetMeterTrack(token, *target->ChainEnd(), entry);
        else
          CreateBounceTrack(token, *entry->ChainEnd(), false);
        break;
      }
      case TrackMenuBlock::kPreset: {
        ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
        auto* target = static_cast<Track*>(track.Get());
        Arrangement* arrangement = target != nullptr ? target->GetArrangement() : nullptr;
        DatabaseObject* project = arrangement != nullptr ? arrangement->GetProject() : nullptr;
        // The menu kept only the preset's id, so it is looked up anew and must still be a preset;
        // a deleted one gives null.
        DatabaseObject* preset =
            project != nullptr ? project->FindById(block.ids[std::size_t(chosen - block.first)], ObjectType::Preset)
                               : nullptr;
        // Choosing the preset already set changes nothing. A preset can only be found through the
        // track, so target is not null here.
        if (preset != nullptr && preset != target->GetPreset()) AssignTrackPreset(token, *target, preset);
        break;
      }
    }
    return true;
  }
  return false;
}
