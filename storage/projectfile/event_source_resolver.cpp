/*
 * Decides which object a stored Seq or Sound event may play. Resolve looks the index up by type,
 * and for Seq events IsAllowedSequence then rules out the owner, its ancestors and sequences that
 * lead back to it. Verdicts are cached per candidate, so many events with the same source cost one
 * search.
 */
#include "storage/projectfile/event_source_resolver.h"

#include <unordered_set>
#include <vector>

#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "storage/projectfile/object_table.h"

namespace {

constexpr TypeMask kSeqSourceTypes = TypeMask::Of(ObjectType::Sequence, ObjectType::Arrangement);

// Starts at the parent, so an object does not count as its own ancestor; IsAllowedSequence
// compares with the owner separately.
bool IsAncestorOf(const DatabaseObject& candidate, const DatabaseObject& object) noexcept {
  for (const DatabaseObject* p = object.GetParent(); p != nullptr; p = p->GetParent())
    if (p == &candidate) return true;
  return false;
}

}  // namespace

DatabaseObject* EventSourceResolver::Resolve(std::uint64_t index, EventKind kind) {
  if (kind == EventKind::Sound) return objects_.Find(index, TypeMask::Of(ObjectType::Sound));
  DatabaseObject* found = objects_.Find(index, kSeqSourceTypes);
  if (found == nullptr) return nullptr;
  return IsAllowedSequence(*static_cast<Sequence*>(found)) ? found : nullptr;
}

// A verdict stays valid while the owner's events are being added, because the search returns as
// soon as it meets the owner and does not walk the owner's list.
bool EventSourceResolver::IsAllowedSequence(const Sequence& source) {
  auto known = allowed_.find(&source);
  if (known != allowed_.end()) return known->second;
  const bool allowed = &source != &owner_ && !IsAncestorOf(source, owner_) && !Plays(source, owner_);
  allowed_.emplace(&source, allowed);
  return allowed;
}

// Whether from plays target through the Seq events of its list, directly or
// through the sequences they play (the lists read so far).
bool EventSourceResolver::Plays(const Sequence& from, const Sequence& target) {
  std::vector<const Sequence*> pending{&from};
  // Each sequence is queued once, so the search ends even if the lists contain a loop that misses
  // target.
  std::unordered_set<const Sequence*> seen{&from};
  while (!pending.empty()) {
    const Sequence* at = pending.back();
    pending.pop_back();
    for (const Event* e = at->FirstEvent(); e != nullptr; e = at->NextEvent(e)) {
      if (!e->IsSeq()) continue;
      const auto* played = static_cast<const Sequence*>(static_cast<const SourceEvent*>(e)->Source());
      if (played == nullptr) continue;
      // If sequence 1 was read first and plays sequence 2, a later event in 2 that names 1 is
      // refused here.
      if (played == &target) return true;
      if (seen.insert(played).second) pending.push_back(played);
    }
  }
  return false;
}
