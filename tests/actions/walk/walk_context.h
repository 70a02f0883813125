#pragma once
// What the undo walk's step makers work on: the project under test, the
// lock token, the sample cache, a clipboard for the paste steps and the
// walk's seeded random source, with small pickers over the current project.

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"

namespace tarvik_test {

class WalkContext {
 public:
  WalkContext(LockToken& token, SampleBlockCache& cache, Project& project, Arrangement& arrangement,
              std::uint32_t seed)
      : token(token), cache(cache), project(project), arrangement(arrangement), random(seed) {}

  // 0 .. n - 1 (0 for n < 1).
  std::int64_t Pick(std::int64_t n) {
    return n < 1 ? 0 : static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(n));
  }
  // lo .. hi inclusive.
  std::int64_t Between(std::int64_t lo, std::int64_t hi) { return lo + Pick(hi - lo + 1); }
  bool OneIn(std::int64_t n) { return Pick(n) == 0; }
  template <class T>
  T* PickFrom(const std::vector<T*>& items) {
    return items.empty() ? nullptr : items[static_cast<std::size_t>(Pick(std::int64_t(items.size())))];
  }

  // The listed tracks of the arrangement, in order.
  std::vector<Track*> Tracks() const;
  Track* AnyTrack() { return PickFrom(Tracks()); }
  // The sequences of a kind below the project (the arrangement included for
  // its kind), in tree order; sounds for the sound kind.
  std::vector<Sequence*> SequencesOf(SequenceKind kind) const;
  std::vector<Sound*> Sounds() const;
  // An owner for the event-list steps: the arrangement or a note or curve
  // sequence.
  Sequence& AnyEventOwner();
  // The events of an owner that satisfy want, in list order.
  static std::vector<Event*> EventsOf(const Sequence& owner, const std::function<bool(const Event&)>& want);
  Event* AnyEvent(const Sequence& owner, const std::function<bool(const Event&)>& want) {
    return PickFrom(EventsOf(owner, want));
  }
  // A position inside the used part of an owner (its end, at least a bar).
  std::int64_t AnyPosition(const Sequence& owner);
  // Device objects below the project of a type.
  std::vector<DatabaseObject*> ObjectsOf(ObjectType type) const;

  LockToken& token;
  SampleBlockCache& cache;
  Project& project;
  Arrangement& arrangement;
  std::mt19937 random;
  ObjectClipboard clipboard;
  // Step makers the walk does not use (nor the compounds it builds).
  std::set<std::string> leftOut;
};

}  // namespace tarvik_test
