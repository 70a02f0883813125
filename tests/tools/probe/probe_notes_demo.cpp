// probe project notes-demo OUT
//
// Saves the project that the program's note editor test opens: a project
// of one sequence "Tune" and no arrangement, so that opening it shows the
// sequence in a note editor. The sequence holds a C major chord at the
// start, a run of eighths up from D 3 at different velocities, a muted
// note and a selected one.

#include <cstdio>
#include <string>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "storage/projectfile/project_save.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_demo_project.h"

namespace {

constexpr std::int64_t kQuarter = kDemoQuarter;

struct DemoNote {
  int note;
  std::int64_t start;
  std::int64_t length;
  int velocity;
  std::uint8_t flags;
};

}  // namespace

int SaveNotesDemo(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);
  auto* sequence = new Sequence(token);
  sequence->AttachChild(token, *project, nullptr);
  sequence->SetName(token, L"Tune");
  const DemoNote notes[] = {
      {60, 0, 2 * kQuarter, 100, 0},
      {64, 0, 2 * kQuarter, 70, 0},
      {67, 0, 2 * kQuarter, 40, 0},
      {62, 2 * kQuarter, kQuarter / 2, 127, 0},
      {64, 5 * kQuarter / 2, kQuarter / 2, 96, 0},
      {65, 3 * kQuarter, kQuarter / 2, 64, 0},
      {67, 7 * kQuarter / 2, kQuarter / 2, 32, 0},
      {69, 4 * kQuarter, kQuarter, 90, event_flags::kMuted},
      {72, 5 * kQuarter, 2 * kQuarter, 110, event_flags::kSelected},
  };
  {
    EventEditScope scope(token, *sequence);
    scope.Begin();
    for (const DemoNote& n : notes) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = n.start;
      note->length = n.length;
      note->note = static_cast<std::uint8_t>(n.note);
      note->velocity = static_cast<std::uint8_t>(n.velocity);
      note->releaseVelocity = 64;
      note->flags |= n.flags;
      scope.Insert(note, nullptr);
    }
    scope.Commit();
  }
  sequence->SetEndPosition(token, 8 * kQuarter);
  const FileStatus status = SaveProjectFile(token, *project, path);
  project->Delete(token);
  std::printf("status %d\n", status);
  return Succeeded(status) ? 0 : 1;
}
