/*
 * Checks how tempo events become the sorted segments of tempo, time signature and scale that an
 * arrangement uses to convert between ticks and time. Tempo() and Remove() each commit an edit of
 * their own, and the tests then read the rebuilt map, its change counter and its signal. Other
 * tests follow the effect on sound events, whose lengths are tied to the map. The last group
 * converts positions between tick-based and sample-based sequences, with and without stretching.
 */
#include "model/timeline/tempo_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/timeline/position_conversion.h"
#include "model/timeline/signature_iterator.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

class TempoMapTest : public ArrangementTest {
 protected:
  // A Tempo event: bpm 0 = no tempo change, numerator 0 = no signature.
  TempoEvent* Tempo(std::int64_t at, double bpm, int numerator = 0, int denominator = 4) {
    auto* e = CreateEventOf<TempoEvent>();
    // Tempo is stored in ten-thousandths of a beat per minute, and the added 0.5 rounds to the
    // nearest step, so 90 becomes 900000.
    e->Set(at, static_cast<std::uint8_t>(numerator), static_cast<std::uint32_t>(denominator),
           static_cast<std::uint32_t>(bpm * 10000.0 + 0.5));
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    return e;
  }
  void Remove(Event* e) {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Remove(e);
    scope.Commit();
    // Deleted only after the commit; otherwise the arrangement would still hold an event whose
    // memory is gone.
    Event::Delete(e, true);
  }
  const TempoMap& Map() const { return arrangement->GetTempoMap(); }
};

TEST_F(TempoMapTest, WithoutTempoEventsTheMapIsTheDefault) {
  // The fields are start, bar index, numerator, denominator and bar length in ticks.
  EXPECT_EQ(Map().Signatures()[0], (SignatureEntry{0, 0, 4, 4, 65536}));
  EXPECT_EQ(Map().Tempos()[0].tempo, 120.0);
  // 120 beats a minute are two quarters of 16384 ticks each second, that is 32768 ticks in 1000000
  // us.
  EXPECT_DOUBLE_EQ(Map().Tempos()[0].ticksPerMicrosecond, 0.032768);
  EXPECT_EQ(Map().Scales()[0], (ScaleEntry{0, 0, 0}));
  EXPECT_EQ(arrangement->FromMicroseconds(token, 1000000), 32768);
  EXPECT_EQ(arrangement->ToMicroseconds(token, 32768), 1000000);
}

TEST_F(TempoMapTest, TempoSegmentsGiveStartTimes) {
  SignalProbe changed(arrangement->TempoMapChanged);
  Tempo(0, 60);
  Tempo(65536, 120);
  ASSERT_EQ(Map().Tempos().size(), 2u);
  EXPECT_EQ(Map().Tempos()[0].tempo, 60.0);
  EXPECT_EQ(Map().Tempos()[1].start, 65536);
  // Four quarters at 60 take four seconds. The next 65536 ticks run at 120 and take two, which
  // gives the 6000000 below.
  EXPECT_EQ(Map().Tempos()[1].startTime, 4000000);
  EXPECT_EQ(arrangement->ToMicroseconds(token, 131072), 6000000);
  EXPECT_EQ(arrangement->FromMicroseconds(token, 6000000), 131072);
  EXPECT_EQ(changed.count, 2);
}

TEST_F(TempoMapTest, TheLaterOfTwoTempoEventsAtOnePositionWins) {
  Tempo(0, 90);
  Tempo(0, 100);
  ASSERT_EQ(Map().Tempos().size(), 1u);
  EXPECT_EQ(Map().Tempos()[0].tempo, 100.0);
}

TEST_F(TempoMapTest, SignatureTakesEffectAtTheNextBarLine) {
  // The event lies inside the first 4/4 bar, so the new signature waits for the bar line at 65536.
  // Its bar is three quarters long, 49152 ticks.
  TempoEvent* first = Tempo(10000, 0, 3, 4);
  ASSERT_EQ(Map().Signatures().size(), 2u);
  EXPECT_EQ(Map().Signatures()[1], (SignatureEntry{65536, 1, 3, 4, 49152}));
  Tempo(20000, 0, 2, 4);  // still before 65536: replaces it
  ASSERT_EQ(Map().Signatures().size(), 2u);
  EXPECT_EQ(Map().Signatures()[1].numerator, 2);
  // The 2/4 event placed after it stays and still sets the signature at 65536.
  Remove(first);
  Tempo(65536 * 2, 0, 6, 8);  // on a bar line of 2/4 from 65536
  ASSERT_EQ(Map().Signatures().size(), 3u);
  // 2/4 bars are 32768 ticks long, so two of them fit between 65536 and 131072 and bar index 1
  // moves on to 3. Six eighths of 8192 ticks make 49152.
  EXPECT_EQ(Map().Signatures()[2], (SignatureEntry{131072, 3, 6, 8, 49152}));
}

