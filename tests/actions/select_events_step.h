#pragma once
// A selection change as an undo step of its own: tests that walk random edits
// use it so that the selection the next actions work on is part of what the
// history restores.
#include <utility>
#include <vector>

#include "actions/edit_action.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

namespace tarvik_test {

class SelectEventsStep : public EditAction {
 public:
  explicit SelectEventsStep(std::vector<std::pair<Event*, bool>> picks) : picks_(std::move(picks)) {}
  bool DoRedo(LockToken& token, Sequence& owner) override { return Exchange(token, owner); }
  bool DoUndo(LockToken& token, Sequence& owner) override { return Exchange(token, owner); }

 private:
  // Sets every picked event's selection and keeps the one it had, so that
  // the next call gives it back.
  bool Exchange(LockToken& token, Sequence& owner) {
    EventEditScope scope(token, owner);
    scope.Begin();
    for (auto& [event, on] : picks_) {
      const bool was = event->IsSelected();
      scope.SetSelected(event, on);
      on = was;
    }
    scope.Commit();
    return true;
  }
  std::vector<std::pair<Event*, bool>> picks_;
};

}  // namespace tarvik_test
