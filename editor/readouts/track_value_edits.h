#pragma once
// A parameter readout's edits as undoable steps of the track's arrangement.
// A drag, or wheel turns in a row, are one step: while nothing else entered
// the arrangement's history since, the step takes each new value in place.
// One per readout (it keeps the readout's open step).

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

  TrackValueAction* pendingAction = nullptr;  // owned by the history
  std::uint32_t historyStamp = 0;
};
