#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/position_limit.h"
#include "storage/projectfile/event_chunk_reader.h"
#include "storage/projectfile/event_chunk_writer.h"
#include "tests/storage/projectfile/chunk_fixture.h"

namespace tarvik_test {
namespace {

template <class T>
T* Make(std::int64_t position, std::uint8_t flags = 0) {
  T* e = CreateEventOf<T>();
  e->position = position;
  e->flags = flags;
  return e;
}

SourceEvent* MakeSource(EventKind kind, std::int64_t position, std::int64_t length, DatabaseObject* source,
                        TrackEventList* track, double stretch = 1.0) {
  auto* e = static_cast<SourceEvent*>(CreateEvent(kind));
  e->Set(position, length, 0, stretch, source, track);
  return e;
}

class EventChunkTest : public ChunkTest {
 protected:
  void Insert(Sequence& object, std::initializer_list<Event*> events) {
    EventEditScope scope(token, object);
    scope.Begin();
    for (Event* e : events) scope.Insert(e, nullptr);
    scope.Commit();
  }
  std::string Write(const TestTree& t, const Sequence& object) {
    return Written([&](ChunkWriter& out) { WriteEventChunk(out, t.objects, object); });
  }
  FileStatus Read(const std::string& bytes, TestTree& into, unsigned version = kCurrent) {
    ChunkReader in = ReaderOf(bytes);
    return ReadEventChunk(in, token, version, into.objects);
  }
  // Hand-made chunk data for an object of the tree.
  ChunkBytes ChunkOf(const DatabaseObject* object) {
    ChunkBytes b;
    b.Varint(tree.IndexOf(object));
    return b;
  }

