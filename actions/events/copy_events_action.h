#pragma once
// Copies the selected events, moved in time and, by mode, across note
// numbers or visible tracks (the modes of MoveEventsAction). Copying with
// unique sources gives every copied sequence or sound event of an
// arrangement a private, cropped copy of its source through a clone step
// that runs with the copy.

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/edit_action.h"

struct Event;

class CopyEventsAction : public EditAction {
 public:
  CopyEventsAction(LockToken& token, Sequence& owner, std::int32_t mode, std::int64_t timeDelta,
                   std::int32_t verticalDelta, bool uniqueSources);
  ~CopyEventsAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Event*>& Copies() const noexcept { return copies_; }
  const EditAction* CloneStep() const noexcept { return clone_.get(); }

 private:
  void Copy(LockToken& token, Sequence& owner, std::int32_t mode, std::int64_t timeDelta, std::int32_t verticalDelta,
            bool uniqueSources);

  std::vector<Event*> copies_;  // owned while not done
  std::unique_ptr<EditAction> clone_;
};
