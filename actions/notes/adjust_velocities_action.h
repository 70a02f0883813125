#pragma once
// The Velocity dialog's live action on the selected notes: attack and
// release velocities pulled toward targets by percentages, offset and
// blended with random values. Every computation rewrites and applies all
// new values, so the dialog leaves one undo step.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

struct NoteEvent;

struct VelocityAdjustment {
  std::int32_t targetVelocity = 0, targetRelease = 0;
  std::int32_t compressVelocity = 0, compressRelease = 0;  // percent
  std::int32_t offsetVelocity = 0, offsetRelease = 0;
  std::int32_t randomVelocity = 0, randomRelease = 0;  // percent
  std::uint32_t seed = 0;
};

class AdjustVelocitiesAction : public EditAction {
 public:
  AdjustVelocitiesAction(LockToken& token, Sequence& owner);

  // The same seed gives the same random values at every call.
  void Compute(LockToken& token, Sequence& owner, const VelocityAdjustment& settings);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  struct Record {
    NoteEvent* note;
    std::int32_t oldVelocity, oldRelease;
    std::int32_t newVelocity, newRelease;
  };
  // The velocity region writes the new values itself, then calls DoRedo.
  std::vector<Record>& Records() noexcept { return records_; }

 private:
  void Write(LockToken& token, Sequence& owner, bool redo);

  std::vector<Record> records_;
};
