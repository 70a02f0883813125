// The AdjustTiming1 setup section as read from a setup file, and the
// timing adjustment computed with whatever it holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "actions/timing/adjust_timing_action.h"
#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvik-adjust-timing-fuzz.ini";
  if (std::FILE* f = std::fopen(path.string().c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  AdjustTimingSettings settings;
  {
    IniFile file(path.wstring());
    settings.Load(file);
  }
  settings.grid = GridChoiceCode(settings.gridChoice, 0x14);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* sequence = new Sequence(token);
  {
    EventEditScope scope(token, *sequence);
    scope.Begin();
    for (std::int64_t i = 0; i < 8; ++i) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = i * 3001;
      note->length = 1 + i * 977;
      note->positionAdjust = i * 13 - 40;
      note->flags = event_flags::kSelected;
      scope.Insert(note, nullptr);
    }
    scope.Commit();
  }
  {
    AdjustTimingAction action(token, TimingNesting{}, *sequence, settings);
    action.DoRedo(token, *sequence);
    action.DoUndo(token, *sequence);
  }
  sequence->Delete(token);
  return 0;
}
