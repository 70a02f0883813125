/*
 * Performs colour changes as actions on the track's arrangement and does nothing for a track
 * without one. SetColor remembers the action it just handed to the history, and both SetColor and
 * CancelDrag use that pointer only while the history's change counter still equals the stamp.
 */
#include "pages/inspector/track_color_edit.h"

#include <memory>

#include "actions/tracks/track_option_actions.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

void TrackColorEdit::SetColor(LockToken& token, Track& track, std::uint32_t colour, bool dragging) {
  const TrackProperties& props = track.Properties();
  if (props.colourEnabled && props.colour == colour) return;
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  UndoHistory& history = arrangement->History();
  if (dragging && pending_ != nullptr && history.ChangeCounter() == historyStamp_) {
    pending_->ReplaceColour(token, colour);
    return;
  }
  auto action = std::make_unique<SetTrackColorAction>(&track, true, colour);
  SetTrackColorAction* raw = action.get();
  // Cleared before performing, so a refused action or a change outside a drag leaves no pending
  // step.
  pending_ = nullptr;
  if (!arrangement->PerformAction(token, std::move(action)) || !dragging) return;
  pending_ = raw;
  // Read after the action has entered the history, so the step's own entry does not count as a
  // foreign change.
  historyStamp_ = history.ChangeCounter();
}

void TrackColorEdit::SetEnabled(LockToken& token, Track& track, bool enabled) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  arrangement->PerformAction(token, std::make_unique<SetTrackColorAction>(&track, enabled, track.Properties().colour));
}

bool TrackColorEdit::CancelDrag(Track& track) {
  Arrangement* arrangement = track.GetArrangement();
  const bool undo =
      pending_ != nullptr && arrangement != nullptr && arrangement->History().ChangeCounter() == historyStamp_;
  if (undo) arrangement->History().Undo();
  pending_ = nullptr;
  return undo;
}
