#pragma once
// Resizing the selected notes: from the start (the end stays) or at the
// end, by a delta or in proportion to a dragged span. A resized note never
// reaches into the next note of its note number, and a note resized at its
// start never starts before the end of the previous one.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"

struct NoteEvent;

class ResizeNoteStartAction : public EditAction {
 public:
  ResizeNoteStartAction(LockToken& token, Sequence& owner, std::int64_t delta, std::int64_t minimumLength);

  // A live drag writes a new delta and minimum, then undoes and redoes.
  void SetDelta(std::int64_t delta, std::int64_t minimumLength) noexcept;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  struct Record {
    NoteEvent* note;
    std::int64_t position;
  };
  std::int64_t delta_;
  std::int64_t minimumLength_;
  std::vector<Record> records_;
  std::vector<Event*> notes_;  // the records' notes
  EventPlaces places_;         // theirs before the redo, for the undo
};

class ResizeNotesAction : public EditAction {
 public:
  // A proportional base B (not 0) scales the lengths by (B + delta) / B.
  ResizeNotesAction(LockToken& token, Sequence& owner, std::int64_t delta, std::int64_t minimumLength,
                    std::int64_t proportionalBase);

  // A live drag writes a new delta and minimum and performs DoRedo again.
  void SetDelta(std::int64_t delta, std::int64_t minimumLength) noexcept;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  struct Record {
    NoteEvent* note;
    std::int64_t length;
  };
  std::int64_t delta_;
  std::int64_t minimumLength_;
  std::int64_t base_;
  std::vector<Record> records_;
};
