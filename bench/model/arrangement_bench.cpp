// Track-structure rebuilds of large arrangements, tempo-map rebuilds with
// many tempo events, and position conversion across many tempo segments.
#include <benchmark/benchmark.h>

#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/timeline/position_conversion.h"

namespace {

// Groups of one instrument track with an effect and two automation lanes.
Arrangement* MakeArrangement(LockToken& token, int tracks) {
  auto* arrangement = new Arrangement(token);
  for (int i = 0; i < tracks; ++i) {
    auto* t = new Track(token);
    const int pattern = i % 5;
    t->SetLevel(token, pattern == 0 ? 0 : pattern == 1 ? 1 : 2);
    if (pattern == 0) t->SetGroupTrack(token, true);
    if (pattern >= 3) t->SetParameterTrack(token, true);
    arrangement->AddTrack(token, t, nullptr);
  }
  return arrangement;
}

void InsertTempoEvents(LockToken& token, Arrangement& arrangement, int count) {
  EventEditScope scope(token, arrangement);
  scope.Begin();
  Event* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    auto* e = CreateEventOf<TempoEvent>();
    e->Set(static_cast<std::int64_t>(i) * 16384, i % 16 == 0 ? 4 : 0, 4, 900000 + (i % 7) * 100000);
    scope.Insert(e, previous);
    previous = e;
  }
  scope.Commit();
}

void RebuildTrackStructure(benchmark::State& state) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = MakeArrangement(token, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    arrangement->RequestLinkRebuild();
    arrangement->RebuildTrackStructure(token);
  }
  arrangement->Delete(token);
}
BENCHMARK(RebuildTrackStructure)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void RebuildTempoMap(benchmark::State& state) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* arrangement = new Arrangement(token);
  InsertTempoEvents(token, *arrangement, static_cast<int>(state.range(0)));
  auto* first = static_cast<TempoEvent*>(arrangement->FirstEvent());
  for (auto _ : state) {
    // Alternate the first tempo so that every rebuild changes the map.
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    first->tempo = first->tempo == 1200000 ? 1300000 : 1200000;
    scope.EventChanged(first);
    arrangement->RebuildTempoMap(scope);
    scope.Commit();
  }
  arrangement->Delete(token);
}
BENCHMARK(RebuildTempoMap)->Arg(10000)->Unit(benchmark::kMicrosecond);

void ConvertAcrossTempoSegments(benchmark::State& state) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* arrangement = new Arrangement(token);
  InsertTempoEvents(token, *arrangement, static_cast<int>(state.range(0)));
  auto* sound = new Sequence(token);
  sound->SetTickBased(token, false);
  const std::int64_t end = arrangement->GetEndPosition() + 65536;
  std::int64_t position = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertPosition(token, *arrangement, *sound, position, 0, 0));
    position = (position + 12345) % end;
  }
  sound->Delete(token);
  arrangement->Delete(token);
}
BENCHMARK(ConvertAcrossTempoSegments)->Arg(10000);

}  // namespace
