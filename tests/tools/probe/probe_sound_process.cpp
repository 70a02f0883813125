// probe sound process OP IN OUT [FIRST COUNT]
//
// Loads IN, performs one sample processing action over [FIRST, FIRST +
// COUNT) (the whole sound by default) through the sound's history and saves
// the result to OUT in the format of its extension. OP is one of silence,
// normalize, fadein, fadeout, reverse, invert, rotate. Prints the status.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "actions/samples/sample_process_action.h"
#include "core/text/utf8.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_loaded_sound.h"

namespace {

using Maker = std::unique_ptr<SampleProcessAction> (*)(LockToken&, Sound&, std::int64_t, std::int64_t);

struct Operation {
  const wchar_t* name;
  Maker make;
};

constexpr Operation kOperations[] = {
    {L"silence", &SampleProcessAction::MakeSilence},     {L"normalize", &SampleProcessAction::MakeNormalize},
    {L"fadein", &SampleProcessAction::MakeFadeIn},       {L"fadeout", &SampleProcessAction::MakeFadeOut},
    {L"reverse", &SampleProcessAction::MakeReverse},     {L"invert", &SampleProcessAction::MakeInvertPhase},
    {L"rotate", &SampleProcessAction::MakeRotateChannels},
};

}  // namespace

int RunSoundProcess(const ProbeArguments& args) {
  if (args.size() != 3 && args.size() != 5) return 2;
  Maker make = nullptr;
  for (const Operation& op : kOperations)
    if (args[0] == op.name) make = op.make;
  if (make == nullptr) return 2;
  LoadedSound loaded(args[1]);
  if (!loaded.Usable()) {
    std::printf("status %d\n", loaded.status);
    return 1;
  }
  Sound& s = *loaded.sound;
  std::int64_t first = 0;
  std::int64_t count = s.GetLength();
  if (args.size() == 5) {
    first = std::wcstoll(args[3].c_str(), nullptr, 10);
    count = std::wcstoll(args[4].c_str(), nullptr, 10);
  }
  s.PerformAction(loaded.token, make(loaded.token, s, first, count));
  const FileStatus status = s.SaveFile(loaded.token, args[2], SoundWriteOptions{});
  std::printf("status %d %s\n", status, ToUtf8(FileStatusText(status)).c_str());
  return Succeeded(status) ? 0 : 1;
}
