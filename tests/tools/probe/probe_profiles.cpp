// probe profiles IN OUT: loads the editor profiles of the setup file IN as
// the program does at start-up and writes them into OUT as the program's
// save of the setup does (the profile count and the profiles' sections
// only).

#include <cstdio>

#include "app/setup/editor_profile_list.h"
#include "core/setup/ini_file.h"
#include "tests/tools/probe/probe_command.h"

int RunProfilesProbe(const ProbeArguments& arguments) {
  if (arguments.size() != 2) {
    std::fputs("usage: probe profiles IN OUT\n", stderr);
    return 2;
  }
  EditorProfileList profiles([] { return std::make_unique<EditorProfile>(); });
  IniFile in(arguments[0]);
  if (!LoadEditorProfiles(in, profiles)) {
    std::fputs("no editor profiles\n", stderr);
    return 1;
  }
  IniFile out(arguments[1]);
  profiles.Save(out);
  if (!out.Save()) {
    std::fputs("cannot write the output\n", stderr);
    return 1;
  }
  std::printf("profiles %zu\n", profiles.Count());
  return 0;
}
