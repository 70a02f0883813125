#pragma once
// A parameter readout's edits as undoable steps of the track's arrangement.
// A drag, or wheel turns in a row, are one step: while nothing else entered
// the arrangement's history since and the value is of the same track and
// kind, the step takes each new value in place. One per readout (it keeps
// the readout's open step); a readout shown for another track forgets it.

#include <cstdint>

#include "gui/knobs/readout_edit_sink.h"

class TrackValueAction;

class TrackValueEdits : public ReadoutEditSink {
 public:
  void BeginEdit() override;
  void EditValue(LockToken& token, Track& track, ReadoutKind kind, std::int32_t reference,
                 std::int32_t value) override;
  void CancelEdit(Track& track) override;
  void SetValue(LockToken& token, Track& track, ReadoutKind kind, std::int32_t value) override;
  // No step is open any more: the next value starts a new one.
  void ForgetPendingEdit() noexcept;

  TrackValueAction* pendingAction = nullptr;  // owned by the history
  std::uint32_t historyStamp = 0;

 private:
  // Whom the open step edits (compared, never followed).
  const Track* pendingTrack_ = nullptr;
  ReadoutKind pendingKind_ = ReadoutKind::kGain;
};
