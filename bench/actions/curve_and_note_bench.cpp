// Fitting splines to a long pen stroke, and transposing and moving large
// note selections, which must stay linear in the number of notes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "actions/curves/transform_to_spline_curve_action.h"
#include "actions/notes/move_note_events_action.h"
#include "actions/notes/note_value_actions.h"
#include "bench/actions/filled_sequence.h"
#include "core/project_lock.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {

// A pen stroke of a slow wave, one point every 16 ticks.
void BM_SplineFit(benchmark::State& state) {
  const auto count = static_cast<std::int64_t>(state.range(0));
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* sequence = FilledSequence(token, count, [](std::int64_t i) {
    auto* p = CreateEventOf<PointEvent>();
    p->position = i * 16;
    // The sine plus 1 runs from 0 to 2, so values span 0 to 0x7FFFFFFE and fit the unsigned field.
    p->value = static_cast<std::uint32_t>((std::sin(static_cast<double>(i) / 200.0) + 1.0) * 0x3FFFFFFF);
    p->flags = 1;
    return p;
  });
  for (auto _ : state) {
    // Made inside the loop because constructing the action is the work being timed. The end, count
    // * 16, lies one step past the last point: 160000 against 159984 for 10000 points.
    TransformToSplineCurveAction fit(token, *sequence, 0, count * 16);
    benchmark::DoNotOptimize(fit.Fitted().size());
  }
  state.SetItemsProcessed(state.iterations() * count);
  sequence->Delete(token);
}
BENCHMARK(BM_SplineFit)->Arg(10000)->Unit(benchmark::kMillisecond);

Event* SelectedNote(std::int64_t i) {
  auto* note = CreateEventOf<NoteEvent>();
  note->position = i * 16;
  note->length = 12;
  // Pitches cycle from 36 to 83, so the transposition by 7 below reaches 90 at most and stays well
  // within the byte. A length of 12 at a spacing of 16 keeps neighbours from overlapping.
  note->note = static_cast<std::uint8_t>(36 + i % 48);
  note->flags = event_flags::kSelected;
  return note;
}

void BM_TransposeNotes(benchmark::State& state) {
  const auto count = static_cast<std::int64_t>(state.range(0));
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* sequence = FilledSequence(token, count, SelectedNote);
  // Built before the loop, so only redo and undo are timed.
  TransposeEventsAction action(token, *sequence, 7);
  for (auto _ : state) {
    action.DoRedo(token, *sequence);
    // Puts the notes back, so that each round starts from the same state.
    action.DoUndo(token, *sequence);
  }
  // Each round handles every note twice, once in redo and once in undo.
  state.SetItemsProcessed(state.iterations() * count * 2);
  sequence->Delete(token);
}
BENCHMARK(BM_TransposeNotes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_MoveNotes(benchmark::State& state) {
  const auto count = static_cast<std::int64_t>(state.range(0));
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* sequence = FilledSequence(token, count, SelectedNote);
  // As with transposing, building the action stays outside the timing.
  MoveNoteEventsAction action(token, *sequence, 100, NoteRows{});
  for (auto _ : state) {
    action.DoRedo(token, *sequence);
    action.DoUndo(token, *sequence);
  }
  state.SetItemsProcessed(state.iterations() * count * 2);
  sequence->Delete(token);
}
// The sizes are ten times apart, so linear work shows as roughly ten times the time.
BENCHMARK(BM_MoveNotes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
