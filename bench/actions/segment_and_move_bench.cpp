// Deleting a segment (and undoing it) on long event lists, which must stay
// linear in the list length, and moving a large selection.
#include <benchmark/benchmark.h>

#include "actions/events/move_events_action.h"
#include "actions/segments/delete_segment_action.h"
#include "bench/actions/filled_sequence.h"
#include "core/project_lock.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {

Sequence* NotesSequence(LockToken& token, std::int64_t count, bool selected) {
  return FilledSequence(token, count, [selected](std::int64_t i) {
    auto* note = CreateEventOf<NoteEvent>();
    note->position = i * 16;
    note->length = 24;  // overlaps the next note: segment edges cut notes
    if (selected) note->flags |= event_flags::kSelected;
    return note;
  });
}

// Deletes a tenth of the list from its middle and undoes it.
void BM_DeleteSegmentAndUndo(benchmark::State& state) {
  const auto count = static_cast<std::int64_t>(state.range(0));
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* sequence = NotesSequence(token, count, false);
  for (auto _ : state) {
    DeleteSegmentAction action(token, *sequence, count * 8, count * 16 / 10);
    action.DoRedo(token, *sequence);
    action.DoUndo(token, *sequence);
  }
  state.SetItemsProcessed(state.iterations() * count);
  sequence->Delete(token);
}
BENCHMARK(BM_DeleteSegmentAndUndo)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Moves every event of a fully selected list and back.
void BM_MoveSelectedEvents(benchmark::State& state) {
  const auto count = static_cast<std::int64_t>(state.range(0));
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* sequence = NotesSequence(token, count, true);
  MoveEventsAction action(token, *sequence, move_mode::kTime, 100, 0);
  for (auto _ : state) {
    action.DoRedo(token, *sequence);
    action.DoUndo(token, *sequence);
  }
  state.SetItemsProcessed(state.iterations() * count * 2);
  sequence->Delete(token);
}
BENCHMARK(BM_MoveSelectedEvents)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
