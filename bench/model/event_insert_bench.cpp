// Event-list insertion in position order, with and without neighbour
// hints, and event pool cycles.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/project_lock.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/events/event_pool.h"
#include "model/sequences/sequence.h"

namespace {

void InsertNotes(benchmark::State& state, bool hinted) {
  const auto count = static_cast<std::int64_t>(state.range(0));
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  for (auto _ : state) {
    auto* sequence = new Sequence(token);
    {
      EventEditScope scope(token, *sequence);
      scope.Begin();
      sequence->BeginChange();
      Event* previous = nullptr;
      for (std::int64_t i = 0; i < count; ++i) {
        auto* note = CreateEventOf<NoteEvent>();
        note->position = i * 16;
        note->length = 8;
        scope.Insert(note, hinted ? previous : nullptr);
        previous = note;
      }
      sequence->EndChange(token);
      scope.Commit();
    }
    state.PauseTiming();
    sequence->Delete(token);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_InsertNotesHinted(benchmark::State& state) { InsertNotes(state, true); }
void BM_InsertNotesUnhinted(benchmark::State& state) { InsertNotes(state, false); }

BENCHMARK(BM_InsertNotesHinted)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Each unhinted insertion walks from the first event: quadratic, so only
// small sizes.
BENCHMARK(BM_InsertNotesUnhinted)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_PoolAllocFree(benchmark::State& state) {
  EventPool& pool = *EventPool::ForKind(static_cast<std::uint8_t>(EventKind::Note));
  std::vector<void*> records(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    for (void*& r : records) r = pool.Allocate();
    for (void* r : records) pool.Free(r);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoolAllocFree)->Arg(32)->Arg(4096)->Arg(100000);

void BM_CloneDelete(benchmark::State& state) {
  auto* note = CreateEventOf<NoteEvent>();
  note->length = 10;
  std::vector<Event*> clones(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    for (Event*& c : clones) c = Event::Clone(note);
    for (Event* c : clones) Event::Delete(c, true);
  }
  Event::Delete(note, true);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CloneDelete)->Arg(4096);

}  // namespace
