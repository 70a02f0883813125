#pragma once
// Makers of the edit actions that the track commands and the track menu
// perform or gather into compounds of their own. Each returns the action
// not yet performed; it names itself when it is made (a toggle by the state
// it finds, "Disable gain control" for a track whose gain control is on)
// and keeps that name through undo and redo.

#include <memory>
#include <string>

#include "core/project_lock.h"

class Arrangement;
class CutTrackAction;
class DatabaseObject;
class CutTrackGroupAction;
class DisableBounceModeAction;
class EditTrackPropertiesAction;
class MoveChildTracksOutOfGroupAction;
class MoveToNewGroupAction;
class MoveTrackAction;
class SelectAutoInputMapAction;
class SetBounceModeAction;
class ToggleGainControlAction;
class ToggleGroupTrackOptionAction;
class TogglePanControlAction;
class TogglePeakMeterAction;
class ToggleRmsMeterAction;
class ToggleTrackBouncePlaybackAction;
class ToggleTrackBounceRecordAction;
class ToggleUnloadPluginsAction;
class Track;

// The track menu's switches.
std::unique_ptr<ToggleGainControlAction> MakeToggleGainControlAction(Track& track);
std::unique_ptr<TogglePanControlAction> MakeTogglePanControlAction(Track& track);
std::unique_ptr<TogglePeakMeterAction> MakeTogglePeakMeterAction(Track& track);
std::unique_ptr<ToggleRmsMeterAction> MakeToggleRmsMeterAction(Track& track);
std::unique_ptr<SetBounceModeAction> MakeSetBounceModeAction(Track& track);
std::unique_ptr<DisableBounceModeAction> MakeDisableBounceModeAction(LockToken& token, Track& track);
std::unique_ptr<ToggleUnloadPluginsAction> MakeToggleUnloadPluginsAction(Track& track);
std::unique_ptr<ToggleGroupTrackOptionAction> MakeToggleGroupTrackOptionAction(Track& track);
std::unique_ptr<CutTrackAction> MakeCutTrackAction(LockToken& token, Track& track);
std::unique_ptr<CutTrackGroupAction> MakeCutTrackGroupAction(LockToken& token, Track& track);

// The properties of `edited` (a copy of the track) for the track.
std::unique_ptr<EditTrackPropertiesAction> MakeEditTrackPropertiesAction(Track& track, const Track& edited);
std::unique_ptr<MoveChildTracksOutOfGroupAction> MakeMoveChildTracksOutOfGroupAction(Track& track);
// The track (with its subtree when withChildren) before `before` (at the
// end without one), its level changed by levelChange.
std::unique_ptr<MoveTrackAction> MakeMoveTrackAction(Track& track, Track* before, int levelChange,
                                                     bool withChildren);

// Recording and playing a bounce exclude each other on the track; with
// `exclusive` the other tracks of the arrangement lose the state.
std::unique_ptr<ToggleTrackBounceRecordAction> MakeToggleTrackBounceRecordAction(Track& track, bool exclusive);
std::unique_ptr<ToggleTrackBouncePlaybackAction> MakeToggleTrackBouncePlaybackAction(Track& track, bool exclusive);

// "Move to new group": the group track over the chain top of `first` to the
// last descendant of `last`, one level below the first chain top's parent.
std::unique_ptr<MoveToNewGroupAction> MakeMoveToNewGroupAction(LockToken& token, Track& group, Track& first,
                                                               Track& last);

// The name of the count-th preset made from the events of `name`: the
// name, the word "Preset" and the number ("Strings Preset 3").
std::wstring FormatPresetName(const std::wstring& name, int count);

// "Auto-Assign to Focus Track": the input map becomes the arrangement's
// auto-assigned MIDI or audio input.
std::unique_ptr<SelectAutoInputMapAction> MakeSelectAutoInputMapAction(LockToken& token, Arrangement& arrangement,
                                                                       DatabaseObject* map);
