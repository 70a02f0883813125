/*
 * Turns values coming from a readout into undoable actions on the track's arrangement. EditValue
 * performs an action for the first value and then rewrites that same action for later ones, as
 * long as the history's change counter still equals the stamp taken after it. CancelEdit undoes
 * the open step under the same test, and SetValue performs a separate step without opening one.
 */
#include "editor/readouts/track_value_edits.h"

#include <memory>

#include "actions/tracks/track_value_actions.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

// The kind's action setting the track to value (it records the current
// value as its old one).
std::unique_ptr<TrackValueAction> MakeValueAction(ReadoutKind kind, Track& track, std::int32_t value) {
  switch (kind) {
    case ReadoutKind::kTranspose: return std::make_unique<SetTransposeValueAction>(&track, value);
    case ReadoutKind::kRandomTiming: return std::make_unique<SetRandomNoteTimingValueAction>(&track, value);
    case ReadoutKind::kRandomVelocity: return std::make_unique<SetRandomNoteVelocityValueAction>(&track, value);
    case ReadoutKind::kGain: return std::make_unique<SetGainValueAction>(&track, value);
    case ReadoutKind::kPan: return std::make_unique<SetPanValueAction>(&track, value);
    case ReadoutKind::kSend: return std::make_unique<SetSendValueAction>(&track, value);
  }
  return nullptr;
}

}  // namespace

void TrackValueEdits::BeginEdit() { ForgetPendingEdit(); }

void TrackValueEdits::ForgetPendingEdit() noexcept {
  pendingAction = nullptr;
  historyStamp = 0;
  pendingTrack_ = nullptr;
}

void TrackValueEdits::EditValue(LockToken& token, Track& track, ReadoutKind kind, std::int32_t reference,
                                std::int32_t value) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  UndoHistory& history = arrangement->History();
  // A step of another track or kind is not this edit's to amend.
  if (pendingAction != nullptr && (pendingTrack_ != &track || pendingKind_ != kind)) ForgetPendingEdit();
  // An equal counter shows that the open step is still the latest change, which also makes the
  // unowned pointer fit to use.
  if (pendingAction != nullptr && history.ChangeCounter() == historyStamp) {
    pendingAction->ReplaceNewValue(token, value);
    return;
  }
  // Without an open step, an unchanged value makes no history entry. After an overtaken step it
  // must still be performed: start at 0, drag to 5, let another action enter, and dragging back to
  // 0 needs a step to get there.
  if (pendingAction == nullptr && value == reference) return;
  std::unique_ptr<TrackValueAction> action = MakeValueAction(kind, track, value);
  // Ownership moves into PerformAction, so the address is taken beforehand.
  TrackValueAction* raw = action.get();
  if (!arrangement->PerformAction(token, std::move(action))) {
    ForgetPendingEdit();
    return;
  }
  pendingAction = raw;
  // Read after the action is performed, so that the step's own entry does not count as a later
  // change.
  historyStamp = history.ChangeCounter();
  pendingTrack_ = &track;
  pendingKind_ = kind;
}

void TrackValueEdits::CancelEdit(Track& track) {
  Arrangement* arrangement = track.GetArrangement();
  // If anything entered the history since, Undo would take back that other change instead, so the
  // edit is then only forgotten.
  if (pendingAction != nullptr && pendingTrack_ == &track && arrangement != nullptr &&
      arrangement->History().ChangeCounter() == historyStamp)
    arrangement->History().Undo();
  BeginEdit();
}

void TrackValueEdits::SetValue(LockToken& token, Track& track, ReadoutKind kind, std::int32_t value) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  arrangement->PerformAction(token, MakeValueAction(kind, track, value));
}
