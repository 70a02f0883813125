// Flattening a track's curve events, and walking the flattened curve the
// way playback does: the entry at each position (moving on by one, searched
// only after a jump), the segment set up once per entry, the value at 1 ms
// steps. The walk counts the allocations it makes (goal: none).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/allocation_counter.h"
#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/curves/curve_cache.h"
#include "model/curves/curve_segment.h"
#include "model/curves/flatten_curves.h"
#include "tests/support/curve_builders.h"

namespace {

using namespace tarvik_test;

constexpr std::int64_t kBeat = 16384;  // ticks per quarter note
constexpr std::uint32_t kTop = 0x80000000u;

struct CurveTrack {
  explicit CurveTrack(LockToken& token) : arrangement(new Arrangement(token)), track(new Track(token)) {
    arrangement->AddTrack(token, track, nullptr);
    source = MakeCurveSequence(token, *arrangement);
  }
  ~CurveTrack() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->Delete(token);
  }
  Arrangement* arrangement;
  Track* track;
  Sequence* source;
};

std::uint32_t Wave(std::int64_t i) {
  return static_cast<std::uint32_t>((std::sin(static_cast<double>(i) * 0.1) * 0.5 + 0.5) * kTop);
}

// Flattens a track whose curve events addEvents(token, curve, points)
// places over a sequence of `points` points 64 ticks apart.
template <class AddEvents>
void MeasureFlatten(benchmark::State& state, AddEvents addEvents) {
  const std::int64_t points = state.range(0);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  CurveTrack curve(token);
  AddPointRun(token, *curve.source, points, 64, Wave);
  addEvents(token, curve, points);
  CurveCache cache;
  for (auto _ : state) {
    FlattenCurves(cache, token, *curve.track);
    benchmark::DoNotOptimize(cache.entries.data());
  }
  state.SetItemsProcessed(state.iterations() * points);
}

void FlattenOneEvent(benchmark::State& state) {
  MeasureFlatten(state, [](LockToken& token, CurveTrack& curve, std::int64_t points) {
    AddCurveEvent(token, *curve.arrangement, *curve.track, {curve.source, 0, points * 64});
  });
}
BENCHMARK(FlattenOneEvent)->Arg(100000)->Unit(benchmark::kMillisecond);

// A thousand curve events, each with a stretched one nested inside it.
void FlattenNestedEvents(benchmark::State& state) {
  MeasureFlatten(state, [](LockToken& token, CurveTrack& curve, std::int64_t points) {
    const std::int64_t events = 1000, span = points / events * 64;
    for (std::int64_t i = 0; i < events; ++i) {
      AddCurveEvent(token, *curve.arrangement, *curve.track, {curve.source, i * span, span, i * span});
      AddCurveEvent(token, *curve.arrangement, *curve.track, {curve.source, i * span + span / 4, span / 2, 0, 2.0});
    }
  });
}
BENCHMARK(FlattenNestedEvents)->Arg(100000)->Unit(benchmark::kMillisecond);

// Playback of `minutes` at 1 ms steps (120 bpm: 32.768 ticks per ms) over a
// point per beat that cycles through linear, curve and step shapes.
void WalkCurve(benchmark::State& state) {
  const std::int64_t minutes = state.range(0);
  const bool stepped = state.range(1) != 0;
  const std::int64_t steps = minutes * 60000, length = steps * 32768 / 1000;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  CurveTrack curve(token);
  {
    EventEditScope scope(token, *curve.source);
    scope.Begin();
    Event* hint = nullptr;
    for (std::int64_t i = 0; i * kBeat <= length; ++i) {
      const std::uint8_t shape = static_cast<std::uint8_t>(i % 3 == 0 ? kLinear : i % 3 == 1 ? kCurve : kStep);
      Event* p = MakePoint({i * kBeat, Wave(i * 7), shape, 0.3f, 4000, 4000});
      scope.Insert(p, hint);
      hint = p;
    }
    scope.Commit();
  }
  AddCurveEvent(token, *curve.arrangement, *curve.track, {curve.source, 0, length + kBeat});
  curve.track->GetFlattenedCurves(token);

  std::int64_t allocated = 0;
  for (auto _ : state) {
    const std::int64_t before = AllocationCount();
    const CurveCache& cache = curve.track->GetFlattenedCurves(token);
    CurveSegment segment;
    std::int64_t index = -2;
    std::uint64_t sum = 0;
    for (std::int64_t k = 0; k < steps; ++k) {
      const std::int64_t x = k * 32768 / 1000;
      std::int64_t at = index;
      if (at < 0 || x < cache[at].position) at = cache.FindEntry(x);
      if (at + 1 < cache.Count() && x >= cache[at + 1].position) {
        ++at;
        if (at + 1 < cache.Count() && x >= cache[at + 1].position) at = cache.FindEntry(x);
      }
      if (at != index) {
        index = at;
        if (index >= 0 && index + 1 < cache.Count()) {
          segment.minStep = 256;
          segment.valueStep = stepped ? kTop / 128 : 0x200000;
          segment.interpolate = stepped ? 0 : 1;
          segment.SetFromFlattened(&cache[index], &cache[index + 1]);
        }
      }
      if (index < 0) continue;
      sum += index + 1 < cache.Count() ? segment.ValueAt(x) : cache[index].point->value;
    }
    benchmark::DoNotOptimize(sum);
    allocated += AllocationCount() - before;
  }
  state.SetItemsProcessed(state.iterations() * steps);
  state.counters["allocations"] = static_cast<double>(allocated);
}
BENCHMARK(WalkCurve)
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->ArgNames({"minutes", "stepped"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
