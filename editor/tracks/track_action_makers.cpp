/*
 * Makes track actions for callers that hold references: the makers pass the address of the track
 * to the action's constructor and give the caller sole ownership of the result. None of them
 * performs its action, so the caller still has to hand it to an arrangement or a compound.
 * FormatPresetName stands apart and only builds a text.
 */
#include "editor/tracks/track_action_makers.h"

#include <fmt/xchar.h>

#include "actions/tracks/bounce_track_actions.h"
#include "actions/tracks/delete_track_actions.h"
#include "actions/tracks/move_track_actions.h"
#include "actions/tracks/new_track_actions.h"
#include "actions/tracks/track_assignment_actions.h"
#include "actions/tracks/track_option_actions.h"
#include "actions/tracks/track_value_actions.h"
#include "model/tracks/track.h"

std::unique_ptr<ToggleGainControlAction> MakeToggleGainControlAction(Track& track) {
  return std::make_unique<ToggleGainControlAction>(&track);
}
std::unique_ptr<TogglePanControlAction> MakeTogglePanControlAction(Track& track) {
  return std::make_unique<TogglePanControlAction>(&track);
}
std::unique_ptr<TogglePeakMeterAction> MakeTogglePeakMeterAction(Track& track) {
  return std::make_unique<TogglePeakMeterAction>(&track);
}
std::unique_ptr<ToggleRmsMeterAction> MakeToggleRmsMeterAction(Track& track) {
  return std::make_unique<ToggleRmsMeterAction>(&track);
}
std::unique_ptr<SetBounceModeAction> MakeSetBounceModeAction(Track& track) {
  return std::make_unique<SetBounceModeAction>(&track);
}
// Takes the lock token because the constructor asks for it, so the caller needs the project lock
// already when making the action and not just when performing it.
std::unique_ptr<DisableBounceModeAction> MakeDisableBounceModeAction(LockToken& token, Track& track) {
  return std::make_unique<DisableBounceModeAction>(token, &track);
}
std::unique_ptr<ToggleUnloadPluginsAction> MakeToggleUnloadPluginsAction(Track& track) {
  return std::make_unique<ToggleUnloadPluginsAction>(&track);
}
std::unique_ptr<ToggleGroupTrackOptionAction> MakeToggleGroupTrackOptionAction(Track& track) {
  return std::make_unique<ToggleGroupTrackOptionAction>(&track);
}
std::unique_ptr<CutTrackAction> MakeCutTrackAction(LockToken& token, Track& track) {
  return std::make_unique<CutTrackAction>(token, &track);
}
std::unique_ptr<CutTrackGroupAction> MakeCutTrackGroupAction(LockToken& token, Track& track) {
  return std::make_unique<CutTrackGroupAction>(token, &track);
}

// The first track is the one the action is for; the second is const and only supplies the edited
// state.
std::unique_ptr<EditTrackPropertiesAction> MakeEditTrackPropertiesAction(Track& track, const Track& edited) {
  return std::make_unique<EditTrackPropertiesAction>(&track, edited);
}
std::unique_ptr<MoveChildTracksOutOfGroupAction> MakeMoveChildTracksOutOfGroupAction(Track& track) {
  return std::make_unique<MoveChildTracksOutOfGroupAction>(&track);
}
// Of the two tracks only before may be null, and it is passed on unchecked.
std::unique_ptr<MoveTrackAction> MakeMoveTrackAction(Track& track, Track* before, int levelChange,
                                                     bool withChildren) {
  return std::make_unique<MoveTrackAction>(&track, before, levelChange, withChildren);
}

std::unique_ptr<ToggleTrackBounceRecordAction> MakeToggleTrackBounceRecordAction(Track& track, bool exclusive) {
  return std::make_unique<ToggleTrackBounceRecordAction>(&track, exclusive);
}
std::unique_ptr<ToggleTrackBouncePlaybackAction> MakeToggleTrackBouncePlaybackAction(Track& track, bool exclusive) {
  return std::make_unique<ToggleTrackBouncePlaybackAction>(&track, exclusive);
}

// Creates no track itself: the group must exist as an object beforehand, and the tracks to move
// are named by the first and the last.
std::unique_ptr<MoveToNewGroupAction> MakeMoveToNewGroupAction(LockToken& token, Track& group, Track& first,
                                                               Track& last) {
  return std::make_unique<MoveToNewGroupAction>(token, &group, &first, &last);
}

// The name Bass with a count of 3 gives "Bass Preset 3". An empty name leaves a leading space, and
// the word in the middle is fixed, not taken from the text catalogue.
std::wstring FormatPresetName(const std::wstring& name, int count) {
  return fmt::format(L"{} {} {}", name, L"Preset", count);
}

// Works on the arrangement and not on a track. The map is passed on as a pointer without a check,
// so null reaches the action.
std::unique_ptr<SelectAutoInputMapAction> MakeSelectAutoInputMapAction(LockToken& token, Arrangement& arrangement,
                                                                       DatabaseObject* map) {
  return std::make_unique<SelectAutoInputMapAction>(token, arrangement, map);
}
