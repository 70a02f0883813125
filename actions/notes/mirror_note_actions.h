#pragma once
// Mirrors the selected notes' pitches or velocities: inverting reflects
// them (pitches pairwise from the outside in over the note numbers in use,
// velocities within their range), reversing plays their sequence backwards
// on the same rhythm. Each is its own inverse, so undo runs the same step.

#include <array>
#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

struct NoteEvent;

class InvertNotesAction : public EditAction {
 public:
  InvertNotesAction(LockToken& token, Sequence& owner, bool invertNotes, bool invertVelocities);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override { return DoRedo(token, owner); }

  static constexpr std::uint8_t kUnused = 0xFF;
  const std::array<std::uint8_t, 128>& PitchMap() const noexcept { return map_; }

 private:
  std::vector<NoteEvent*> notes_;
  bool invertNotes_, invertVelocities_;
  std::array<std::uint8_t, 128> map_;
  std::uint8_t minVelocity_ = 0, maxVelocity_ = 0;
  std::uint8_t minRelease_ = 0, maxRelease_ = 0;
};

class ReverseNotesAction : public EditAction {
 public:
  ReverseNotesAction(LockToken& token, Sequence& owner, bool reverseNotes, bool reverseVelocities);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override { return DoRedo(token, owner); }

 private:
  std::vector<NoteEvent*> notes_;  // in list order
  bool reverseNotes_, reverseVelocities_;
};

// "Invert" or "Reverse" with "notes", "velocities" or "notes and velocities".
std::wstring MirrorNotesName(const wchar_t* verb, bool notes, bool velocities);