TEST_F(TempoMapTest, DenominatorExponentFromFilesIsClamped) {
  auto* e = CreateEventOf<TempoEvent>();
  e->Set(0, 4, 4, 0);
  e->denominatorShift = 40;  // as a damaged file may hold it
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  scope.Insert(e, nullptr);
  scope.Commit();
  EXPECT_EQ(Map().Signatures().back().denominator, 128);
  // The exponent is held at 7, so the denominator is 128 and one note is 65536 / 128 = 512 ticks.
  EXPECT_EQ(Map().Signatures().back().barLength, 4u * 512u);
}

TEST_F(TempoMapTest, RemovingTheOnlyTempoEventLeavesTheDefault) {
  TempoEvent* e = Tempo(65536, 90);
  const std::uint32_t counter = Map().Counter();
  SignalProbe changed(arrangement->TempoMapChanged);
  Remove(e);
  ASSERT_EQ(Map().Tempos().size(), 1u);
  EXPECT_EQ(Map().Tempos()[0].tempo, 120.0);
  EXPECT_NE(Map().Counter(), counter);
  EXPECT_EQ(changed.count, 1);
}

TEST_F(TempoMapTest, AnUnchangedMapEmitsNothing) {
  Tempo(0, 120);  // the default again
  // Read after the first event, so that only adding the same tempo a second time is measured.
  const std::uint32_t counter = Map().Counter();
  SignalProbe changed(arrangement->TempoMapChanged);
  Tempo(0, 120);
  EXPECT_EQ(Map().Counter(), counter);
  EXPECT_EQ(changed.count, 0);
}

TEST_F(TempoMapTest, SoundEventsFollowTheTempo) {
  const std::int32_t rate = arrangement->GetSampleRate();
  auto* fixed = CreateEventOf<SoundEvent>();
  // This event is fixed in samples and the one below in ticks; a tempo change must keep the given
  // length and work out the other.
  fixed->InitFromSampleLength(0, rate, nullptr, nullptr);
  auto* ticks = CreateEventOf<SoundEvent>();
  ticks->Init(0, 32768, 0, nullptr, nullptr);
  {
    // The scope ends with this block, before Tempo() opens its own on the same arrangement.
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(fixed, nullptr);
    scope.Insert(ticks, nullptr);
    scope.Commit();
  }
  const std::int64_t samples = fixed->sampleLength;
  EXPECT_EQ(fixed->length, 32768);  // one second at 120
  Tempo(0, 60);
  EXPECT_EQ(fixed->sampleLength, samples);
  EXPECT_EQ(fixed->length, 16384);  // the same second at 60
  EXPECT_EQ(ticks->length, 32768);
  // At 60 a second holds 16384 ticks, so 32768 ticks now last two seconds.
  EXPECT_EQ(ticks->sampleLength, 2 * rate);
}

TEST_F(TempoMapTest, ScaleSegmentsStartAtTheirEvents) {
  auto* e = CreateEventOf<TempoEvent>();
  // Numerator and tempo are 0, so the event changes the scale alone. The scale starts right at
  // 4096, without waiting for a bar line as a signature does.
  e->Set(4096, 0, 4, 0);
  e->scaleRoot = 2;
  e->scaleNotes = 0x0AB5;
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  scope.Insert(e, nullptr);
  scope.Commit();
  ASSERT_EQ(Map().Scales().size(), 2u);
  EXPECT_EQ(Map().Scales()[1], (ScaleEntry{4096, 2, 0x0AB5}));
  EXPECT_EQ(Map().Tempos().size(), 1u);
}

TEST_F(TempoMapTest, BounceSoundsStretchToTheArrangementEnd) {
  Track* track = Add(0);
  track->SetBounceEnabled(token, true);
  track->SetLaneHidden(token, true);
  track->hidden = true;  // as the structure shows a hidden bounce lane
  auto* bounce = CreateEventOf<SoundEvent>();
  bounce->Init(1000, 10, 0, nullptr, track);
  auto* note = CreateEventOf<NoteEvent>();
  note->position = 0;
  note->length = 5000;
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  scope.Insert(bounce, nullptr);
  scope.Insert(note, nullptr);
  scope.Commit();
  EXPECT_EQ(arrangement->GetEndPosition(), 5000);
  // The note ends at 5000, so the bounce sound starting at 1000 grows from 10 ticks to 4000.
  EXPECT_EQ(bounce->length, 4000);
}

TEST_F(TempoMapTest, SignatureIteratorWalksTheSegments) {
  Tempo(10000, 0, 3, 4);
  SignatureIterator it;
  // Start() accepts a position inside a segment and goes back to the segment's beginning.
  it.Start(arrangement, 70000);
  EXPECT_EQ(it.start, 65536);
  EXPECT_EQ(it.numerator, 3);
  EXPECT_EQ(it.nextChange, SignatureIterator::kNoChange);
  it.Start(arrangement, 0);
  EXPECT_EQ(it.barLength, 65536u);
  EXPECT_EQ(it.nextChange, 65536);
  it.Next();
  EXPECT_EQ(it.barIndex, 1);
  // Without an arrangement the iterator gives one endless 4/4 segment.
  it.Start(nullptr, 5);
  EXPECT_EQ(it.numerator, 4);
  EXPECT_EQ(it.nextChange, SignatureIterator::kNoChange);
}

