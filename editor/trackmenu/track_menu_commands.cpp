// The track menu's fixed commands.
#include <memory>
#include <string>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "actions/compound_action.h"
#include "actions/tracks/bounce_track_actions.h"
#include "actions/tracks/move_track_actions.h"
#include "actions/tracks/play_state_actions.h"
#include "actions/tracks/track_assignment_actions.h"
#include "actions/tracks/delete_track_actions.h"
#include "actions/tracks/track_option_actions.h"
#include "core/files/shell_operations.h"
#include "editor/tracks/bus_return_tracks.h"
#include "editor/tracks/chain_controls.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/trackmenu/track_menu_parts.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/tracks/parameter_tracks.h"
#include "editor/tracks/track_action_makers.h"
#include "editor/tracks/track_assignment_commands.h"
#include "editor/tracks/track_state_commands.h"
#include "editor/tracks/track_structure_commands.h"
#include "editor/tracks/track_windows.h"
#include "editor/view/commands/editor_command_context.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "model/copying/object_clipboard.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "model/tracks/track.h"

namespace {

// The ids of the menu's commands: [first, last] ranges.
constexpr int kCommandRanges[][2] = {{32960, 32964}, {32966, 32979}, {32981, 32999}, {33001, 33005},
                                     {33007, 33021}, {33023, 33035}, {33038, 33038}, {33043, 33167},
                                     {33181, 33184}};

// Both ends of a range belong to it. The gaps matter: 33000 and 33006, for instance, caption the
// sub-menus of chain entries and are no commands. The highest range ends below kFirstDynamicId, so
// an id from a block is refused here and left to ExecuteBlockChoice.
bool IsTrackMenuCommand(int command) {
  for (const auto& range : kCommandRanges)
    if (command >= range[0] && command <= range[1]) return true;
  return false;
}

// The track serves just to find the arrangement, so it may differ from the track the action
// changes. The action's ownership passes to the arrangement; without an arrangement, or with a
// null action, nothing is performed.
void Perform(LockToken& token, Track& track, std::unique_ptr<EditAction> action) {
  if (Arrangement* arrangement = track.GetArrangement(); arrangement != nullptr && action)
    arrangement->PerformAction(token, std::move(action));
}

// Covers the track itself and its whole subtree, clearing both the collapsed and the hidden state,
// since either one could keep a descendant out of sight. The states are set directly, without an
// edit action.
void ExpandAll(LockToken& token, Track& track) {
  for (Track* t = &track; t != nullptr; t = Track::NextInTree(&track, t)) {
    t->SetChildTracksCollapsed(token, false);
    t->SetChildTracksHidden(token, false);
  }
}

// 33020 and 33021: the track's height for every (parameter) track and for
// new ones; not undoable.
void SetHeightOfAll(LockToken& token, Track& track, bool parameterTracks) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  // The height comes from the chosen track whatever its own kind. With a height of 60, 33021 gives
  // 60 to the parameter tracks and to their default, and leaves ordinary tracks as they are.
  const float height = track.GetHeight();
  if (parameterTracks)
    arrangement->SetDefaultParameterTrackHeight(token, height);
  else
    arrangement->SetDefaultTrackHeight(token, height);
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    if (t->IsParameterTrack() == parameterTracks) t->SetHeight(token, height);
}

// Without a fader track the track itself stands in, so the gain and pan switches still have a
// track to act on.
Track& FaderTrackOf(Track& track) {
  Track* fader = track.FindFaderTrack();
  return fader != nullptr ? *fader : track;
}

// The same fallback as for the fader: the peak and RMS switches go to the track itself when the
// chain has no meter track.
Track& MeterTrackOf(Track& track) {
  Track* meter = track.FindMeterTrack();
  return meter != nullptr ? *meter : track;
}

// 32997-32999 and 33003-33005: after the sends, after the effects or
// before them, seen from the track's chain end.
Track* StageTarget(Track& track, int stage) {
  // The stage is the command's distance from the first id of its group: 32998 - 32997 = 1 means
  // after the effects. Stage 0 gives null when no send tops the chain; the menu greys that item
  // then.
  Track& end = *track.ChainEnd();
  const track_menu_parts::ChainStages stages = track_menu_parts::StagesOf(end);
  return stage == 0 ? stages.sends : stage == 1 ? stages.effects : &end;
}

