// A live resize drag in the Notes pane over 10^4 selected notes: each
// pointer move changes the one resize action of the drag and redoes it in
// place under the exclusive lock (goal: 2 ms a move, at most 1 ms of it
// holding the lock). The move is the whole exclusive hold here, so its
// time bounds the hold; the counter shows the history keeps one step.
#include <benchmark/benchmark.h>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/notes_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"
#include "regions/notes/notes_region.h"
#include "regions/notes/notes_regions.h"

namespace {

constexpr std::int64_t kBeat = 16384;
constexpr int kNotes = 10000;

struct SelectedNotesScene {
  SelectedNotesScene() {
    TimelineServices services;
    services.buttonSize = [] { return 21; };
    SetTimelineServices(std::move(services));
    RegisterNotesRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement = new Arrangement(token);
    edited = new Sequence(token);
    edited->AttachChild(token, *arrangement, nullptr);
    edited->SetEndPosition(token, kNotes * kBeat);
    EventEditScope scope(token, *edited);
    scope.Begin();
    for (int i = 0; i < kNotes; ++i) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = static_cast<std::int64_t>(i) * kBeat;
      note->length = kBeat / 2;
      note->note = static_cast<std::uint8_t>(36 + i % 48);
      note->velocity = 100;
      note->flags |= event_flags::kSelected;
      scope.Insert(note, nullptr);
    }
    first = static_cast<NoteEvent*>(edited->FirstEvent());
    scope.Commit();
  }
  ~SelectedNotesScene() {
    view.SetShown(false);
    SignalQueue::DeliverPending();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->Delete(token);
    SetTimelineServices({});
  }
  void Show() {
    profile.lastLeftPaneWidth = 200;
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kNotes)), nullptr, true);
    view.SetSize(1920, 1000);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      view.SetObject(token, edited);
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(0, 8 * kBeat);
    view.SetSnapEnabled(false);
    SignalQueue::DeliverPending();
    Pane().Rebuild();
  }
  NotesRegion& Pane() { return dynamic_cast<NotesRegion&>(*view.GetRegions().at(0)); }

  Arrangement* arrangement = nullptr;
  Sequence* edited = nullptr;
  NoteEvent* first = nullptr;
  EditorProfile profile;
  EditorView view{false};
};

void BM_NotesLiveResizeOf10000SelectedNotes(benchmark::State& state) {
  SelectedNotesScene scene;
  scene.Show();
  NotesRegion& pane = scene.Pane();
  Rect rect;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    pane.GetNoteRect(token, *scene.first, rect);
  }
  // Alt on the right half of the first note sizes the ends of all.
  const int y = rect.y + rect.height / 2;
  WidgetEvent hover{kEventMouseMove, 0, rect.x + rect.width - 8, y};
  pane.OnMouseMove(hover);
  WidgetEvent press{kEventLeftButton, kEventAlt, rect.x + rect.width - 8, y};
  pane.OnLeftDown(press);
  int step = 0;
  for (auto _ : state) {
    WidgetEvent move{kEventMouseMove, kEventAlt | kEventLeftHeld, rect.x + rect.width + 10 + (step++ % 40), y};
    pane.OnMouseMove(move);
  }
  WidgetEvent release{kEventLeftButton, kEventAlt | kEventReleased, rect.x + rect.width + 10, y};
  pane.OnLeftUp(release);
  SignalQueue::DeliverPending();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  state.counters["steps"] = static_cast<double>(scene.edited->History().Count());
}
BENCHMARK(BM_NotesLiveResizeOf10000SelectedNotes)->Unit(benchmark::kMillisecond);

}  // namespace
