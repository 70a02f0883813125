/*
 * Keeps each selected note's velocities from construction time and derives new ones from them, so
 * repeated calls of Compute never build on each other's results. Compute fills the records and
 * applies them through DoRedo; undo writes the old values back. Until the first Compute, new and
 * old are equal.
 */
#include "actions/notes/adjust_velocities_action.h"

#include <algorithm>
#include <random>

#include "actions/notes/note_walk.h"

AdjustVelocitiesAction::AdjustVelocitiesAction(LockToken&, Sequence& owner) {
  SetName(L"Adjust velocities");
  for (NoteEvent* n : SelectedNotes(owner))
    records_.push_back({n, n->velocity, n->releaseVelocity, n->velocity, n->releaseVelocity});
}

void AdjustVelocitiesAction::Compute(LockToken& token, Sequence& owner, const VelocityAdjustment& s) {
  std::mt19937 generator(s.seed);
  for (Record& r : records_) {
    // The order is pull, offset, then random blend. An old value of 40 pulled 50 percent toward
    // 100 gives (50 * 40 + 50 * 100) / 100 = 70.
    std::int32_t v = s.compressVelocity != 0
                         ? ((100 - s.compressVelocity) * r.oldVelocity + s.compressVelocity * s.targetVelocity) / 100
                         : r.oldVelocity;
    v += s.offsetVelocity;
    std::int32_t release = s.compressRelease != 0
                               ? (s.compressRelease * s.targetRelease + (100 - s.compressRelease) * r.oldRelease) / 100
                               : r.oldRelease;
    release += s.offsetRelease;
    // Both numbers are drawn for each note even if one percentage is 0, so switching one blend on
    // does not change the other's random values.
    if (s.randomVelocity != 0 || s.randomRelease != 0) {
      const auto first = static_cast<std::int32_t>(generator() & 0x7F);
      const auto second = static_cast<std::int32_t>(generator() & 0x7F);
      if (s.randomVelocity != 0) v = (s.randomVelocity * first + (100 - s.randomVelocity) * v) / 100;
      if (s.randomRelease != 0) release = (s.randomRelease * second + (100 - s.randomRelease) * release) / 100;
    }
    // An attack velocity of 0 would mean note off in MIDI, so it stops at 1; a release velocity
    // may be 0.
    r.newVelocity = std::clamp(v, 1, 127);
    r.newRelease = std::clamp(release, 0, 127);
  }
  DoRedo(token, owner);
}

void AdjustVelocitiesAction::Write(LockToken& token, Sequence& owner, bool redo) {
  ChangeEach(token, owner, records_, [redo](const Record& r) {
    // Records() lets other code fill in the new values, so they are held in range again before
    // narrowing to a byte.
    r.note->velocity = static_cast<std::uint8_t>(std::clamp(redo ? r.newVelocity : r.oldVelocity, 0, 127));
    r.note->releaseVelocity = static_cast<std::uint8_t>(std::clamp(redo ? r.newRelease : r.oldRelease, 0, 127));
    return r.note;
  });
}

bool AdjustVelocitiesAction::DoRedo(LockToken& token, Sequence& owner) {
  Write(token, owner, true);
  return true;
}

bool AdjustVelocitiesAction::DoUndo(LockToken& token, Sequence& owner) {
  Write(token, owner, false);
  return true;
}
