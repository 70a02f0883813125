#pragma once
// One Seq or Sound event cut in two at a position: the event itself keeps
// the left part, a copy (outside every bundle) plays the rest of the same
// source. A Sound event's fade-out goes with the right part; the right part
// never fades in. Shared by the split actions.

#include <cstdint>
#include <optional>

#include "core/project_lock.h"

struct Event;
class EventEditScope;
class Sequence;

struct SplitPart {
  Event* event;          // becomes the left part
  Event* right;          // owned by the action while it is not done
  std::int64_t oldLength;   // source frames when followsSound, else owner units
  std::int64_t leftLength;  // owner units
  bool followsSound;        // the Sound event's length was given in source frames

  // Nothing unless position < x < end; the right part is made at once.
  static std::optional<SplitPart> Prepare(LockToken& token, const Sequence& owner, Event* event, std::int64_t x);

  void Split(EventEditScope& scope) const;
  void Join(EventEditScope& scope) const;
};
