#pragma once
// Where a parameter readout's edits go. The readout reports the values a
// drag, a wheel turn or a reset asks for; the sink makes them edits of the
// track (the editor's track value edits make them undoable steps). A sink
// keeps the state of one readout's open edit: each readout has its own.

#include <cstdint>

#include "core/project_lock.h"
#include "gui/knobs/readout_kinds.h"

class Track;

class ReadoutEditSink {
 public:
  virtual ~ReadoutEditSink() = default;

  // A drag begins: its first value starts a new edit.
  virtual void BeginEdit() = 0;
  // A value of a drag or a wheel turn, which started from reference. While
  // the open edit is still the last step, it takes the value in place;
  // otherwise a value other than reference starts a new edit.
  virtual void EditValue(LockToken& token, Track& track, ReadoutKind kind, std::int32_t reference,
                         std::int32_t value) = 0;
  // The drag is cancelled: its edit is undone while it is still the last
  // step. No edit is open afterwards.
  virtual void CancelEdit(Track& track) = 0;
  // One edit of its own (a reset to the default).
  virtual void SetValue(LockToken& token, Track& track, ReadoutKind kind, std::int32_t value) = 0;
};
