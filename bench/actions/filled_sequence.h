// A sequence filled with `count` events in one edit scope, each made by
// `make(i)` and inserted after the one before.
#pragma once

#include <cstdint>

#include "core/project_lock.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

template <class Make>
Sequence* FilledSequence(LockToken& token, std::int64_t count, Make make) {
  auto* sequence = new Sequence(token);
  EventEditScope scope(token, *sequence);
  scope.Begin();
  sequence->BeginChange();
  Event* previous = nullptr;
  for (std::int64_t i = 0; i < count; ++i) {
    Event* e = make(i);
    scope.Insert(e, previous);
    previous = e;
  }
  sequence->EndChange(token);
  scope.Commit();
  return sequence;
}