  TestTree copy{token};
};

// Every kind, with bundles, adjustments, flags, equal positions, a long
// SysEx message: read into a second tree and written again, byte for byte.
TEST_F(EventChunkTest, EveryKindReadsAndWritesBackToTheSameBytes) {
  auto* tempo = Make<TempoEvent>(0);
  tempo->Set(0, 3, 8, 1200000);
  tempo->scaleRoot = 2;
  tempo->scaleNotes = 0x0AB5;
  tempo->SetText(L"Dorian");
  auto* plainTempo = Make<TempoEvent>(0);
  plainTempo->Set(0, 4, 4, 0);
  auto* curve = Make<PointEvent>(10, 2);
  curve->value = 0x40000000;
  curve->handleAngle = 0.25f;
  curve->outHandle = 300;
  curve->inHandle = 7;
  auto* linear = Make<PointEvent>(20, 1);
  linear->value = 5;
  auto* param = Make<ParamEvent>(30);
  param->Set(30, -12, tree.parameter, tree.tracks[1]);
  param->bundle = 3;
  auto* sysex = Make<SysExEvent>(40);
  std::string message(300, '\x11');
  sysex->SetData(reinterpret_cast<const std::uint8_t*>(message.data()), 300);
  sysex->track = tree.tracks[2];
  auto* marker = Make<MarkerEvent>(50);
  marker->length = 100;
  marker->SetText(L"Verse \u00e9");
  auto* note = Make<NoteEvent>(60, event_flags::kMuted);
  note->note = 60, note->velocity = 100, note->releaseVelocity = 64, note->length = 20;
  auto* note0 = Make<NoteEvent>(60);
  note0->note = 61, note0->velocity = 1, note0->releaseVelocity = 0, note0->length = 5;
  note0->positionAdjust = -7, note0->lengthAdjust = 9;
  SourceEvent* seq = MakeSource(EventKind::Seq, 70, 400, tree.sequence, tree.tracks[0], 1.5);
  seq->sourceOffset = 33;
  seq->SetName(L"Take");
  auto* snd = static_cast<SoundEvent*>(MakeSource(EventKind::Sound, 80, 500, tree.sound, tree.tracks[2]));
  snd->sourceOffset = 1000, snd->fadeIn = 11, snd->fadeOut = 12, snd->gain = -300, snd->pan = -40;
  snd->fadeInCurve[0] = 1, snd->fadeOutCurve[1] = 2;
  snd->SetName(L"Hit");
  Insert(*tree.arrangement, {tempo, plainTempo, curve, linear, param, sysex, marker, note, note0, seq, snd});
  const std::string first = Write(tree, *tree.arrangement);

  ASSERT_EQ(Read(first, copy), kFileOk);
  EXPECT_EQ(Write(copy, *copy.arrangement), first);
  EXPECT_EQ(copy.arrangement->GetEventCount(), 11);
  EXPECT_EQ(copy.tracks[2]->events.Count(), 2);  // the SysEx and the Sound event
  EXPECT_EQ(copy.sequence->GetSourceUserCount(), 1);
  EXPECT_EQ(copy.sound->GetSourceUserCount(), 1);
  EXPECT_EQ(copy.arrangement->GetEndPosition(), tree.arrangement->GetEndPosition());
}

struct PayloadCase {
  const char* name;
  std::function<Event*()> make;
  std::string bytesAfterCommonPart;
};

// The small codings of the payloads, as the table of the format gives them.
TEST_F(EventChunkTest, PayloadsAreCodedByteForByte) {
  const PayloadCase cases[] = {
      {"note with default release", [] {
         auto* n = Make<NoteEvent>(0);
         n->note = 60, n->velocity = 100, n->releaseVelocity = 64;
         return n;
       }, std::string("\x3C\xE4", 2)},
      {"note with release 0", [] {
         auto* n = Make<NoteEvent>(0);
         n->note = 60, n->velocity = 100, n->releaseVelocity = 0;
         return n;
       }, std::string("\x3C\x64\x00", 3)},
      {"tempo without scale", [] {
         auto* t = Make<TempoEvent>(0);
         t->Set(0, 4, 4, 5);
         return t;
       }, std::string("\x04\x02\x05\xFF\xFF\x00", 6)},
      {"tempo with scale", [] {
         auto* t = Make<TempoEvent>(0);
         t->Set(0, 4, 4, 5);
         t->scaleRoot = 2, t->scaleNotes = 0x0AB5;
         return t;
       }, std::string("\x04\x02\x05\x2A\xB5\x00", 6)},
  };
  for (const PayloadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree t(token);
    Event* e = c.make();
    Insert(*t.sequence, {e});
    // index, kind byte, bundle 0, delta 0, adjustment 0 (length and its
    // adjustment 0 for ranged kinds), then the payload
    std::string expected = ChunkBytes().Varint(t.IndexOf(t.sequence)).Byte(e->kind).Raw(Octets({0, 0, 0})).Str();
    if (e->IsRanged()) expected += std::string(2, '\0');
    expected += c.bytesAfterCommonPart;
    EXPECT_EQ(Write(t, *t.sequence), expected);
  }
}

// Files of older versions lack fields; the readers fill the defaults.
TEST_F(EventChunkTest, OlderVersionsReadWithTheirDefaults) {
  const std::uint32_t sound = tree.IndexOf(tree.sound);
  const std::uint32_t sequence = tree.IndexOf(tree.sequence);
  // Version 13: a Sound event without bundle, adjustments, fades, gain, pan, name.
  ChunkBytes v13 = ChunkOf(tree.arrangement);
  v13.Byte(0x0B).Varint(5).Varint(100).Varint(20).Varint(99).Varint(sound).Varint(1);
  // Version 24: unsigned adjustments that are read over.
  ChunkBytes v24 = ChunkOf(tree.arrangement);
  v24.Byte(0x08).Varint(0).Varint(5).Raw(Octets({0x81, 0x00})).Varint(10).Raw(Octets({0x81, 0x00})).Text("Intro");
  // Version 25: a stretched flag without a stored factor.
  ChunkBytes v25 = ChunkOf(tree.arrangement);
  v25.Byte(0x2A).Varint(0).Varint(7).Signed(-3).Varint(50).Signed(0).Varint(4).Varint(sequence).Varint(0);
  // Version 26: a stored factor of exactly 1.0 clears the stretched flag.
  ChunkBytes v26 = ChunkOf(tree.arrangement);
  v26.Byte(0x2A).Varint(0).Varint(7).Signed(0).Varint(50).Signed(0).Varint(4).Raw(Octets({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})).Varint(sequence).Varint(0);
  // Version 20: a Tempo event without scale and text.
  ChunkBytes v20 = ChunkOf(tree.arrangement);
  v20.Byte(0x00).Varint(0).Varint(0).Byte(4).Byte(2).Varint(1200000);

  ASSERT_EQ(Read(v13.Str(), tree, 13), kFileOk);
  auto* s = static_cast<SoundEvent*>(tree.arrangement->FirstEvent());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->position, 5);
  EXPECT_EQ(s->sourceOffset, 20);
  EXPECT_EQ(s->sampleLength, 99);
  EXPECT_EQ(s->Source(), tree.sound);
  EXPECT_EQ(s->track, tree.tracks[1]);
  EXPECT_EQ(s->fadeIn, 0);
  EXPECT_EQ(s->gain, 0);
  EXPECT_EQ(s->pan, 0);
  EXPECT_EQ(s->name, nullptr);

  ASSERT_EQ(Read(v24.Str(), copy, 24), kFileOk);
  const auto* m = static_cast<const MarkerEvent*>(copy.arrangement->FirstEvent());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->positionAdjust, 0);
  EXPECT_EQ(m->length, 10);
  EXPECT_EQ(std::wstring(m->text), L"Intro");

