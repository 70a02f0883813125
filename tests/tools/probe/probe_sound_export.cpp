// probe sound export IN OUT BITS NORMALIZE [FROM TO LEFT RIGHT]
//
// Loads IN and exports it into OUT as the editors' export does: at BITS
// (negative: floating point) and, with NORMALIZE 1, normalized. With the
// four more arguments only the selection [FROM, TO) is exported, of the
// channels whose flag is 1. Prints the status and whether a copy was made.

#include <cstdio>
#include <cstdlib>

#include "app/filework/sound_export_copy.h"
#include "app/saving/save_job.h"
#include "core/progress_task.h"
#include "core/text/utf8.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_loaded_sound.h"

int RunSoundExport(const ProbeArguments& args) {
  if (args.size() != 4 && args.size() != 8) return 2;
  LoadedSound loaded(args[0]);
  if (!loaded.Usable()) {
    std::printf("status %d\n", loaded.status);
    return 1;
  }
  Sound& sound = *loaded.sound;
  const SoundExportSettings settings{std::int32_t(std::wcstol(args[2].c_str(), nullptr, 10)), args[3] == L"1"};
  const bool selectionOnly = args.size() == 8;
  if (selectionOnly) {
    sound.SetSelectionRange(loaded.token, std::wcstoll(args[4].c_str(), nullptr, 10),
                            std::wcstoll(args[5].c_str(), nullptr, 10));
    for (std::int32_t c = 0; c < sound.GetChannelCount() && c < 2; ++c)
      sound.GetChannel(c)->SetSelected(args[6 + std::size_t(c)] == L"1");
  }
  Sound* copy = ExportsSoundItself(sound, settings) ? nullptr : MakeExportCopy(loaded.token, sound, selectionOnly, settings);
  SaveJob job;
  job.AddExportItem(loaded.token, copy != nullptr ? *copy : sound, copy == nullptr && selectionOnly, args[1]);
  loaded.token.Release();
  ProgressTask task;
  const FileStatus status = job.WriteAll(task);
  loaded.token.AcquireExclusive();
  if (copy != nullptr) copy->Delete(loaded.token);
  std::printf("status %d %s copy %d\n", status, ToUtf8(FileStatusText(status)).c_str(), copy != nullptr ? 1 : 0);
  return Succeeded(status) ? 0 : 1;
}
