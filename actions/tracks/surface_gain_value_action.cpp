/*
 * Records gain changes as one undoable action that a running fader gesture can extend. The first
 * move pushes the action and remembers it with the history's change counter. Later moves rewrite
 * its entries and set the gain directly, without a new undo step.
 */
#include "actions/tracks/surface_gain_value_action.h"

#include <memory>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"

SurfaceGainValueAction::SurfaceGainValueAction(Track* track, int gain) {
  SetName(GetText(text_id::edit_SetGainValue));
  Update(track, gain);
}

void SurfaceGainValueAction::Update(Track* track, int gain) {
  for (Entry& e : entries_) {
    if (e.track == track) {
      // oldGain stays as it was, so moves from 10 to 20 to 30 undo straight to 10.
      e.newGain = gain;
      return;
    }
  }
  entries_.push_back({track, track->GetGain(), gain});
}

bool SurfaceGainValueAction::DoRedo(LockToken& token, Sequence&) {
  for (const Entry& e : entries_) e.track->SetGain(token, e.newGain);
  return true;
}

bool SurfaceGainValueAction::DoUndo(LockToken& token, Sequence&) {
  for (const Entry& e : entries_) e.track->SetGain(token, e.oldGain);
  return true;
}

void SurfaceGainGesture::Move(LockToken& token, Track& track, int gain) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  const UndoHistory& history = arrangement->History();
  if (action_ != nullptr && arrangement == arrangement_ && history.ChangeCounter() == counter_ &&
      history.Last() == action_) {
    // The entry is updated before the gain is set, because a new entry reads the track's present
    // gain as its old one.
    action_->Update(&track, gain);
    track.SetGain(token, gain);
    return;
  }
  auto action = std::make_unique<SurfaceGainValueAction>(&track, gain);
  SurfaceGainValueAction* raw = action.get();
  arrangement->PerformAction(token, std::move(action));
  arrangement_ = arrangement;
  counter_ = history.ChangeCounter();
  // A history that keeps nothing has already deleted the action.
  action_ = history.Last() == raw ? raw : nullptr;
}
