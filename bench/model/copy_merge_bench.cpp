// Copying an arrangement with its devices and sequences out of one project
// and merging the copy into another, for growing arrangements: the time per
// track and event is to stay flat (ten times the data within twelve times
// the time).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/copy_pass.h"
#include "model/copying/merge_object_tree.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

constexpr int kTracksPerDevice = 10;

template <class T>
T* Attach(LockToken& token, T* object, DatabaseObject& parent) {
  object->AttachChild(token, parent, nullptr);
  return object;
}

// One synth definition with a controller and a mapping per ten tracks.
std::vector<Parameter*> AddDevices(LockToken& token, Project& project, int tracks) {
  auto* devices = Attach(token, new Folder(), project);
  std::vector<Parameter*> parameters;
  for (int i = 0; i < tracks; i += kTracksPerDevice) {
    auto* definition = Attach(token, new DeviceDefinition(), *devices);
    auto* parameter = Attach(token, new Parameter(), *definition);
    parameter->SetMidiMessage(token, 0xB0, 7);
    auto* map = Attach(token, new DeviceMap(), *devices);
    map->SetDeviceDefinition(token, definition);
    map->SetMidiOutputPort(token, L"Out");
    map->SetInterfaceIndex(token, i / kTracksPerDevice);
    parameters.push_back(parameter);
  }
  return parameters;
}

// The devices, one sequence per track, and per track one Seq event and
// automation events.
Project* MakeSource(LockToken& token, int tracks, int eventsPerTrack) {
  auto* project = new Project();
  std::vector<Parameter*> parameters = AddDevices(token, *project, tracks);
  auto* arrangement = Attach(token, new Arrangement(token), *project);
  std::vector<Track*> rows;
  std::vector<Sequence*> sequences;
  for (int i = 0; i < tracks; ++i) {
    auto* track = new Track(token);
    track->SetDeviceMap(token, parameters[i / kTracksPerDevice]->GetParent()->NextSibling());
    arrangement->AddTrack(token, track, nullptr);
    rows.push_back(track);
    sequences.push_back(Attach(token, new Sequence(token), *project));
  }
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  Event* previous = nullptr;
  for (int n = 0; n < eventsPerTrack; ++n) {
    for (int i = 0; i < tracks; ++i) {
      Event* e;
      if (n == 0) {
        auto* s = CreateEventOf<SourceEvent>();
        s->Set(0, 1000, 0, 1.0, sequences[i], rows[i]);
        e = s;
      } else {
        auto* p = CreateEventOf<ParamEvent>();
        p->Set(static_cast<std::int64_t>(n) * 16, n, parameters[i / kTracksPerDevice], rows[i]);
        e = p;
      }
      scope.Insert(e, previous);
      previous = e;
    }
  }
  scope.Commit();
  return project;
}

// Arrangements first: a parameter deleted while events still use it makes
// every arrangement drop those events one by one.
void DeleteProject(LockToken& token, Project* project) {
  while (DatabaseObject* arrangement = project->FindFirstArrangement()) arrangement->Delete(token);
  project->Delete(token);
}

void CopyAndMergeArrangement(benchmark::State& state) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  const int tracks = static_cast<int>(state.range(0));
  const int events = static_cast<int>(state.range(1));
  Project* source = MakeSource(token, tracks, events / tracks);
  std::vector<DatabaseObject*> children;
  for (DatabaseObject* c = source->GetFirstChild(); c != nullptr; c = c->NextSibling()) children.push_back(c);
  for (auto _ : state) {
    state.PauseTiming();
    auto* target = new Project();
    AddDevices(token, *target, tracks);  // the merge finds every device already there
    auto* copy = new Project();
    state.ResumeTiming();
    CopyObjectTrees(token, children, true, *copy);
    MergeObjectTree(token, *copy, *target, MergeOptions{});
    state.PauseTiming();
    copy->Delete(token);
    DeleteProject(token, target);
    state.ResumeTiming();
  }
  state.counters["events"] = static_cast<double>(events);
  DeleteProject(token, source);
}
BENCHMARK(CopyAndMergeArrangement)
    ->Args({100, 100000})
    ->Args({1000, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
