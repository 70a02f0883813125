#pragma once
// The selected Note events of an owner, and the step the note actions
// share: each changed note is taken out, changed and put back after the
// note put back before it, so that the views hear of every change.

#include <vector>

#include "actions/events/event_action_support.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

inline std::vector<NoteEvent*> SelectedNotes(const Sequence& owner) {
  std::vector<NoteEvent*> notes;
  for (Event* e : CollectSelectedEvents(owner))
    if (e->IsNote()) notes.push_back(static_cast<NoteEvent*>(e));
  return notes;
}

// Runs change on every note of the range inside one scope.
template <class Range, class Change>
void ReinsertEach(LockToken& token, Sequence& owner, const Range& items, Change change) {
  EventEditScope scope(token, owner);
  scope.Begin();
  Event* hint = nullptr;
  for (const auto& item : items) {
    NoteEvent* note = change(item);
    if (note == nullptr) continue;
    scope.Remove(note);
    scope.Insert(note, hint);
    hint = note;
  }
  scope.Commit();
}
