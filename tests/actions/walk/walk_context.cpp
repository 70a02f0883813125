/*
 * Lists tracks, sequences, sounds and events of the current project and makes random choices among
 * them. The lists are built anew on each call, because a step may have added, moved or removed
 * what an earlier list held. Choices depend on list order and on how many draws came before, so
 * changing either gives a seed a different walk.
 */
#include "tests/actions/walk/walk_context.h"

#include <algorithm>

namespace tarvik_test {

std::vector<Track*> WalkContext::Tracks() const {
  std::vector<Track*> tracks;
  for (Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t)) tracks.push_back(t);
  return tracks;
}

std::vector<Sequence*> WalkContext::SequencesOf(SequenceKind kind) const {
  std::vector<Sequence*> found;
  for (DatabaseObject* o = &project; o != nullptr; o = DatabaseObject::NextInPreOrder(&project, o)) {
    const ObjectType type = o->GetType();
    // The cast below is valid for these three types only.
    if (type != ObjectType::Sequence && type != ObjectType::Arrangement && type != ObjectType::Sound) continue;
    auto* sequence = static_cast<Sequence*>(o);
    if (sequence->GetKind() == kind) found.push_back(sequence);
  }
  return found;
}

std::vector<Sound*> WalkContext::Sounds() const {
  std::vector<Sound*> sounds;
  for (DatabaseObject* o = &project; o != nullptr; o = DatabaseObject::NextInPreOrder(&project, o))
    if (o->GetType() == ObjectType::Sound) sounds.push_back(static_cast<Sound*>(o));
  return sounds;
}

// The arrangement comes up half the time, a notes sequence a third and a curve a sixth; if the
// chosen kind has no sequence left, the arrangement stands in.
Sequence& WalkContext::AnyEventOwner() {
  if (OneIn(2)) return arrangement;
  std::vector<Sequence*> owners = SequencesOf(OneIn(3) ? SequenceKind::Curve : SequenceKind::Notes);
  Sequence* owner = PickFrom(owners);
  return owner != nullptr ? *owner : arrangement;
}

std::vector<Event*> WalkContext::EventsOf(const Sequence& owner, const std::function<bool(const Event&)>& want) {
  std::vector<Event*> events;
  for (Event* e = owner.FirstEvent(); e != nullptr; e = owner.NextEvent(e))
    if (want(*e)) events.push_back(e);
  return events;
}

std::int64_t WalkContext::AnyPosition(const Sequence& owner) {
  const std::int64_t unit = owner.GetType() == ObjectType::Sound ? 64 : 256;
  const std::int64_t end = std::max<std::int64_t>(owner.GetEndPosition(), kTicksPerWholeNote);
  // The + 1 lets the last whole unit in: with unit 64 and end 10000, 10000 / 64 is 156 and the
  // result lies between 0 and 9984.
  return Pick(end / unit + 1) * unit;
}

std::vector<DatabaseObject*> WalkContext::ObjectsOf(ObjectType type) const {
  std::vector<DatabaseObject*> found;
  for (DatabaseObject* o = &project; o != nullptr; o = DatabaseObject::NextInPreOrder(&project, o))
    if (o->GetType() == type) found.push_back(o);
  return found;
}

}  // namespace tarvik_test
