/*
 * Gathers the selected notes at construction and changes them in place, without moving any in
 * time. Inverting prepares its pitch map and velocity ranges up front, and the step itself only
 * looks them up, which lets the same data serve for undo. Reversing needs no preparation: it swaps
 * values between the two ends of the list.
 */
#include "actions/notes/mirror_note_actions.h"

#include <algorithm>
#include <string>
#include <utility>

#include "actions/notes/note_walk.h"

std::wstring MirrorNotesName(const wchar_t* verb, bool notes, bool velocities) {
  std::wstring name = verb;
  if (!notes) return name + L" velocities";
  return name + (velocities ? L" notes and velocities" : L" notes");
}

InvertNotesAction::InvertNotesAction(LockToken&, Sequence& owner, bool invertNotes, bool invertVelocities)
    : notes_(SelectedNotes(owner)), invertNotes_(invertNotes), invertVelocities_(invertVelocities) {
  SetName(MirrorNotesName(L"Invert", invertNotes, invertVelocities));
  map_.fill(kUnused);
  if (notes_.empty()) return;
  minVelocity_ = maxVelocity_ = notes_.front()->velocity;
  minRelease_ = maxRelease_ = notes_.front()->releaseVelocity;
  for (const NoteEvent* n : notes_) {
    // Each pitch in use starts out mapped to itself, so a middle one without a partner stays where
    // it is.
    map_[n->note & 0x7F] = n->note & 0x7F;
    minVelocity_ = std::min(minVelocity_, n->velocity);
    maxVelocity_ = std::max(maxVelocity_, n->velocity);
    minRelease_ = std::min(minRelease_, n->releaseVelocity);
    maxRelease_ = std::max(maxRelease_, n->releaseVelocity);
  }
  // Pairs the lowest pitch in use with the highest, then moves inward: 60, 64, 67 and 72 give 60
  // with 72 and 64 with 67.
  int i = 0, j = 127;
  while (true) {
    while (i < 128 && map_[i] == kUnused) ++i;
    while (j >= 0 && map_[j] == kUnused) --j;
    if (i >= j) break;
    map_[i] = static_cast<std::uint8_t>(j);
    map_[j] = static_cast<std::uint8_t>(i);
    ++i;
    --j;
  }
}

bool InvertNotesAction::DoRedo(LockToken& token, Sequence& owner) {
  ChangeEach(token, owner, notes_, [this](NoteEvent* n) {
    // The map only exchanges pitches in use, so the results are in use as well and a second run
    // leads back.
    if (invertNotes_) n->note = map_[n->note & 0x7F];
    if (invertVelocities_) {
      // In a range of 50 to 100, velocity 60 becomes 90 and 90 becomes 60. The range itself stays
      // the same, as its ends trade places.
      n->velocity = static_cast<std::uint8_t>(maxVelocity_ + minVelocity_ - n->velocity);
      n->releaseVelocity = static_cast<std::uint8_t>(maxRelease_ + minRelease_ - n->releaseVelocity);
    }
    return n;
  });
  return true;
}

ReverseNotesAction::ReverseNotesAction(LockToken&, Sequence& owner, bool reverseNotes, bool reverseVelocities)
    : notes_(SelectedNotes(owner)), reverseNotes_(reverseNotes), reverseVelocities_(reverseVelocities) {
  SetName(MirrorNotesName(L"Reverse", reverseNotes, reverseVelocities));
}

bool ReverseNotesAction::DoRedo(LockToken& token, Sequence& owner) {
  std::vector<NoteEvent*> changed;
  const std::size_t n = notes_.size();
  // Stops before the middle, so each pair is swapped once and an odd note out is left alone.
  // Written as a sum because n - 1 would wrap for an empty selection.
  for (std::size_t i = 0; i + 1 + i < n; ++i) {
    NoteEvent* a = notes_[i];
    NoteEvent* b = notes_[n - 1 - i];
    if (reverseNotes_) std::swap(a->note, b->note);
    if (reverseVelocities_) {
      std::swap(a->velocity, b->velocity);
      std::swap(a->releaseVelocity, b->releaseVelocity);
    }
    changed.push_back(a);
    changed.push_back(b);
  }
  ChangeEach(token, owner, changed, [](NoteEvent* note) { return note; });
  return true;
}