// 33007 (offline) and 33008 (realtime): makes a bounce track, switches its
// mode, or ends bouncing when it is already in that mode.
void SetBounceMode(LockToken& token, Track& track, bool realtime) {
  Track* bounce = track.FindBounceTrack();
  if (bounce == nullptr) {
    CreateBounceTrack(token, track, realtime);
  } else if (bounce->Properties().realtimeBounce != realtime) {
    // The action is not told which mode is wanted, so this branch relies on the comparison above:
    // it may be reached just when the present mode is the other one. For a realtime bounce track,
    // 33007 comes here and 33008 goes on to the branches that end bouncing.
    Perform(token, *bounce, MakeSetBounceModeAction(*bounce));
  } else if (bounce->IsBounceWithoutDevice()) {
    // A bounce track without a device goes away as a whole; one with a device stays in the chain
    // and has its bounce mode disabled.
    DeleteTrack(token, *bounce, true, false);
  } else {
    Perform(token, *bounce, MakeDisableBounceModeAction(token, *bounce));
  }
}

// 33031: the template root is shown only when it is a folder that exists;
// the explorer is always told to explore it, never to open a path.
void ExploreTemplateFolder() {
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  const std::wstring folder = hooks.trackTemplateFolder ? hooks.trackTemplateFolder() : std::wstring();
  // The conditions run from left to right, so the explorer hook is not called for a folder that
  // yields no arguments. A missing hook, a rejected folder and a failed call all lead to the same
  // error message.
  const bool shown = ExplorerArguments(folder).has_value() && hooks.exploreFolder && hooks.exploreFolder(folder);
  if (!shown && hooks.queueError)
    hooks.queueError(fmt::format(L"The track templates folder '{}' could not be shown.", folder));
}

// 33023, 33024: an ordinary track's group or composite option. Turning it
// off moves the child tracks out first, in one step with the switch.
void ToggleKindOption(LockToken& token, Track& track, bool composite) {
  Arrangement* arrangement = track.GetArrangement();
  // Effect tracks further up a chain, parameter tracks and the master chain have no such option,
  // so the command does nothing for them.
  if (arrangement == nullptr || track.GetChainChild() != nullptr || track.IsParameterTrack() ||
      IsMasterChainTrack(track))
    return;
  std::unique_ptr<EditAction> toggle;
  if (composite)
    toggle = std::make_unique<ToggleCompositeTrackOptionAction>(&track);
  else
    toggle = MakeToggleGroupTrackOptionAction(track);
  // The present state is read before anything is performed, as it decides whether this is a switch
  // off that must deal with children.
  const bool on = composite ? track.IsCompositeTrack() : track.IsGroupTrack();
  // Parameter tracks do not count as children here: a group holding nothing else is switched off
  // with the single action.
  bool children = false;
  for (Track* child = track.FirstChild(); child != nullptr && !children; child = track.NextChild(child))
    children = !child->IsParameterTrack();
  if (!on || !children) {
    arrangement->PerformAction(token, std::move(toggle));
    return;
  }
  CompoundAction* compound = PerformCompoundAction(*arrangement, token);
  // The undo step takes the toggle's name, and this must come before the toggle is moved into the
  // compound, which leaves the pointer empty.
  if (compound != nullptr) compound->SetName(toggle->GetName());
  // The children leave while the track is still a group or composite; the switch itself comes
  // last.
  CompoundAction::PerformAndAppendTo(compound, token, *arrangement, MakeMoveChildTracksOutOfGroupAction(track));
  CompoundAction::PerformAndAppendTo(compound, token, *arrangement, std::move(toggle));
}

// The limit itself passes without a question: 64 parameters are shown at once, 65 ask first.
constexpr int kAskAboveParameters = 64;
constexpr int kMostRackParameters = 1024;

// Calls `visit` for each plug-in parameter of the definition, in order,
// until it returns false.
template <class Visit>
void ForEachPluginParameter(DeviceDefinition* definition, Visit visit) {
  // Walks the definition's whole subtree in pre-order, so parameters nested at any depth are
  // found. A null definition visits nothing. The type test must stay ahead of the cast, because
  // the tree holds other kinds of object too.
  for (DatabaseObject* o = definition; o != nullptr; o = DatabaseObject::NextInPreOrder(definition, o)) {
    if (o->GetType() != ObjectType::Parameter) continue;
    auto* parameter = static_cast<Parameter*>(o);
    if (parameter->IsPluginParameter() && !visit(*parameter)) return;
  }
}

