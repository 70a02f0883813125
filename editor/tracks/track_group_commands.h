#pragma once
// Gathering a range of sibling tracks under a new group track, after the
// user has seen the group's properties.

#include <string>
#include <vector>

#include "editor/tracks/track_windows.h"

class ObjectRef;
class Track;

// The group name for tracks of these display names: their longest common
// prefix without trailing spaces, "Group" when they share none.
std::wstring CommonGroupName(const std::vector<std::wstring>& names);

// Moves the chains from the one of `first` to the one of `last` (siblings,
// in list order) into a new group track whose name, fader switches, peak
// meter and tags come from them, when the user confirms the group's Track
// Properties dialog; the group becomes the focus track. Takes the project
// lock by itself and releases it while the dialog runs. True when the group
// was made.
bool MoveTracksToNewGroup(ObjectRef& first, ObjectRef& last, const TrackPropertiesDialogRunner& run = {});
