/*
 * Checks how room for a new source event is found on a track and how the sequence for such an
 * event is made. FindSourceEventSpan takes a range, a position and a sequence kind, and gives
 * either the event of that kind at the position or the free span around it, cut at the neighbours.
 * It also tells whether the earlier event could be extended instead, which depends on whether its
 * source plays elsewhere.
 */
#include "model/tracks/source_event_span.h"

#include <gtest/gtest.h>

#include "model/tracks/new_source_sequence.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/curve_builders.h"

using namespace tarvik_test;

namespace {

class SourceEventSpanTest : public ArrangementTest {
 protected:
  Track* track = Add(0);
};

TEST_F(SourceEventSpanTest, TheFreeSpanLiesBetweenTheNeighboursOfTheKind) {
  // One sequence is played by two events and the other by one; that difference decides the extend
  // flag below.
  Sequence* shared = MakeCurveSequence(token, *arrangement);
  Sequence* own = MakeCurveSequence(token, *arrangement);
  auto* notes = new Sequence(token);
  notes->AttachChild(token, *arrangement, nullptr);
  SourceEvent* first = AddCurveEvent(token, *arrangement, *track, {own, 100, 100});       // [100, 200)
  AddCurveEvent(token, *arrangement, *track, {shared, 500, 100});                          // [500, 600)
  AddCurveEvent(token, *arrangement, *track, {shared, 800, 100});                          // [800, 900)
  AddCurveEvent(token, *arrangement, *track, {notes, 250, 500});  // another kind: ignored
  struct Case {
    std::int64_t start, end, position;
    bool containing;
    std::int64_t spanStart, spanEnd;
    bool extend;
  };
  // In the second row the range 0 to 0 is widened to position 300, and the first event, ending at
  // 200, moves the start there. In the sixth, the neighbours at 500 and 800 cut 0 to 2000 down to
  // 600 to 800, and the shared source rules out extending. In the fourth the first event ends
  // before the range starts, so there is nothing to extend.
  const Case cases[] = {
      {0, 1000, 150, true, 0, 0, false},       // inside an event of the kind
      {0, 0, 300, false, 200, 300, true},      // widened to the position; the first event reaches into it
      {150, 450, 300, false, 200, 450, true},  // the first event reaches into the span and plays its own source
      {300, 700, 400, false, 300, 500, false},
      {600, 700, 650, false, 600, 700, false},
      {0, 2000, 700, false, 600, 800, false},  // the earlier event's source plays elsewhere too
      {950, 950, 950, false, 950, 950, false}, // empty
  };
  for (const Case& c : cases) {
    const SourceEventSpan span = FindSourceEventSpan(*track, c.start, c.end, c.position, SequenceKind::Curve);
    EXPECT_EQ(span.containing != nullptr, c.containing) << c.position;
    if (c.containing) {
      EXPECT_EQ(span.containing, first);
      continue;
    }
    EXPECT_EQ(span.start, c.spanStart) << c.position;
    EXPECT_EQ(span.end, c.spanEnd) << c.position;
    EXPECT_EQ(span.extendEarlier, c.extend) << c.position;
  }
  EXPECT_TRUE(FindSourceEventSpan(*track, 950, 950, 950, SequenceKind::Curve).Empty());
}

TEST_F(SourceEventSpanTest, ANewCurveSequenceStartsAtTheParameterDefault) {
  auto* level = MakeObject<Parameter>();
  level->SetKind(token, parameter_kind::kLevel);
  track->SetParameter(token, level);
  track->SetName(token, L"Lead");
  // Set before the sequence is made, so that the check below shows the time base being taken from
  // the arrangement.
  arrangement->SetTickBased(token, false);
  Sequence* curve = MakeSourceSequence(token, *arrangement, *track, SequenceKind::Curve);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetParent(), arrangement);
  EXPECT_EQ(curve->GetKind(), SequenceKind::Curve);
  EXPECT_FALSE(curve->IsTickBased());
  EXPECT_EQ(curve->GetName(), track->MakeRecordName());
  // The single point at position 0 holds the level parameter's default, full scale, with no shape
  // bits set. A note sequence starts empty.
  ASSERT_EQ(curve->GetEventCount(), 1);
  const auto* point = static_cast<const PointEvent*>(curve->FirstEvent());
  EXPECT_EQ(point->position, 0);
  EXPECT_EQ(point->flags & event_flags::kPointShapeMask, 0);
  EXPECT_EQ(point->value, kFractionOne);

  Sequence* notes = MakeSourceSequence(token, *arrangement, *track, SequenceKind::Notes);
  EXPECT_EQ(notes->GetEventCount(), 0);
  // Sound sequences are not made here, so callers must be ready for null.
  EXPECT_EQ(MakeSourceSequence(token, *arrangement, *track, SequenceKind::Sound), nullptr);
}

}  // namespace
