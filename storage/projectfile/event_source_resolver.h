#pragma once
// Resolves the source index of a stored Seq or Sound event: a Sound event
// plays only a Sound; a Seq event plays only a Sequence or Arrangement that
// is neither the event's own object nor one of its ancestors, and that does
// not itself play the object through its own Seq events (no cycles).

#include <cstdint>
#include <unordered_map>

#include "model/events/event_kind.h"

class DatabaseObject;
class ObjectTable;
class Sequence;

class EventSourceResolver {
 public:
  EventSourceResolver(const ObjectTable& objects, const Sequence& owner) noexcept
      : objects_(objects), owner_(owner) {}

  // The source for index, or null when it does not name an object the
  // event may play.
  DatabaseObject* Resolve(std::uint64_t index, EventKind kind);

 private:
  static bool Plays(const Sequence& from, const Sequence& target);
  bool IsAllowedSequence(const Sequence& source);

  const ObjectTable& objects_;
  const Sequence& owner_;
  std::unordered_map<const DatabaseObject*, bool> allowed_;  // per candidate source
};
