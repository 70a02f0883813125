// One preview step of the Adjust Timing dialog over a large note
// selection: the dialog's previous action taken back and a new one built
// and performed. The goal is at most 100 ms for 10^4 selected notes.
#include <benchmark/benchmark.h>

#include <memory>

#include "actions/timing/adjust_timing_action.h"
#include "bench/actions/filled_sequence.h"
#include "core/project_lock.h"
#include "dialogs/edit/adjust_preview.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"

namespace {

Event* OffGridNote(std::int64_t i) {
  auto* note = CreateEventOf<NoteEvent>();
  note->position = i * 4096 + (i * 37) % 1500;
  note->length = 3000;
  note->note = static_cast<std::uint8_t>(36 + i % 48);
  note->flags = event_flags::kSelected;
  return note;
}

void BM_AdjustTimingPreviewStep(benchmark::State& state) {
  const auto count = static_cast<std::int64_t>(state.range(0));
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* sequence = FilledSequence(token, count, OffGridNote);
  std::int32_t strength = 0;
  {
    AdjustPreview preview(*sequence);
    for (auto _ : state) {
      strength = (strength + 7) % 101;
      preview.Replace([strength](LockToken& t, Sequence& s) -> std::unique_ptr<UndoItem> {
        AdjustTimingSettings settings;
        settings.grid = 0x14;
        settings.startStrength = strength;
        settings.endStrength = 50;
        settings.startRandom = 10;
        return std::make_unique<AdjustTimingAction>(t, TimingNesting{}, s, settings);
      });
    }
    preview.TakeBack();
  }
  state.SetItemsProcessed(state.iterations() * count);
  sequence->Delete(token);
}
BENCHMARK(BM_AdjustTimingPreviewStep)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
