// probe patches FILE: imports a patch-name script under a fresh folder and
// prints "status N", then every object built below that folder (the device
// definition with its programs and "Parameters" folders, and the folder of
// device maps) in the stable form of probe_print.h.

#include <cstdio>

#include "core/project_lock.h"
#include "model/objects/folder.h"
#include "storage/patchscripts/patch_script_import.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_print.h"

namespace {

int ImportScript(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* parent = new Folder();
  const FileStatus status = PatchScriptImport(path).Import(token, *parent);
  std::printf("status %d\n", static_cast<int>(status));
  for (const DatabaseObject* c = parent->GetFirstChild(); c != nullptr; c = c->NextSibling()) PrintObjectTree(*c);
  parent->Delete(token);
  return Succeeded(status) ? 0 : 1;
}

}  // namespace

int RunPatchesProbe(const ProbeArguments& arguments) {
  if (arguments.size() == 1) return ImportScript(arguments[0]);
  std::fputs("usage: probe patches FILE\n", stderr);
  return 2;
}
