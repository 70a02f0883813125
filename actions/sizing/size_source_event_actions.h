#pragma once
// Sizing a Seq or Sound event from either edge: position, length and
// source offset change together (and a Seq event's stretch factor). An
// edge drag that keeps position and offset only changes the length.

#include <cstdint>

#include "actions/edit_action.h"
#include "actions/sizing/reposition_event.h"

struct SourceEvent;
struct SoundEvent;

class SizeSequenceEventAction : public EditAction {
 public:
  SizeSequenceEventAction(SourceEvent* event, std::int64_t newPosition, std::int64_t newLength,
                          std::int64_t newSourceOffset, double newStretch);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  struct Placement {
    std::int64_t position, length, sourceOffset;
    double stretch;
  };
  void Apply(LockToken& token, Sequence& owner, const Placement& placement);

  SourceEvent* event_;
  Placement old_;
  Placement new_;
  EventReplacement place_;
};

class SizeSoundEventAction : public EditAction {
 public:
  SizeSoundEventAction(SoundEvent* event, std::int64_t newPosition, std::int64_t newLength,
                       std::int64_t newSourceOffset);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  bool OnlyLengthChanges() const noexcept {
    return newPosition_ == oldPosition_ && newSourceOffset_ == oldSourceOffset_;
  }

  SoundEvent* event_;
  std::int64_t oldPosition_, oldLength_, oldSourceOffset_, oldSourceLength_;
  bool oldFollowsSound_;
  std::int64_t newPosition_, newLength_, newSourceOffset_;
  EventReplacement place_;
};
