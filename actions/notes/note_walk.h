#pragma once
// The selected Note events of an owner, and the step the note actions
// share: each note is changed where it stands and the change is reported,
// so that the views hear of it and notes of equal position keep their order.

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

// Runs change on every note of the range inside one scope; change returns
// the note it changed (none for an item it left alone).
template <class Range, class Change>
void ChangeEach(LockToken& token, Sequence& owner, const Range& items, Change change) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const auto& item : items)
    if (NoteEvent* note = change(item)) scope.EventChanged(note);
  scope.Commit();
}
