// Standard MIDI File export and import against plain file calls writing or
// reading the same number of bytes in the same run. Counters: bytes of the
// file, events (MIDI events in the file) and ratio = plain time / our time.
//
// The arrangement: four tracks on four MIDI channels, each playing a note
// sequence; the argument gives the number of MIDI events (two per note).
// The import reads the file that its export writes, into a new project.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "actions/midiimport/midi_file_import.h"
#include "bench/actions/filled_sequence.h"
#include "bench/storage/bench_files.h"
#include "bench/storage/plain_file_io.h"
#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "storage/midifiles/midi_file_export.h"

namespace {

constexpr int kTracks = 4;
constexpr std::int64_t kStep = 4096;  // a sixteenth note
constexpr std::size_t kExportPiece = 65536;

Sequence* NoteSequence(LockToken& token, Project& project, std::int64_t notes) {
  Sequence* sequence = FilledSequence(token, notes, [](std::int64_t i) {
    auto* note = CreateEventOf<NoteEvent>();
    note->position = i * kStep;
    note->length = kStep / 2;
    note->note = std::uint8_t(36 + i % 60);
    note->velocity = std::uint8_t(1 + i % 127);
    note->releaseVelocity = i % 3 == 0 ? 40 : 64;
    return note;
  });
  sequence->AttachChild(token, project, nullptr);
  sequence->SetEndPosition(token, notes * kStep);
  return sequence;
}

// An arrangement whose export holds `events` note-on and note-off messages.
Project* MakeProject(LockToken& token, std::int64_t events) {
  auto* project = new Project;
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetName(token, L"Big");
  const std::int64_t notes = events / 2 / kTracks;
  for (int i = 0; i < kTracks; ++i) {
    auto* map = new DeviceMap;
    map->AttachChild(token, *project, nullptr);
    map->EnableMidiOutput(token);
    map->SetMidiOutputChannel(token, std::uint8_t(i));
    auto* track = new Track(token);
    track->SetName(token, L"Track " + std::to_wstring(i));
    arrangement->AddTrack(token, track, nullptr);
    track->SetDeviceMap(token, map);
    auto* play = CreateEventOf<SourceEvent>();
    play->Set(0, notes * kStep, 0, 1.0, NoteSequence(token, *project, notes), track);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(play, nullptr);
    scope.Commit();
  }
  arrangement->RebuildTrackStructure(token);
  return project;
}

FileStatus Export(LockToken& token, Project& project, const std::wstring& path) {
  MidiFile file(path);
  const FileStatus status = file.Create(0);
  if (!Succeeded(status)) return status;
  return MidiFileExport(file).ExportArrangement(token, *static_cast<Arrangement*>(project.FindFirstArrangement()));
}

void BM_MidiFileExport(benchmark::State& state) {
  BenchFolder folder("tarvik_midi_bench");
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Project* project = MakeProject(token, state.range(0));
  const std::wstring path = WidePath(folder.Path() / "big.mid");
  const std::wstring plain = WidePath(folder.Path() / "plain.bin");
  CompareWithPlainCalls(
      state, folder.Path() / "big.mid",
      [&] {
        if (Export(token, *project, path) != kFileOk) state.SkipWithError("export failed");
      },
      [] {}, [&](std::uint64_t bytes) { return PlainWrite(plain, bytes, kExportPiece); });
  state.counters["events"] = double(state.range(0));
  project->Delete(token);
}

void BM_MidiFileImport(benchmark::State& state) {
  BenchFolder folder("tarvik_midi_bench");
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  const std::wstring path = WidePath(folder.Path() / "big.mid");
  Project* source = MakeProject(token, state.range(0));
  if (Export(token, *source, path) != kFileOk) state.SkipWithError("export failed");
  source->Delete(token);
  Project* project = nullptr;
  CompareWithPlainCalls(
      state, folder.Path() / "big.mid",
      [&] {
        project = new Project;
        MidiFile file(path);
        if (MidiFileImport(file).Import(token, *project, *project, false) != kFileOk)
          state.SkipWithError("import failed");
      },
      [&] { project->Delete(token); }, [&](std::uint64_t bytes) { return PlainRead(path, bytes); });
  state.counters["events"] = double(state.range(0));
}

}  // namespace

BENCHMARK(BM_MidiFileExport)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MidiFileImport)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
