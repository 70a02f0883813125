/*
 * Keeps an effect chain supplied with a fader and meters by adding steps to a caller's compound,
 * and tells whether a track belongs to the master chain.
 */
#include "editor/tracks/chain_controls.h"

#include <memory>

#include "actions/compound_action.h"
#include "actions/tracks/track_option_actions.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

void PassChainControls(LockToken& token, CompoundAction* compound, Arrangement& arrangement, Track& to, Track& from) {
  // Fader and meters are tested apart, so a track that already has a fader can still take over the
  // meters.
  if (from.HasFaderControl() && !to.HasFaderControl())
    CompoundAction::PerformAndAppendTo(compound, token, arrangement, std::make_unique<SetFaderTrackAction>(&to, &from));
  if (from.HasMeter() && !to.HasMeter())
    CompoundAction::PerformAndAppendTo(compound, token, arrangement, std::make_unique<SetMeterTrackAction>(&to, &from));
}

void GiveChainFaderAndMeter(LockToken& token, CompoundAction* compound, Arrangement& arrangement, Track& track) {
  Track* end = track.ChainEnd();
  // The walk goes up through the chain children and ends with the first track that is none. One
  // fader or meter on the way is enough to leave the chain as it is.
  for (const Track* t = end; t != nullptr; t = t->IsChainChild() ? t->GetParent() : nullptr)
    if (t->HasFaderControl() || t->HasMeter()) return;
  CompoundAction::PerformAndAppendTo(compound, token, arrangement, std::make_unique<SetFaderTrackAction>(end, nullptr));
  CompoundAction::PerformAndAppendTo(compound, token, arrangement, std::make_unique<SetMeterTrackAction>(end, nullptr));
}

bool IsMasterChainTrack(const Track& track) noexcept { return track.Derived().masterChainMember; }
