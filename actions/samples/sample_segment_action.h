#pragma once
// A sample-data edit that carries an edit of the sound's own events over the
// same range, so that markers move with the samples: redo performs the
// event edit and then one sample step, undo reverts the event edit and then
// runs the other step; neither starts when the sample step cannot run.

#include <cstdint>
#include <utility>

#include "actions/samples/sample_data_action.h"

template <class EventEdit>
class SampleSegmentAction : public SampleDataAction {
 public:
  bool DoRedo(LockToken& token, Sequence& owner) override {
    if (!this->CanRun(token, AsSound(owner), redo_)) return false;
    events_.DoRedo(token, owner);
    events_.SetDone(true);
    (this->*redo_)(token, AsSound(owner));
    return true;
  }
  bool DoUndo(LockToken& token, Sequence& owner) override {
    if (!this->CanRun(token, AsSound(owner), undo_)) return false;
    events_.DoUndo(token, owner);
    events_.SetDone(false);
    (this->*undo_)(token, AsSound(owner));
    return true;
  }

  // The edit of the sound's events.
  EventEdit& Events() noexcept { return events_; }

 protected:
  template <class... EventArgs>
  SampleSegmentAction(LockToken& token, Sound& sound, std::int64_t first, std::int64_t count, Step redo, Step undo,
                      EventArgs&&... eventArgs)
      : SampleDataAction(token, sound, first, count),
        events_(std::forward<EventArgs>(eventArgs)...),
        redo_(redo),
        undo_(undo) {}

 private:
  EventEdit events_;
  Step redo_;
  Step undo_;
};
