#pragma once
// The sequence an event dialog edits. The dialog keeps a pointer to its
// event across lock releases; the pointer is trusted only while the
// sequence exists and its undo history has not moved since the dialog was
// built (an undo, redo or clearing may have freed the event). Without a
// sequence the event is a new one that the opener inserts itself.

#include <cstdint>

#include "core/refs/object_ref.h"

class Sequence;

class EventEditTarget {
 public:
  // Read under the project lock; null: a new event outside any sequence.
  explicit EventEditTarget(Sequence* sequence);
  ~EventEditTarget() { sequence_.Reset(); }
  EventEditTarget(const EventEditTarget&) = delete;
  EventEditTarget& operator=(const EventEditTarget&) = delete;

  bool IsNewEvent() const { return !hadSequence_; }
  // The sequence to perform the edit on, under the exclusive lock; null
  // when it is gone or its history moved (and for a new event).
  Sequence* Current() const;
  // The sequence while it exists, whatever its history did (for a new
  // event added to it).
  Sequence* Existing() const;

 private:
  ObjectRef sequence_;
  std::uint32_t undoCounter_ = 0;
  bool hadSequence_;
};
