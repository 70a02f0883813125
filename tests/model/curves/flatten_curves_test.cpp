#include "model/curves/flatten_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "model/curves/curve_cache.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/curve_builders.h"

using namespace tarvik_test;

namespace {

// Points every 10 ticks from 0 to 100; sequence A values 1000 + position,
// sequence B 2000 + position, so every entry tells where it came from.
constexpr std::uint32_t kA = 1000, kB = 2000, kC = 3000;

using Entries = std::vector<std::pair<std::int64_t, std::uint32_t>>;  // position, value

class FlattenCurvesTest : public ArrangementTest {
 protected:
  Sequence* MakeSource(std::uint32_t tag) {
    Sequence* s = MakeCurveSequence(token, *arrangement);
    AddPointRun(token, *s, 11, 10, [tag](std::int64_t i) { return tag + static_cast<std::uint32_t>(i * 10); });
    return s;
  }
  Entries Flatten() {
    Entries out;
    for (const CurveEntry& e : track->GetFlattenedCurves(token).entries) out.emplace_back(e.position, e.point->value);
    return out;
  }
  // Entries of a source tag for source positions [from, to] in steps of 10,
  // placed at position(p).
  template <class PositionOf>
  static void Run(Entries& out, std::uint32_t tag, int from, int to, PositionOf position) {
    for (int p = from; p <= to; p += 10) out.emplace_back(position(p), tag + p);
  }

