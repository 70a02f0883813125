// Track template files applied to a small project: the input is read as a
// template file and inserted as a new track, as an effect chain above a
// track or as a track's replaced chain (chosen by the input's size); the
// step it makes is undone and redone.

#include <cstddef>
#include <cstdint>

#include "actions/tracks/track_template_file.h"
#include "core/project_lock.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "model/tracks/track.h"

namespace {

Track* AddTrack(LockToken& token, Arrangement& arrangement, const wchar_t* name, int level) {
  auto* track = new Track(token);
  track->SetName(token, name);
  track->SetLevel(token, level);
  arrangement.AddTrack(token, track, nullptr);
  return track;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".tvk");
  const std::wstring& path = input.Write(data, size);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project;
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  AddTrack(token, *arrangement, L"Effect", 0);
  Track* source = AddTrack(token, *arrangement, L"Source", 1);
  arrangement->RebuildTrackStructure(token);
  const std::size_t use = size % 3;
  if (InsertTemplateFile(token, *arrangement, source, path, use == 0 ? TemplateMode::TrackAndEvents : TemplateMode::EffectChain, use == 2)) {
    arrangement->History().Undo();
    arrangement->History().Redo();
  }
  project->Delete(token);
  return 0;
}
