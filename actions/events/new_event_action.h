#pragma once
// Adding events: one new event (a marker, a tempo event or any other), or
// many at once. The action owns its new events while they are out of the
// list (before the first redo and after every undo).

#include <vector>

#include <cstdint>

#include "actions/edit_action.h"

struct Event;
class DatabaseObject;

class NewEventAction : public EditAction {
 public:
  // event is in no list; with keepSource the event's source was created
  // together with it (a recorded sound) and leaves and returns with it.
  NewEventAction(Event* event, bool keepSource, bool select);
  ~NewEventAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  Event* GetEvent() const noexcept { return event_; }
  DatabaseObject* KeptSource() const noexcept { return keptSource_; }

 private:
  Event* event_;
  bool keepSource_;
  DatabaseObject* keptSource_ = nullptr;  // owned while held
  std::int32_t keptBefore_ = 0;           // id of the sibling it stood before
};

class NewEventsAction : public EditAction {
 public:
  explicit NewEventsAction(std::vector<Event*> events);
  ~NewEventsAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Event*>& Events() const noexcept { return events_; }

 private:
  std::vector<Event*> events_;
};
