// The inspector's event list made anew for a track of 10^5 parameter
// events (the bound is 10 ms), as after every insertion or removal.
#include <benchmark/benchmark.h>

#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "pages/inspector/inspector_event_list.h"

namespace {

void RebuildEventList(benchmark::State& state) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  auto* track = new Track(token);
  arrangement->AddTrack(token, track, nullptr);
  auto* parameter = new Parameter();
  parameter->AttachChild(token, *project, nullptr);
  parameter->SetMidiMessage(token, 0xB0, 7);
  {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      auto* event = CreateEventOf<ParamEvent>();
      event->Set(i * 10, static_cast<std::int32_t>(i % 128), parameter, track);
      scope.Append(event);
    }
    scope.Commit();
  }
  InspectorEventList list;
  list.SetRect({0, 0, 300, 600});
  for (auto _ : state) {
    list.Rebuild(token, track);
    benchmark::DoNotOptimize(list.RowCount());
  }
  list.Rebuild(token, nullptr);
  project->OnDelete(token, project);
  delete project;
}
BENCHMARK(RebuildEventList)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