  for (auto [bytes, version] : {std::pair{&v25, 25u}, std::pair{&v26, 26u}}) {
    TestTree t(token);
    ASSERT_EQ(Read(bytes->Str(), t, version), kFileOk) << version;
    const auto* seq = static_cast<const SourceEvent*>(t.arrangement->FirstEvent());
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->stretch, 1.0);
    EXPECT_EQ(seq->flags & event_flags::kStretched, 0);
    EXPECT_EQ(seq->Source(), t.sequence);
    EXPECT_EQ(seq->sourceOffset, 4);
  }

  TestTree t(token);
  ASSERT_EQ(Read(v20.Str(), t, 20), kFileOk);
  const auto* tempo = static_cast<const TempoEvent*>(t.arrangement->FirstEvent());
  ASSERT_NE(tempo, nullptr);
  EXPECT_EQ(tempo->scaleNotes, -1);
  EXPECT_EQ(tempo->tempo, 1200000u);
}

// Sources resolve only to objects of the kind an event plays, never to the
// event's own object, its ancestors or an object that plays it.
TEST_F(EventChunkTest, SourcesOfTheWrongKindOrThatCloseACycleStayEmpty) {
  auto* inner = TestTree::Attach(token, new Arrangement(token), *tree.sequence);
  auto* innerTrack = new Track(token);
  inner->AddTrack(token, innerTrack, nullptr);
  Insert(*tree.arrangement, {MakeSource(EventKind::Seq, 0, 10, inner, tree.tracks[0])});
  NumberFileIndexes(*tree.project, tree.objects);

  struct Case {
    const char* name;
    const DatabaseObject* owner;
    std::uint8_t kind;
    const DatabaseObject* source;
    const DatabaseObject* expected;
  } cases[] = {
      {"sound event naming a sequence", tree.arrangement, 0x0B, tree.sequence, nullptr},
      {"sound event naming a sound", tree.arrangement, 0x0B, tree.sound, tree.sound},
      {"seq event naming a sound", tree.arrangement, 0x0A, tree.sound, nullptr},
      {"seq event naming its own object", inner, 0x0A, inner, nullptr},
      {"seq event naming an ancestor", inner, 0x0A, tree.sequence, nullptr},
      {"seq event naming an arrangement that plays it", inner, 0x0A, tree.arrangement, nullptr},
      {"seq event naming a sequence", inner, 0x0A, tree.nested, tree.nested},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChunkBytes b = ChunkOf(c.owner);
    b.Byte(c.kind).Varint(0).Varint(1000).Signed(0).Varint(5).Signed(0).Varint(0);
    if (c.kind == 0x0B) b.Varint(5);
    b.Varint(tree.IndexOf(c.source)).Varint(0);
    if (c.kind == 0x0B) b.Varint(0).Varint(0).Signed(0).Byte(0).Raw(Octets({0, 0, 0, 0})).Text("");
    ASSERT_EQ(Read(b.Str(), tree), kFileOk);
    const auto& owner = static_cast<const Sequence&>(*c.owner);
    const auto* e = static_cast<const SourceEvent*>(owner.LastEvent());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->position, 1000);
    EXPECT_EQ(e->Source(), c.expected);
  }
}

// Values outside what the model holds are brought into range; events that
// cannot be attached are dropped; damaged chunks are refused.
TEST_F(EventChunkTest, OutOfRangeValuesAreClampedAndUnattachedEventsDropped) {
  const std::uint32_t sound = tree.IndexOf(tree.sound);
  ChunkBytes b = ChunkOf(tree.arrangement);
  b.Byte(0x00).Varint(0).Varint(0).Signed(0).Byte(4).Byte(9).Varint(5).U16Be(0xFFFF).Text("");  // denominator 2^9
  for (int pan : {120, -128})
    b.Byte(0x0B).Varint(0).Varint(1).Signed(0).Varint(5).Signed(0).Varint(0).Varint(5).Varint(sound).Varint(0)
        .Varint(0).Varint(0).Signed(0).Byte(static_cast<std::uint8_t>(pan)).Raw(Octets({0, 0, 0, 0})).Text("");
  b.Byte(0x02).Varint(0).Varint(1).Signed(0).U32Be(1).Varint(0).Varint(3);  // track position 3 of 3: dropped
  b.Raw(Octets({0x00, 0x00}));  // stray bytes at the end
  ASSERT_EQ(Read(b.Str(), tree), kFileOk);
  ASSERT_EQ(tree.arrangement->GetEventCount(), 3);
  const Event* e = tree.arrangement->FirstEvent();
  EXPECT_EQ(static_cast<const TempoEvent*>(e)->denominatorShift, 7);
  e = tree.arrangement->NextEvent(e);
  EXPECT_EQ(static_cast<const SoundEvent*>(e)->pan, 100);
  e = tree.arrangement->NextEvent(e);
  EXPECT_EQ(static_cast<const SoundEvent*>(e)->pan, -100);

  // A plain sequence has no tracks: its Param events are dropped.
  ChunkBytes param = ChunkOf(tree.sequence);
  param.Byte(0x02).Varint(0).Varint(1).Signed(0).U32Be(1).Varint(tree.IndexOf(tree.parameter)).Varint(0);
  ASSERT_EQ(Read(param.Str(), tree), kFileOk);
  EXPECT_EQ(tree.sequence->GetEventCount(), 0);
  EXPECT_EQ(tree.parameter->CountedRefs(), 0);

  // A SysEx message longer than the rest of the chunk ends it without error.
  ChunkBytes sysex = ChunkOf(tree.nested);
  sysex.Byte(0x08).Varint(0).Varint(1).Signed(0).Varint(1).Signed(0).Text("m");
  sysex.Byte(0x03).Varint(0).Varint(1).Signed(0).Varint(500).Raw(Octets({0xF0, 0xF7})).Varint(0);
  ASSERT_EQ(Read(sysex.Str(), tree), kFileOk);
  EXPECT_EQ(tree.nested->GetEventCount(), 1);
}

