/*
 * Swaps the effect tracks above a source track for copies from a clipboard, with each change
 * performed as an action and appended to the compound. The order matters: the fader values are
 * read and the old hosts listed before anything is deleted, then the copies go in one at a time
 * directly above the source, and the source's own switches are edited last. A source outside an
 * arrangement is left unchanged.
 */
#include "actions/tracks/replace_effect_chain.h"

#include <memory>
#include <vector>

#include "actions/compound_action.h"
#include "actions/tracks/delete_track_actions.h"
#include "actions/tracks/new_track_actions.h"
#include "actions/tracks/track_option_actions.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_clipboard.h"

namespace {

struct FaderSource {
  bool found = false;
  int gain = 0;
  int send = 0;
  int pan = 0;
};


}  // namespace

void ReplaceEffectChain(LockToken& token, Track& source, CompoundAction* compound, const ObjectClipboard& clipboard) {
  Arrangement* arrangement = source.GetArrangement();
  if (arrangement == nullptr) return;
  Sequence& owner = *arrangement;

  FaderSource fader;
  if (Track* old = source.FindFaderTrack()) fader = {true, old->GetGain(), old->GetSend(), old->GetPan()};

  std::vector<Track*> chain;
  for (Track* t = &source; t->IsChainChild() && t->GetChainHost() != nullptr; t = t->GetChainHost())
    chain.push_back(t->GetChainHost());
  for (Track* host : chain)
    CompoundAction::PerformAndAppendTo(compound, token, owner, std::make_unique<DeleteTrackAction>(token, host));

  std::vector<Track*> copies;
  const Track* placeholder = nullptr;
  const int depth = clipboard.GetTrackDepth();
  for (Track* t : clipboard.Tracks()) {
    if (t->IsParameterTrack()) continue;
    // Parameter tracks are skipped before the count, so with depth 2 and tracks A, parameter, B, C
    // the copies are A and B, and C is the placeholder.
    if (static_cast<int>(copies.size()) >= depth) {
      placeholder = t;
      break;
    }
    copies.push_back(new Track(token, *t));
  }
  for (Track* copy : copies) {
    // Read anew for each copy, since each new parent pushes the source one level down: a source at
    // 0 gets copies at 0, 1 and 2 and ends at 3.
    copy->SetLevel(token, source.GetLevel());
    if (fader.found && copy->HasFaderControl()) {
      const TrackProperties& p = copy->Properties();
      copy->SetFaderControls(token, p.gainEnabled, p.panEnabled, fader.gain, fader.send, fader.pan);
    }
    CompoundAction::PerformAndAppendTo(compound, token, owner,
                                       std::make_unique<NewParentTrackAction>(token, copy, &source));
  }
  if (placeholder == nullptr) return;
  // The source takes the placeholder's switches; the values stay its own
  // unless it becomes the chain's fader track.
  auto edited = std::make_unique<Track>(token, source);
  const TrackProperties& p = placeholder->Properties();
  const TrackProperties& s = source.Properties();
  const bool takesFader = fader.found && (p.gainEnabled || p.panEnabled);
  edited->SetFaderControls(token, p.gainEnabled, p.panEnabled, takesFader ? fader.gain : s.gain,
                           takesFader ? fader.send : s.send, takesFader ? fader.pan : s.pan);
  edited->SetMeters(token, p.peakMeter, p.rmsMeter);
  CompoundAction::PerformAndAppendTo(compound, token, owner,
                                     std::make_unique<EditTrackPropertiesAction>(&source, *edited));
}
