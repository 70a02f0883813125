#pragma once
// Cuts each selected sequence event at the empty stretches of its source,
// on a grid: the events of the source are gathered into groups separated by
// at least one whole empty grid cell, and each group becomes a part that
// plays it, from the grid line at or before its first event to the line at
// or after its end. What plays nothing is left out; an event whose stretch
// holds no event at all is removed.

#include "actions/slicing/replace_events_action.h"

class StripSilenceInEventsAction : public ReplaceEventsAction {
 public:
  StripSilenceInEventsAction(LockToken& token, Sequence& owner, int gridCode);
};
