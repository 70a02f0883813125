#pragma once
// Changes of one value of the selected notes: transposing the note
// numbers, and changing the attack velocities by a delta (a live action
// while the notes region drags it).

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

struct NoteEvent;

class TransposeEventsAction : public EditAction {
 public:
  TransposeEventsAction(LockToken& token, Sequence& owner, std::int32_t semitones);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  struct Record {
    NoteEvent* note;
    std::uint8_t oldNote;
  };
  std::int8_t semitones_;
  std::vector<Record> records_;
};

class EditAttackVelocityAction : public EditAction {
 public:
  EditAttackVelocityAction(LockToken& token, Sequence& owner, std::int32_t delta);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  // Whether performing can change anything.
  bool Changes() const noexcept { return changes_; }
  // A drag writes a new delta and performs DoRedo again.
  void SetDelta(std::int32_t delta) noexcept { delta_ = delta; }

 private:
  struct Record {
    NoteEvent* note;
    std::uint8_t velocity;
  };
  std::int32_t delta_;
  bool changes_ = false;
  std::vector<Record> records_;
};
