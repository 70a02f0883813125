#pragma once
// What a choice in an object selector popup makes: a mapping assigned to
// the track, a bus send's missing return track offered, a parameter's
// track made or the parameter assigned.

#include <cstdint>
#include <functional>
#include <vector>

#include "editor/tracks/bus_return_tracks.h"
#include "gui/views/object_selector_menu.h"

class Track;

// A choice of an input or device popup built from firstId with `ids`: the
// chosen mapping, looked up below the track's project, is assigned to the
// track as one undoable step of its arrangement, unless it is already the
// track's. True when an assignment was made.
bool ApplyInputChoice(Track& track, int chosen, int firstId, const std::vector<std::int32_t>& ids);
bool ApplyDeviceChoice(Track& track, int chosen, int firstId, const std::vector<std::int32_t>& ids);

// Makes a rack selector's choice under the exclusive lock; the caller holds
// no lock. A bus send chosen in the device selector is offered its missing
// return track (ask: empty for the program's message box). A parameter
// chosen on a track that is no parameter track, or (without replace) on
// one that already has a parameter, gets its parameter track, which a new
// one becomes the focus track; otherwise it is assigned to the track. A
// new effect's mapping gets its effect track below the track, which
// becomes the focus track and is offered its bus's return track.
void MakeRackSelectorChoice(const RackSelectorChoice& choice, const BusReturnQuestion& ask = {});
// The choice maker for a RackSelectorContext.
std::function<void(const RackSelectorChoice&)> RackSelectorChoiceMaker(BusReturnQuestion ask = {});