// 33033: every plug-in parameter into the rack, at most 1024; more than 64
// are shown only when the user agrees.
void ShowAllRackParameters(ObjectRef& link) {
  int count = 0;
  {
    // The shared hold ends with this block, so the question below is asked with no lock held and a
    // waiting user does not block the project.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* track = static_cast<Track*>(link.Get());
    if (track == nullptr) return;
    // The comma expression counts and then goes on, so the count is not capped: with 2000
    // parameters the question names 2000, although 1024 will be shown.
    ForEachPluginParameter(track_menu_parts::DeviceDefinitionOf(*track), [&](Parameter&) { return ++count, true; });
  }
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  // Without a hook nobody can agree, so a plug-in with more than 64 parameters is left unchanged.
  if (count > kAskAboveParameters && !(hooks.confirmAllRackParameters && hooks.confirmAllRackParameters(count))) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // The track is fetched anew from the reference, since it may have been deleted while the
  // question was open. The parameters are walked again too, so no pointer from the first pass is
  // reused.
  auto* track = static_cast<Track*>(link.Get());
  if (track == nullptr) return;
  int shown = 0;
  ForEachPluginParameter(track_menu_parts::DeviceDefinitionOf(*track), [&](Parameter& parameter) {
    parameter.SetShowInRack(token, true, true);
    // The count rises after a parameter is shown, so the 1024th still goes in and ends the walk.
    // Parameters that were in the rack already use up the limit as well.
    return ++shown < kMostRackParameters;
  });
  track->SetSelected(token, true);
}

// 33034, 33035: no plug-in parameter in the rack, or in the mixer.
void HideAllEditorParameters(LockToken& token, Track& track, bool mixer) {
  // Showing stops at a limit but hiding does not: the visitor keeps returning true, so parameters
  // beyond the first 1024 are cleared as well.
  ForEachPluginParameter(track_menu_parts::DeviceDefinitionOf(track), [&](Parameter& parameter) {
    if (mixer)
      parameter.SetShowInMixer(token, false, true);
    else
      parameter.SetShowInRack(token, false, true);
    return true;
  });
}

// 33038: the input the track listens to becomes, or stops being, the
// arrangement's automatically assigned input.
void ToggleAutoInput(LockToken& token, Track& track) {
  Arrangement* arrangement = track.GetArrangement();
  DatabaseObject* map = track.FindInputMap();
  if (arrangement == nullptr || map == nullptr) return;
  // The arrangement keeps one automatic input for MIDI and one for audio. A match with either
  // means the command switches it off; otherwise the track's input is selected.
  if (map == arrangement->GetAutoMidiInputMap() || map == arrangement->GetAutoAudioInputMap())
    arrangement->PerformAction(token, std::make_unique<DeselectAutoInputMapAction>(*arrangement, map));
  else
    arrangement->PerformAction(token, std::make_unique<SelectAutoInputMapAction>(token, *arrangement, map));
}

// 33181-33184: a hidden effect track alone, any other track's chain top
// with its chain and subtree, onto the program's clipboard; a cut then
// removes what was copied (a track with child tracks as a group).
void CopyTrackToClipboard(LockToken& token, Track& track, bool cut) {
  ObjectClipboard* clipboard = editor_commands::Clipboard();
  if (clipboard == nullptr || track.GetArrangement() == nullptr || track.IsParameterTrack()) return;
  // Both conditions are needed: a visible effect track is copied with its whole chain, starting
  // from the chain top, as any other track is.
  const bool alone = track.IsChainChild() && track.hidden;
  Track& copied = alone ? track : *track.ChainTop();
  // The copy must come before the cut, which takes the same tracks out of the arrangement. Both
  // work on the copied track, which may be the chain top and not the track the menu was opened on.
  clipboard->CopyTracks(token, copied, !alone, !alone);
  if (!cut) return;
  // Testing alone first keeps a hidden effect track a single cut even if it has child tracks,
  // matching what was copied.
  if (alone || copied.FirstChild() == nullptr)
    Perform(token, copied, MakeCutTrackAction(token, copied));
  else
    Perform(token, copied, MakeCutTrackGroupAction(token, copied));
}

