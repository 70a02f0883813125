// Event-list insertion in position order and out of it, with and without
// neighbour hints, and event pool cycles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "core/project_lock.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/events/event_pool.h"
#include "model/sequences/sequence.h"

namespace {

// Inserts notes at the positions in turn into a new sequence in one scope,
// each with the note inserted before it as its hint or with none.
void InsertAt(benchmark::State& state, const std::vector<std::int64_t>& positions, bool hinted) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  for (auto _ : state) {
    auto* sequence = new Sequence(token);
    {
      EventEditScope scope(token, *sequence);
      scope.Begin();
      sequence->BeginChange();
      Event* previous = nullptr;
      for (std::int64_t position : positions) {
        auto* note = CreateEventOf<NoteEvent>();
        note->position = position;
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
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}

void InsertNotes(benchmark::State& state, bool hinted) {
  std::vector<std::int64_t> positions(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<std::int64_t>(i) * 16;
  InsertAt(state, positions, hinted);
}

void BM_InsertNotesHinted(benchmark::State& state) { InsertNotes(state, true); }
void BM_InsertNotesUnhinted(benchmark::State& state) { InsertNotes(state, false); }

BENCHMARK(BM_InsertNotesHinted)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertNotesUnhinted)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 100,000 events inserted out of position order in one scope, each with the
// event inserted before it as its hint or with none.
enum class Order { TrackByTrack, Reversed, Shuffled };

std::vector<std::int64_t> PositionsIn(Order order) {
  constexpr std::int64_t kTracks = 1000;
  constexpr std::int64_t kPerTrack = 100;
  std::vector<std::int64_t> positions;
  positions.reserve(kTracks * kPerTrack);
  // Track by track: every track's events in order, all tracks over the same
  // stretch of time, as a project's tracks are copied one after another.
  for (std::int64_t track = 0; track < kTracks; ++track)
    for (std::int64_t i = 0; i < kPerTrack; ++i) positions.push_back(i * 1920 + track % 7);
  if (order == Order::Reversed) {
    std::sort(positions.begin(), positions.end());
    std::reverse(positions.begin(), positions.end());
  } else if (order == Order::Shuffled) {
    std::mt19937 random(7);
    std::shuffle(positions.begin(), positions.end(), random);
  }
  return positions;
}

void InsertOutOfOrder(benchmark::State& state, Order order, bool hinted) {
  InsertAt(state, PositionsIn(order), hinted);
}

void BM_InsertTrackByTrackUnhinted(benchmark::State& state) { InsertOutOfOrder(state, Order::TrackByTrack, false); }
void BM_InsertTrackByTrackHinted(benchmark::State& state) { InsertOutOfOrder(state, Order::TrackByTrack, true); }
void BM_InsertReversedUnhinted(benchmark::State& state) { InsertOutOfOrder(state, Order::Reversed, false); }
void BM_InsertShuffledUnhinted(benchmark::State& state) { InsertOutOfOrder(state, Order::Shuffled, false); }
void BM_InsertShuffledHinted(benchmark::State& state) { InsertOutOfOrder(state, Order::Shuffled, true); }
BENCHMARK(BM_InsertTrackByTrackUnhinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertTrackByTrackHinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertReversedUnhinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertShuffledUnhinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertShuffledHinted)->Unit(benchmark::kMillisecond);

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
