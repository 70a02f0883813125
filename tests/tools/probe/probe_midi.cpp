// probe midi demo OUT: writes a fixed arrangement as a format 1 Standard
// MIDI File; probe midi take OUT: a sample-based note sequence as format 0.
// The test compares what an independent MIDI reader finds in them.

#include <cstdio>

#include "app/filework/midi_file_saving.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_demo_project.h"

namespace {

int Export(const std::wstring& path, bool take) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  // Written as the editors' export writes: into a new file nobody else has open.
  FileStatus status = kFileOk;
  if (take) {
    Sequence* notes = MakeNoteSequence(token, *project, 24000, 3);
    notes->SetTickBased(token, false);
    notes->SetSampleRate(token, 48000);
    notes->SetName(token, L"Take");
    status = WriteMidiFile(token, *notes, nullptr, false, path);
  } else {
    BuildDemoArrangement(token, *project, *arrangement);
    status = WriteMidiFile(token, *arrangement, nullptr, false, path);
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
