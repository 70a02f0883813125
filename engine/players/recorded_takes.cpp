// A player's share of a recording pass: one compound action per played
// object and pass, linked into the parent's pass so that undoing the
// parent's pass undoes the nested object's too.

#include <memory>

#include "actions/compound_action.h"
#include "actions/curves/curve_recorder.h"
#include "actions/linked_undo_action.h"
#include "engine/players/timed_player.h"
#include "model/sequences/sequence.h"

namespace {

// The take of the player's current pass, made (and linked upwards) when the
// player has none yet.
CompoundAction* EnsureTake(LockToken& token, TimedPlayer& player) {
  Sequence* sequence = player.ObjectSequence();
  if (sequence == nullptr) return nullptr;
  if (player.take != nullptr) return player.take;
  player.take = PerformCompoundAction(*sequence, token);
  if (player.take != nullptr) player.take->SetName(RecordingStartedName());
  if (auto* up = dynamic_cast<TimedPlayer*>(player.parent); up != nullptr && player.take != nullptr) {
    CompoundAction* parentTake = EnsureTake(token, *up);
    if (Sequence* parentSequence = up->ObjectSequence(); parentSequence != nullptr)
      CompoundAction::PerformAndAppendTo(parentTake, token, *parentSequence,
                                         std::make_unique<LinkedUndoAction>(*sequence));
  }
  return player.take;
}

}  // namespace

void TimedPlayer::AppendRecordedAction(LockToken& token, UndoItem* action) {
  std::unique_ptr<UndoItem> owned(action);
  Sequence* sequence = ObjectSequence();
  if (sequence == nullptr || state.load(std::memory_order_acquire) == PlayerState::Idle) return;
  CompoundAction* compound = EnsureTake(token, *this);
  if (owned == nullptr) return;
  auto* edit = dynamic_cast<EditAction*>(owned.get());
  if (edit == nullptr) return;
  owned.release();
  CompoundAction::PerformAndAppendTo(compound, token, *sequence, std::unique_ptr<EditAction>(edit));
}
