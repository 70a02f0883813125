#pragma once
// Mutes or unmutes the selected notes, Seq and Sound events. Each action
// records only the events whose state it changes.

#include <vector>

#include "actions/edit_action.h"

struct Event;

class MuteStateAction : public EditAction {
 public:
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;
  const std::vector<Event*>& Events() const noexcept { return events_; }

 protected:
  MuteStateAction(const Sequence& owner, bool mute);

 private:
  void SetMuted(LockToken& token, Sequence& owner, bool on);

  std::vector<Event*> events_;
  bool mute_;
};

class MuteEventsAction : public MuteStateAction {
 public:
  MuteEventsAction(LockToken& token, Sequence& owner);
};

class UnmuteEventsAction : public MuteStateAction {
 public:
  UnmuteEventsAction(LockToken& token, Sequence& owner);
};
