/*
 * Draws random values from the walk and puts them into newly created events. FreshEventFor picks
 * one position in the owner and then branches on the owner's kind: note sequences and curves go to
 * FreshNote and FreshPoint, and other owners get one of five arrangement events. A null result
 * means the project had no track, sound or note sequence for the event chosen, so callers must
 * check for it.
 */
#include "tests/actions/walk/fresh_events.h"

namespace tarvik_test {

NoteEvent* FreshNote(WalkContext& walk, std::int64_t position) {
  auto* n = CreateEventOf<NoteEvent>();
  n->position = position;
  // Lengths sit on a multiple of 2048 or one unit to either side, so edges just off the grid come
  // up too: 3 * 2048 + 0 - 1 gives 6143.
  n->length = walk.OneIn(8) ? 0 : walk.Between(1, 8) * 2048 + walk.Pick(3) - 1;
  n->note = static_cast<std::uint8_t>(walk.Between(36, 84));
  n->velocity = static_cast<std::uint8_t>(walk.Between(1, 127));
  n->releaseVelocity = 64;
  n->bundle = static_cast<std::int32_t>(walk.Pick(3));
  return n;
}

PointEvent* FreshPoint(WalkContext& walk, std::int64_t position) {
  auto* p = CreateEventOf<PointEvent>();
  p->position = position;
  // Pick stays below its bound, so the extra 1 lets 0x80000000 itself come up.
  p->value = static_cast<std::uint32_t>(walk.Pick(0x80000001));
  p->flags = static_cast<std::uint8_t>(walk.Pick(3));
  // With other flags the handle fields keep what CreateEventOf gave them.
  if (p->flags == 2) {
    p->handleAngle = static_cast<float>(walk.Pick(90)) / 100.0f;
    p->outHandle = static_cast<std::uint32_t>(walk.Pick(4096));
    p->inHandle = static_cast<std::uint32_t>(walk.Pick(4096));
  }
  return p;
}

Event* FreshEventFor(WalkContext& walk, Sequence& owner) {
  const std::int64_t at = walk.AnyPosition(owner);
  if (owner.GetKind() == SequenceKind::Notes) return FreshNote(walk, at);
  if (owner.GetKind() == SequenceKind::Curve) return FreshPoint(walk, at);
  Track* track = walk.AnyTrack();
  switch (walk.Pick(5)) {
    case 0: {
      auto* m = CreateEventOf<MarkerEvent>();
      m->position = at;
      if (walk.OneIn(2)) {
        m->length = walk.Between(1, 8) * 4096;
        m->flags |= 0x01;
      }
      return m;
    }
    case 1: {
      Sequence* source = walk.PickFrom(walk.SequencesOf(SequenceKind::Notes));
      // Tested before the event is created, so giving up leaves no event without an owner.
      if (source == nullptr || track == nullptr) return nullptr;
      auto* e = CreateEventOf<SourceEvent>();
      e->Set(at, walk.Between(1, 16) * 4096, walk.Pick(4) * 4096, 1.0, source, track);
      return e;
    }
    case 2: {
      Sound* sound = walk.PickFrom(walk.Sounds());
      if (sound == nullptr || track == nullptr) return nullptr;
      auto* e = CreateEventOf<SoundEvent>();
      // The offset stays in the first half and the length is cut to what follows it: with 1000
      // frames and offset 400, the length is at most 600.
      const std::int64_t offset = walk.Pick(sound->GetEndPosition() / 2 + 1);
      e->InitFromSampleLength(at, walk.Between(64, sound->GetEndPosition() - offset), sound, track);
      e->sourceOffset = offset;
      return e;
    }
    case 3: {
      if (track == nullptr) return nullptr;
      auto* p = CreateEventOf<ParamEvent>();
      p->Set(at, static_cast<std::int32_t>(walk.Pick(128)), walk.PickFrom(walk.ObjectsOf(ObjectType::Parameter)),
             track);
      return p;
    }
    default: {
      auto* t = CreateEventOf<TempoEvent>();
      t->Set(at, static_cast<std::uint8_t>(walk.Between(2, 7)), 4, static_cast<std::uint32_t>(walk.Between(60, 180)) * 10000);
      return t;
    }
  }
}

}  // namespace tarvik_test