// Sound events at the far end of the position range in a tick-based
// arrangement of one sample a second at the slowest tempo, whose times
// reach the end of the microsecond range: the lengths derived from their
// sample lengths (and back) stay in range instead of overflowing.
TEST_F(EventChunkTest, FarSoundEventsAtExtremeRatesDeriveLengthsInRange) {
  tree.arrangement->SetTickBased(token, true);
  tree.arrangement->SetSampleRate(token, 1);
  const std::uint32_t sound = tree.IndexOf(tree.sound);
  constexpr std::uint64_t kHuge = ~std::uint64_t{0};
  constexpr std::uint64_t kLongSound = 9'000'000'000'000;  // 9e18 microseconds at one sample a second
  ChunkBytes b = ChunkOf(tree.arrangement);
  b.Byte(0x00).Varint(0).Varint(0).Signed(0).Byte(0).Byte(0).Varint(0xFFFFFFFF).U16Be(0xFFFF).Text("");  // slowest tempo
  for (std::uint8_t head : {0x1B, 0x0B})  // the length follows the sound; the sample length follows the length
    b.Byte(head).Varint(0).Varint(kHuge).Signed(0).Varint(kHuge).Signed(0).Varint(0).Varint(kLongSound).Varint(sound)
        .Varint(0).Varint(0).Varint(0).Signed(0).Byte(0).Raw(Octets({0, 0, 0, 0})).Text("");
  ASSERT_EQ(Read(b.Str(), tree), kFileOk);
  ASSERT_EQ(tree.arrangement->GetEventCount(), 3);
  for (const Event* e = tree.arrangement->NextEvent(tree.arrangement->FirstEvent()); e != nullptr;
       e = tree.arrangement->NextEvent(e)) {
    const auto* s = static_cast<const SoundEvent*>(e);
    EXPECT_EQ(s->position, kMaxPosition);
    EXPECT_GT(s->length, 0);
    EXPECT_GT(s->sampleLength, 0);
  }
}

TEST_F(EventChunkTest, DamagedChunksAreRefused) {
  const std::string cut = ChunkOf(tree.sequence).Byte(0x08).Varint(0).Varint(1).Signed(0).Varint(1).Signed(0).Str() + "no end";
  const std::string wrongObject = ChunkBytes().Varint(tree.IndexOf(tree.parameter)).Str();
  const std::string noObject = ChunkBytes().Varint(999).Str();
  for (const std::string* bytes : {&cut, &wrongObject, &noObject}) {
    TestTree t(token);
    EXPECT_EQ(Read(*bytes, t), kFileCorrupt);
  }
}

// What the writer never stores: the selection, negative offsets.
TEST_F(EventChunkTest, SelectionAndNegativeOffsetsAreNotStored) {
  SourceEvent* seq = MakeSource(EventKind::Seq, 5, 10, tree.sequence, tree.tracks[0]);
  seq->sourceOffset = -50;
  seq->flags |= event_flags::kSelected;
  Insert(*tree.arrangement, {seq});
  ASSERT_EQ(Read(Write(tree, *tree.arrangement), copy), kFileOk);
  const auto* read = static_cast<const SourceEvent*>(copy.arrangement->FirstEvent());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->sourceOffset, 0);
  EXPECT_FALSE(read->IsSelected());
  EXPECT_EQ(copy.arrangement->GetSelectedEventCount(), 0);
}

}  // namespace
}  // namespace tarvik_test
