#pragma once
// The common half of the slicing edits: each replaced event gives way to a
// row of parts that play pieces of the same source. Redo takes the replaced
// events out and puts the parts in; undo does the reverse. While done the
// action owns the replaced events, while not done the parts.

#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"

struct Event;

class ReplaceEventsAction : public EditAction {
 public:
  struct Entry {
    Event* replaced;
    std::vector<Event*> parts;  // in position order; may be empty
  };

  ~ReplaceEventsAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 protected:
  std::vector<Entry> entries_;
  EventPlaces places_;  // where the replaced events stood, for undo
};
