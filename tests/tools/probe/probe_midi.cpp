// probe midi demo OUT: writes a fixed arrangement as a format 1 Standard
// MIDI File; probe midi take OUT: a sample-based note sequence as format 0.
// The test compares what an independent MIDI reader finds in them.

#include <cstdio>

#include "storage/midifiles/midi_file_export.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_demo_project.h"

namespace {

int Export(const std::wstring& path, bool take) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  MidiFile file(path);
  FileStatus status = file.Create(0);
  if (Succeeded(status) && take) {
    Sequence* notes = MakeNoteSequence(token, *project, 24000, 3);
    notes->SetTickBased(token, false);
    notes->SetSampleRate(token, 48000);
    notes->SetName(token, L"Take");
    status = MidiFileExport(file).ExportSequence(token, *notes, nullptr, false);
  } else if (Succeeded(status)) {
    BuildDemoArrangement(token, *project, *arrangement);
    status = MidiFileExport(file).ExportArrangement(token, *arrangement);
  }
  project->Delete(token);
  std::printf("status %d\n", static_cast<int>(status));
  return Succeeded(status) ? 0 : 1;
}

}  // namespace

int RunMidiProbe(const ProbeArguments& arguments) {
  if (arguments.size() == 2 && (arguments[0] == L"demo" || arguments[0] == L"take")) {
    return Export(arguments[1], arguments[0] == L"take");
  }
  if (const int result = RunMidiImportProbe(arguments); result >= 0) return result;
  std::fputs("usage: probe midi demo|take OUT | import FILE [SCRIPT] | export IN OUT [SCRIPT]\n", stderr);
  return 2;
}