  Track* track = Add(0);
  Sequence* a = MakeSource(kA);
  Sequence* b = MakeSource(kB);
  Sequence* c = MakeSource(kC);
};

TEST_F(FlattenCurvesTest, TheLatestStartingEventSuppliesThePoints) {
  struct Case {
    const char* name;
    std::vector<CurveEventSpec> events;
    Entries expected;
  };
  auto same = [](int p) { return p; };
  auto shifted = [](int by) { return [by](int p) { return p + by; }; };
  std::vector<Case> cases;
  {
    Case k{"nested: the outer event resumes after the inner one", {{a, 0, 100}, {b, 30, 30}}, {}};
    Run(k.expected, kA, 0, 30, same);
    Run(k.expected, kB, 0, 30, shifted(30));
    Run(k.expected, kA, 60, 100, same);
    cases.push_back(k);
  }
  {
    Case k{"same start: the later one in the list wins while both run", {{a, 0, 100}, {b, 0, 50}}, {}};
    Run(k.expected, kB, 0, 50, same);
    Run(k.expected, kA, 50, 100, same);
    cases.push_back(k);
  }
  {
    Case k{"overlapping: the later start takes over for good", {{a, 0, 60}, {b, 40, 60}}, {}};
    Run(k.expected, kA, 0, 40, same);
    Run(k.expected, kB, 0, 60, shifted(40));
    cases.push_back(k);
  }
  {
    Case k{"muted inner event: nothing inside it, the walk goes on", {{a, 0, 100}, {b, 30, 30, 0, 1.0, true}}, {}};
    Run(k.expected, kA, 0, 30, same);
    Run(k.expected, kA, 60, 100, same);
    cases.push_back(k);
  }
  {
    Case k{"muted first event", {{a, 0, 50, 0, 1.0, true}, {b, 50, 50}}, {}};
    Run(k.expected, kB, 0, 50, shifted(50));
    cases.push_back(k);
  }
  {
    Case k{"two nested events with a gap: the outer one fills it",
           {{a, 0, 100}, {b, 10, 10}, {c, 50, 10}}, {}};
    Run(k.expected, kA, 0, 10, same);
    Run(k.expected, kB, 0, 10, shifted(10));
    Run(k.expected, kA, 20, 50, same);
    Run(k.expected, kC, 0, 10, shifted(50));
    Run(k.expected, kA, 60, 100, same);
    cases.push_back(k);
  }
  {
    Case k{"separate events with a source offset", {{a, 0, 20}, {b, 100, 50, 20}}, {}};
    Run(k.expected, kA, 0, 20, same);
    Run(k.expected, kB, 20, 70, shifted(80));
    cases.push_back(k);
  }
  {
    Case k{"stretched by 2", {{a, 0, 100, 0, 2.0}}, {}};
    Run(k.expected, kA, 0, 50, [](int p) { return 2 * p; });
    cases.push_back(k);
  }
  {
    // The resumed span maps its start back through the stretch as the first
    // span does: A's points stay where they play without the inner event.
    Case k{"stretched outer event resumed after an inner one", {{a, 0, 100, 0, 2.0}, {b, 30, 20}}, {}};
    Run(k.expected, kA, 0, 10, [](int p) { return 2 * p; });
    Run(k.expected, kB, 0, 20, shifted(30));
    Run(k.expected, kA, 30, 50, [](int p) { return 2 * p; });
    cases.push_back(k);
  }
  for (const Case& k : cases) {
    std::vector<SourceEvent*> made;
    for (const CurveEventSpec& spec : k.events) made.push_back(AddCurveEvent(token, *arrangement, *track, spec));
    EXPECT_EQ(Flatten(), k.expected) << k.name;
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    for (SourceEvent* e : made) {
      scope.Remove(e);
      Event::Delete(e, true);
    }
    scope.Commit();
  }
}

TEST_F(FlattenCurvesTest, StretchReshapesCurveHandlesForTheStretchedTimeAxis) {
  Sequence* s = MakeCurveSequence(token, *arrangement);
  const float diagonal = static_cast<float>(std::atan(1.0));
  AddPoints(token, *s, {{0, 0, kCurve, 0.0f, 100, 50}, {10, 0, kCurve, diagonal, 100, 100}, {20, 0, kLinear, 1.0f, 7, 7}});
  AddCurveEvent(token, *arrangement, *track, {s, 0, 100, 0, 2.0});
  const CurveCache& cache = track->GetFlattenedCurves(token);
  ASSERT_EQ(cache.Count(), 3);
  EXPECT_EQ(cache[0].outHandle, 200u);
  EXPECT_EQ(cache[0].inHandle, 100u);
  EXPECT_FLOAT_EQ(cache[0].handleAngle, 0.0f);
  // (cos, sin) * 100 with x doubled: length 100 * sqrt(2.5), angle atan(1/2).
  EXPECT_EQ(cache[1].outHandle, static_cast<std::uint32_t>(100 * std::sqrt(2.5)));
  EXPECT_NEAR(cache[1].handleAngle, std::atan(0.5), 1e-6);
  // Only curve-shape points carry handles.
  EXPECT_EQ(cache[2].outHandle, 0u);
  EXPECT_EQ(cache[2].handleAngle, 0.0f);
}

TEST_F(FlattenCurvesTest, TheCacheIsRebuiltOnlyWhenTheTrackStampsMove) {
  AddCurveEvent(token, *arrangement, *track, {a, 0, 100});
  const std::uint32_t first = track->GetFlattenedCurves(token).stamp;
  EXPECT_EQ(track->GetFlattenedCurves(token).stamp, first);
  EXPECT_EQ(track->GetFlattenedCurves(token).Count(), 11);
  AddPoints(token, *a, {{55, 7}});  // a change inside the played curve sequence
  const CurveCache& cache = track->GetFlattenedCurves(token);
  EXPECT_NE(cache.stamp, first);
  EXPECT_EQ(cache.stamp & 1u, 1u);
  EXPECT_EQ(cache.Count(), 12);
}

TEST_F(FlattenCurvesTest, ARebuiltCacheGivesBackRoomItDoesNotUse) {
  AddCurveEvent(token, *arrangement, *track, {a, 0, 20});
  CurveCache cache;
  cache.entries.reserve(100);
  FlattenCurves(cache, token, *track);
  EXPECT_EQ(cache.Count(), 3);
  EXPECT_EQ(cache.entries.capacity(), 3u);
  FlattenCurves(cache, token, *Add(0));  // a track without curve events
  EXPECT_EQ(cache.entries.capacity(), 0u);
}

TEST(CurveCacheTest, FindEntryGivesTheLastEntryAtOrBefore) {
  CurveCache cache;
  EXPECT_EQ(cache.FindEntry(0), -1);
  for (std::int64_t p : {10, 20, 20, 30}) cache.entries.push_back({p, nullptr, 0.0f, 0, 0});
  const std::pair<std::int64_t, std::int64_t> cases[] = {{5, -1}, {10, 0}, {19, 0}, {20, 2}, {29, 2}, {30, 3}, {1000, 3}};
  for (auto [position, index] : cases) EXPECT_EQ(cache.FindEntry(position), index) << position;
}

}  // namespace