TEST_F(TempoMapTest, FindLookupsTakeTheEntryAtOrBefore) {
  Tempo(65536, 60);
  EXPECT_EQ(arrangement->FindTempoEntry(65535)->start, 0);
  EXPECT_EQ(arrangement->FindTempoEntry(65536)->start, 65536);
  // No segment starts before 0, so callers must be ready for a null result.
  EXPECT_EQ(arrangement->FindTempoEntry(-1), nullptr);
  EXPECT_EQ(arrangement->FindSignatureSegment(10)->start, 0);
}

// Conversions between objects.
class ConversionTest : public ModelTest {
 protected:
  Owned<Arrangement> ticks{new Arrangement(token)};
  // Runs while the fixture is still being built. That works because the helper uses only its
  // argument and the token, which the base class has already set up.
  Owned<Sequence> samples{MakeSampleBased(44100)};
  Sequence* MakeSampleBased(std::int32_t rate) {
    auto* s = new Sequence(token);
    s->SetTickBased(token, false);
    s->SetSampleRate(token, rate);
    return s;
  }
};

TEST_F(ConversionTest, TicksToSamplesRoundTowardMinusInfinity) {
  // One tick back is -30 us, -1.3 samples at 44100 Hz: -2, not -1.
  EXPECT_EQ(ConvertPosition(token, *ticks, *samples, 0, 1, 0), -2);
  EXPECT_EQ(ConvertPosition(token, *ticks, *samples, 1, 0, 0), 1);
  EXPECT_EQ(FloorDivide(44100 * -1, 1000000), -1);  // -1 us
  EXPECT_EQ(FloorDivide(44100 * 1, 1000000), 0);
  // 32768 ticks are one second, 44100 samples, and the offset of 10 is added in target samples.
  EXPECT_EQ(ConvertPosition(token, *ticks, *samples, 32768, 0, 10), 44110);
}

TEST_F(ConversionTest, SameTimeBasesMoveDirectly) {
  Owned<Sequence> nested(new Sequence(token));
  EXPECT_EQ(ConvertPosition(token, *ticks, *nested, 1000, 400, 5), 605);
  // The stretch applies to the distance from the origin but not to the offset: (1000 - 400) * 0.5
  // + 5 = 305.
  EXPECT_EQ(ConvertPositionStretched(token, *ticks, *nested, 1000, 400, 5, 0.5), 305);
  EXPECT_EQ(ConvertPositionAuto(token, *ticks, *nested, 1000, 400, 5, 1.0), 605);
  Owned<Sequence> other(MakeSampleBased(48000));
  // Both are sample-based but their rates differ, so the position still goes through time: one
  // second is 44100 samples in one and 48000 in the other.
  EXPECT_EQ(ConvertPosition(token, *samples, *other, 44100, 0, 0), 48000);
  EXPECT_EQ(ConvertPosition(token, *samples, *ticks, 44100, 0, 0), 32768);
}

TEST_F(ConversionTest, SourceEventsConvertBothWays) {
  Owned<Sequence> nested(new Sequence(token));
  auto* e = CreateEventOf<SourceEvent>();
  e->Set(1000, 5000, 200, 1.0, nested.get(), nullptr);
  EXPECT_EQ(SourcePositionOfEvent(token, *ticks, 1500, *e), 700);
  EXPECT_EQ(OuterPositionOfSource(token, *ticks, 700, *e), 1500);
  e->stretch = 2.0;
  e->flags |= event_flags::kStretched;
  // The event starts at 1000 and its source at 200. 500 ticks into the event, a stretch of 2 has
  // used up 250 of the source, so 200 + 250 = 450.
  EXPECT_EQ(SourcePositionOfEvent(token, *ticks, 1500, *e), 450);
  EXPECT_EQ(OuterPositionOfSource(token, *ticks, 450, *e), 1500);
  // The event was never inserted anywhere, so the test has to delete it itself.
  Event::Delete(e, true);
}

TEST_F(ConversionTest, SampleLengthsAndSourceSamples) {
  EXPECT_EQ(ticks->AddSampleLength(token, 0, 44100), 32768);
  EXPECT_EQ(samples->AddSampleLength(token, 10, 5), 15);
  auto* e = CreateEventOf<SoundEvent>();
  e->Init(32768, 32768, 100, samples.get(), nullptr);
  // 65536 is one second after the event's start at 32768, and the event begins 100 samples into
  // its source.
  EXPECT_EQ(ticks->ToSourceSamples(token, 65536, *e), 100 + 44100);
  Event::Delete(e, true);
}

}  // namespace
