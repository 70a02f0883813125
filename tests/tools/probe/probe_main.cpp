// probe <family> ...: runs one subcommand family of the probe program.

#include <cstdio>
#include <cwchar>

#include "core/catalogue/text_catalogue.h"
#include "tests/tools/probe/probe_command.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

struct Family {
  const wchar_t* name;
  int (*run)(const ProbeArguments&);
};

// The first argument is compared with these names exactly, case included. The usage text in Run is
// written by hand, so a new row needs its words there too.
constexpr Family kFamilies[] = {
    {L"sound", &RunSoundProbe},
    {L"project", &RunProjectProbe},
    {L"midi", &RunMidiProbe},
    {L"patches", &RunPatchesProbe},
    {L"resample", &RunResampleProbe},
    {L"render", &RunRenderProbe},
    {L"profiles", &RunProfilesProbe},
    {L"waveform", &RunWaveformProbe},
};

int Run(int argc, const std::vector<std::wstring>& args) {
#ifdef _WIN32
  // In text mode Windows would write each "\n" as "\r\n", and the listings would differ from those
  // of other platforms.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // The default texts name the objects that readers make (folders, parameters).
  TextCatalogue catalogue;
  // This comes before the dispatch so that the texts are in place when a family runs. The
  // catalogue is a local of Run, so it outlives that run.
  catalogue.LoadDefaults();
  SetTextCatalogue(&catalogue);
  if (argc >= 2) {
    for (const Family& family : kFamilies) {
      // The check of argc makes begin() + 2 valid; "probe patches F" hands the family just F, and
      // "probe patches" an empty list.
      if (args[1] == family.name) return family.run(ProbeArguments(args.begin() + 2, args.end()));
    }
  }
  std::fputs("usage: probe sound info|dump|convert|process ... | probe project dump|resave|demo ... | probe midi demo|take|import|export ... | probe patches FILE | probe render PROJECT OUT [--from S] [--to S] | probe resample IN OUT RATE [QUALITY] | probe profiles IN OUT\n", stderr);
  return 2;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv, argv + argc);
  return Run(argc, args);
}
#else
#include "core/text/utf8.h"
int main(int argc, char** argv) {
  std::vector<std::wstring> args;
  for (int i = 0; i < argc; ++i) args.push_back(FromUtf8(argv[i]));
  return Run(argc, args);
}
#endif
