#pragma once
// Inserts `count` frames of silence into every channel of a sound at a
// position, with blank time in its events. The blank frames hold no sample
// memory; undo frees them again.

#include <cstdint>

#include "actions/samples/sample_data_action.h"
#include "actions/segments/insert_blank_action.h"

class SampleInsertBlankAction : public SampleDataAction {
 public:
  SampleInsertBlankAction(LockToken& token, Sound& sound, std::int64_t position, std::int64_t count);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  InsertBlankAction events_;
};
