#pragma once
// The fader and meters of an effect chain stay at the top of its processing
// part: the steps that move them along when the tracks of a chain change,
// appended to the caller's compound (performed at once without one).

#include "core/project_lock.h"

class Arrangement;
class CompoundAction;
class Track;

// `to` takes over the fader when `from` is a fader track and `to` is not,
// and the meters likewise.
void PassChainControls(LockToken& token, CompoundAction* compound, Arrangement& arrangement, Track& to, Track& from);

// When no track from the chain end of `track` up to its chain top has a
// fader or a meter, the chain end gets both.
void GiveChainFaderAndMeter(LockToken& token, CompoundAction* compound, Arrangement& arrangement, Track& track);

// The tracks of the master output chain, which a command leaves in place.
bool IsMasterChainTrack(const Track& track) noexcept;
