#pragma once
// An edit action that a drag or a run of key presses performs once and
// then changes in place. It is kept with the stamp the object's undo
// history shows right after performing it, and stays live only while that
// stamp is still current: once anything else was done or undone it is
// never touched again, and the next step starts a new action.
//
// GUI thread; the object under the exclusive project lock.

#include <cstdint>
#include <memory>

#include "core/project_lock.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"

template <class Action>
class LiveAction {
 public:
  Action* Get() const noexcept { return action_; }
  bool IsLiveIn(Sequence& object) const noexcept {
    return action_ != nullptr && object.History().CurrentStamp() == stamp_;
  }

  // Performs the action and keeps it; null, keeping nothing, when the
  // object refuses it.
  Action* Perform(LockToken& token, Sequence& object, std::unique_ptr<Action> action) {
    Forget();
    Action* made = action.get();
    if (!object.PerformAction(token, std::move(action))) return nullptr;
    action_ = made;
    stamp_ = object.History().CurrentStamp();
    return made;
  }
  // The live action, else a new one from make() performed and kept.
  template <class Make>
  Action* Ensure(LockToken& token, Sequence& object, Make make) {
    if (IsLiveIn(object)) return action_;
    return Perform(token, object, make());
  }
  // Takes the action back when it is still the newest step of the history;
  // forgets it either way.
  bool UndoIfNewest(Sequence& object) {
    const bool undone = IsLiveIn(object) && object.History().Undo();
    Forget();
    return undone;
  }
  void Forget() noexcept {
    action_ = nullptr;
    stamp_ = 0;
  }

 private:
  Action* action_ = nullptr;
  std::int32_t stamp_ = 0;
};
