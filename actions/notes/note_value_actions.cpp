/*
 * Transposes the selected notes or shifts their attack velocities. Each constructor records the
 * notes selected at that moment with their old values, and redo and undo write to those notes
 * through ChangeEach, whatever is selected by then. The two redos differ: transposing starts from
 * the current note number, so an undo must come between two redos, while velocity starts from the
 * recorded value and can be redone repeatedly.
 */
#include "actions/notes/note_value_actions.h"

#include <algorithm>

#include "actions/notes/note_walk.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"

TransposeEventsAction::TransposeEventsAction(LockToken&, Sequence& owner, std::int32_t semitones)
    : semitones_(static_cast<std::int8_t>(std::clamp(semitones, -128, 127))) {
  SetName(GetText(text_id::edit_TransposeEvents));
  for (NoteEvent* n : SelectedNotes(owner)) records_.push_back({n, n->note});
}

bool TransposeEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  const int d = semitones_;
  ChangeEach(token, owner, records_, [d](const Record& r) {
    const int note = r.note->note;
    // The result stops at 0 and 127: note 5 moved by -7 becomes 0, note 120 moved by 12 becomes
    // 127. The clamp loses the distance, so undo writes the recorded number instead of transposing
    // back.
    if (d < 0) r.note->note = static_cast<std::uint8_t>(note > -d ? note + d : 0);
    else r.note->note = static_cast<std::uint8_t>(std::min(note + d, 127));
    return r.note;
  });
  return true;
}

bool TransposeEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  ChangeEach(token, owner, records_, [](const Record& r) {
    r.note->note = r.oldNote;
    return r.note;
  });
  return true;
}

EditAttackVelocityAction::EditAttackVelocityAction(LockToken&, Sequence& owner, std::int32_t delta) : delta_(delta) {
  SetName(GetText(text_id::edit_EditAttackVelocity));
  for (NoteEvent* n : SelectedNotes(owner)) {
    records_.push_back({n, n->velocity});
    if (n->velocity != (delta > 0 ? 127 : 0)) changes_ = true;
  }
}

bool EditAttackVelocityAction::DoRedo(LockToken& token, Sequence& owner) {
  ChangeEach(token, owner, records_, [this](const Record& r) {
    // Adding to the recorded velocity keeps a drag from accumulating: from 100, a delta of 40
    // gives 127, and a later delta of 10 gives 110. The 64-bit sum cannot overflow before it is
    // clamped.
    r.note->velocity = static_cast<std::uint8_t>(std::clamp<std::int64_t>(std::int64_t{r.velocity} + delta_, 1, 127));
    return r.note;
  });
  return true;
}

bool EditAttackVelocityAction::DoUndo(LockToken& token, Sequence& owner) {
  ChangeEach(token, owner, records_, [](const Record& r) {
    r.note->velocity = r.velocity;
    return r.note;
  });
  return true;
}
