// The Notes pane, 1920 x 1000, on a nested sequence of 10^4 or 10^5 notes
// with ghost mode on (50 sequence events on 20 other tracks): one paint
// pass in piano and in drum mode (goal 16 ms; the host painter draws
// nothing, so this is the note walk and the colour work, and the count of
// notes drawn shows that only those in view are), and the hover search on
// moves to the left, which walk from the first event (goal 0.2 ms a move).
#include <benchmark/benchmark.h>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/painter/painter.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/notes/notes_region.h"
#include "regions/notes/notes_regions.h"

namespace {

constexpr std::int64_t kBeat = 16384;
constexpr int kWidth = 1920;
constexpr int kHeight = 1000;
constexpr int kGhostTracks = 20;
constexpr int kGhostEvents = 50;

void FillNotes(LockToken& token, Sequence& sequence, int count, int lowNote, int notes) {
  EventEditScope scope(token, sequence);
  scope.Begin();
  for (int i = 0; i < count; ++i) {
    auto* note = CreateEventOf<NoteEvent>();
    note->position = static_cast<std::int64_t>(i) * kBeat / 4;
    note->length = kBeat / 2;
    note->note = static_cast<std::uint8_t>(lowNote + i % notes);
    note->velocity = static_cast<std::uint8_t>(1 + i % 127);
    if (i % 7 == 0) note->flags |= event_flags::kSelected;
    scope.Insert(note, nullptr);
  }
  scope.Commit();
}

struct Scene {
  Scene(int notes, bool drum) {
    TimelineServices services;
    services.buttonSize = [] { return 21; };
    SetTimelineServices(std::move(services));
    RegisterNotesRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement = new Arrangement(token);
    const std::int64_t length = static_cast<std::int64_t>(notes) * kBeat / 4 + kBeat;
    arrangement->SetEndPosition(token, length);
    edited = new Sequence(token);
    edited->AttachChild(token, *arrangement, nullptr);
    edited->SetEndPosition(token, length);
    FillNotes(token, *edited, notes, 36, 48);
    auto* ghost = new Sequence(token);
    ghost->AttachChild(token, *arrangement, nullptr);
    ghost->SetEndPosition(token, 16 * kBeat);
    FillNotes(token, *ghost, 64, 40, 24);
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    std::vector<Track*> others;
    for (int t = 0; t < kGhostTracks; ++t) {
      others.push_back(new Track(token));
      arrangement->AddTrack(token, others.back(), nullptr);
    }
    arrangement->RebuildTrackStructure(token);
    for (Track* t : others) t->SetDrumMapMode(token, drum);
    track->SetDrumMapMode(token, drum);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    play = CreateEventOf<SourceEvent>();
    play->Set(0, length, 0, 1.0, edited, track);
    scope.Insert(play, nullptr);
    for (int e = 0; e < kGhostEvents; ++e) {
      auto* event = CreateEventOf<SourceEvent>();
      // Around the middle, where the view is.
      const std::int64_t at = length / 2 + (e - kGhostEvents / 2) * kBeat / 2;
      event->Set(at, 16 * kBeat, 0, 1.0, ghost, others[static_cast<std::size_t>(e % kGhostTracks)]);
      scope.Insert(event, nullptr);
    }
    scope.Commit();
  }
  void Show() {
    profile.lastLeftPaneWidth = 200;
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kNotes)), nullptr, true);
    view.SetSize(kWidth, kHeight);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      view.SetObject(token, arrangement);
      view.SetEditedObject(token, arrangement, play);
    }
    SignalQueue::DeliverPending();
    // Sixteen beats in view from the middle of the notes: 64 start there.
    const std::int64_t middle = arrangement->GetEndPosition() / 2;
    view.SetTimeRange(middle, middle + 16 * kBeat);
    SignalQueue::DeliverPending();
    Pane().Rebuild();
  }
  NotesRegion& Pane() { return dynamic_cast<NotesRegion&>(*view.GetRegions().at(0)); }

  Arrangement* arrangement = nullptr;
  Sequence* edited = nullptr;
  Track* track = nullptr;
  SourceEvent* play = nullptr;
  EditorProfile profile;
  EditorView view{false};
};

Scene& SceneFor(int notes, bool drum) {
  static Scene* scenes[2][2] = {};
  Scene*& scene = scenes[notes > 10000 ? 1 : 0][drum ? 1 : 0];
  if (scene == nullptr) {
    scene = new Scene(notes, drum);
    scene->Show();
  }
  return *scene;
}

void BM_NotesPaintPass(benchmark::State& state) {
  Scene& scene = SceneFor(static_cast<int>(state.range(0)), state.range(1) != 0);
  NotesRegion& pane = scene.Pane();
  Painter painter;
  std::int64_t notes = 0;
  std::int64_t ghosts = 0;
  for (auto _ : state) {
    pane.Paint(painter, {0, 0, kWidth, kHeight});
    notes += pane.NotesPainted();
    ghosts += pane.GhostNotesPainted();
  }
  state.counters["notes_drawn"] = benchmark::Counter(static_cast<double>(notes), benchmark::Counter::kAvgIterations);
  state.counters["ghosts_drawn"] = benchmark::Counter(static_cast<double>(ghosts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NotesPaintPass)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"notes", "drum"})
    ->Unit(benchmark::kMillisecond);

void BM_NotesHoverMovingLeft(benchmark::State& state) {
  Scene& scene = SceneFor(static_cast<int>(state.range(0)), false);
  NotesRegion& pane = scene.Pane();
  const int top = pane.VerticalScroll();
  // A row with notes in view; the pointer walks leftward across the view.
  const int y = (pane.Rows().noteToRow[60] * pane.Metrics().Pitch()) - top + pane.Metrics().Pitch() / 2;
  const int right = scene.view.FirstColumn() + scene.view.TimeAreaWidth() - 1;
  int x = right;
  for (auto _ : state) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    pane.UpdateHover(token, {x, y});
    x = x <= scene.view.FirstColumn() ? right : x - 3;
  }
}
BENCHMARK(BM_NotesHoverMovingLeft)->Arg(100000)->ArgName("events")->Unit(benchmark::kMicrosecond);

}  // namespace