// The commands that act on the track under the exclusive lock; false for
// the others.
bool ExecuteUnderLock(LockToken& token, int command, Track& track) {
  // Several ids share one case because the same command appears in the menu under different ids.
  // The track is valid for as long as the caller holds the token.
  switch (command) {
    case 32969: case 32970: case 32971: DeleteTrack(token, track, false, false); return true;
    case 32972: case 32974: DeleteTrack(token, track, true, false); return true;
    case 32973: case 32975: DeleteTrack(token, track, false, true); return true;
    case 32976: AssignTrackInput(token, track, nullptr, true); return true;
    case 32977: AssignTrackDevice(token, track, nullptr); return true;
    case 32978:
      // Without a preset there is nothing to take away, so no assignment is made; the parameter
      // case below follows the same rule.
      if (track.GetPreset() != nullptr) AssignTrackPreset(token, track, nullptr);
      return true;
    case 32979:
      if (track.GetParameter() != nullptr) AssignTrackParameter(token, track, nullptr);
      return true;
    case 32985: track_menu_parts::StorePluginSettings(token, track); return true;
    case 32991: ExpandAll(token, track); return true;
    case 32992: ToggleCollapseChildTracks(token, track); return true;
    case 32993: ToggleHideChildTracks(token, track); return true;
    case 32994: ToggleHideTrackLane(token, track); return true;
    // The track supplies the arrangement, while the action changes the fader track, which may be
    // another track of the chain.
    case 32995: Perform(token, track, MakeToggleGainControlAction(FaderTrackOf(track))); return true;
    case 32996: Perform(token, track, MakeTogglePanControlAction(FaderTrackOf(track))); return true;
    case 33001: Perform(token, track, MakeTogglePeakMeterAction(MeterTrackOf(track))); return true;
    case 33002: Perform(token, track, MakeToggleRmsMeterAction(MeterTrackOf(track))); return true;
    case 32997: case 32998: case 32999: SetFaderTrack(token, *track.ChainEnd(), StageTarget(track, command - 32997)); return true;
    case 33003: case 33004: case 33005: SetMeterTrack(token, *track.ChainEnd(), StageTarget(track, command - 33003)); return true;
    case 33007: case 33008: SetBounceMode(token, track, command == 33008); return true;
    case 33009:
      if (Track* bounce = track.FindBounceTrack()) Perform(token, *bounce, MakeToggleUnloadPluginsAction(*bounce));
      return true;
    case 33010: case 33011:
      // The menu offers both render items before a bounce track exists, so an offline one is made
      // first. The toggle then renders everything, or the punch range for 33011.
      if (track.FindBounceTrack() == nullptr) CreateBounceTrack(token, track, false);
      ToggleTrackBounce(token, track, command == 33011 ? bounce_flags::kPunchRange : 0);
      return true;
    case 33012: ToggleTrackBounce(token, track, bounce_flags::kToggle); return true;
    case 33013:
      // What the flag means depends on the bounce mode. On a realtime track, no flag switches
      // playback and kToggle switches recording, as 33012 uses it; on an offline track, no flag
      // renders, as 33010 does, and kToggle switches playback. Passing the same value for both
      // modes would start the wrong one.
      if (Track* bounce = track.FindBounceTrack())
        ToggleTrackBounce(token, track, bounce->Properties().realtimeBounce ? 0 : bounce_flags::kToggle);
      return true;
    case 33038: ToggleAutoInput(token, track); return true;
    case 33034: HideAllEditorParameters(token, track, false); return true;
    case 33035: HideAllEditorParameters(token, track, true); return true;
    case 33023: ToggleKindOption(token, track, false); return true;
    case 33024: ToggleKindOption(token, track, true); return true;
    case 33016: ToggleTrackSolo(token, track, 0); return true;
    case 33017: ToggleTrackSolo(token, track, toggle_flags::kAutomaticSolo); return true;
    case 33018: ToggleTrackMute(token, track, 0); return true;
    case 33019: ToggleTrackRecordArm(token, track, 0); return true;
    case 33020: SetHeightOfAll(token, track, false); return true;
    case 33021: SetHeightOfAll(token, track, true); return true;
    case 33181: case 33182: CopyTrackToClipboard(token, track, true); return true;
    case 33183: case 33184: CopyTrackToClipboard(token, track, false); return true;
    default:
      // 33047 is left out of the MIDI ranges because Execute handles it earlier, before the lock
      // is taken.
      if ((command >= 33043 && command <= 33046) || (command >= 33048 && command <= 33167)) {
        track_menu_parts::NewMidiParameter(token, track, command);
        return true;
      }
      return false;
  }
}

