#pragma once
// One committed event edit of a sequence for tests: `fill` inserts into
// (or removes from) the open scope.

#include "core/project_lock.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace tarvik_test {

template <class Fill>
void EditEvents(LockToken& token, Sequence& owner, Fill fill) {
  EventEditScope scope(token, owner);
  scope.Begin();
  fill(scope);
  scope.Commit();
}

}  // namespace tarvik_test