// 33014, then the panes scroll to the new track.
void MoveBouncedAudioAndShow(EditorView& view, ObjectRef& link) {
  {
    // The exclusive hold ends before the panes are touched. MoveBouncedAudio has made the new
    // track the focus track by then, which is what ShowFocusTrack relies on; when no track was
    // made, the panes stay where they are.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* track = static_cast<Track*>(link.Get());
    if (track == nullptr || track_menu_parts::MoveBouncedAudio(token, *track) == nullptr) return;
  }
  for (const auto& region : view.GetRegions()) region->ShowFocusTrack();
}

}  // namespace

// 32968: an effect track without a mapping above the track, made the focus
// track; a bus it leaves without a return is offered one (the question
// runs with no lock held).
void NewEffectTrack(ObjectRef& link) {
  // Declared outside the locked block so that it outlives the lock. A reference is kept instead of
  // a pointer because the project may change between the release of the lock and the question.
  ObjectRef missingReturn;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* track = static_cast<Track*>(link.Get());
    Track* inserted = track != nullptr ? InsertEffectTrack(token, nullptr, *track, true) : nullptr;
    if (inserted != nullptr) missingReturn.SetTarget(token, FindMissingBusReturn(*inserted));
  }
  if (missingReturn.Get() != nullptr) OfferBusReturnTrack(missingReturn);
}

// Works in two stages. The first switch takes the commands that may ask the user something or take
// the lock themselves, and hands them the reference with no lock held. The rest fall through to
// one exclusive hold and receive the track itself. A new command that opens a dialog belongs in
// the first switch, and its id must lie in kCommandRanges or it is refused at the start.
bool TrackMenu::Execute(EditorView& view, int command, ObjectRef& track) {
  if (!IsTrackMenuCommand(command)) return false;
  switch (command) {
    case 32960: case 32961: case 32962: EditTrackProperties(track); return true;
    case 32963: OpenTrackStickieNote(track); return true;
    case 32964: case 32966: case 32967: track_menu_parts::AddNewTrack(view, track, command); return true;
    case 32968: NewEffectTrack(track); return true;
    case 33025: case 33026: case 33027: case 33028: case 33029: case 33030:
      track_menu_parts::SaveAsTemplate(track, command);
      return true;
    case 32981: track_menu_parts::LoadPluginPresetFile(track); return true;
    case 32984:
      // The hook may be empty; the command still counts as handled, so the caller does not look
      // for another taker of the id.
      if (TheTrackMenuHooks().editProgramName) TheTrackMenuHooks().editProgramName(track);
      return true;
    case 32982: case 32983: track_menu_parts::SavePluginPresetFile(track, command == 32983); return true;
    case 32986: case 32987: track_menu_parts::NewLibraryPreset(track, command == 32987); return true;
    case 32988: track_menu_parts::ImportLibraryPresets(track); return true;
    case 32989: track_menu_parts::CreatePresetsForAllPrograms(track); return true;
    case 32990: track_menu_parts::UpdateProgramsList(track); return true;
    case 33014: MoveBouncedAudioAndShow(view, track); return true;
    case 33015: ExportBouncedAudio(track, false); return true;
    case 33031: ExploreTemplateFolder(); return true;
    case 33033: ShowAllRackParameters(track); return true;
    case 33047: track_menu_parts::NewSysExParameter(track); return true;
    case 33032:
      if (TheTrackMenuHooks().updateTemplateList) TheTrackMenuHooks().updateTemplateList();
      return true;
    default: break;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // The reference is resolved after the lock is taken, so the track cannot disappear while the
  // command runs. When it is already gone nothing happens, yet the result is true, because the id
  // is one of the menu's.
  auto* target = static_cast<Track*>(track.Get());
  if (target != nullptr) ExecuteUnderLock(token, command, *target);
  return true;
}
