// Patch-name script import on arbitrary text: a readable file either
// imports a device definition with a non-empty tree of program folders and
// presets plus the device's folder of 17 maps, or is refused as corrupt
// having built nothing; everything built deletes cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/catalogue/text_catalogue.h"
#include "core/project_lock.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/objects/folder.h"
#include "storage/patchscripts/patch_script_import.h"

namespace {

bool IsProgramPresetOrFolder(const DatabaseObject& object) {
  return object.GetType() == ObjectType::Folder || object.GetType() == ObjectType::Preset;
}

void CheckProgramTree(const DatabaseObject& object) {
  for (const DatabaseObject* c = object.GetFirstChild(); c != nullptr; c = c->NextSibling()) {
    if (!IsProgramPresetOrFolder(*c)) std::abort();
    CheckProgramTree(*c);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TextCatalogue catalogue;
  static const bool installed = (catalogue.LoadDefaults(), SetTextCatalogue(&catalogue), true);
  (void)installed;
  static tarvik_fuzz::FuzzInputFile input(".txt");

  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* parent = new Folder();
  PatchScriptImport import(input.Write(data, size));
  const FileStatus status = import.Import(token, *parent);
  const std::size_t built = parent->GetChildCount();
  if (status != kFileOk && status != kFileCorrupt) std::abort();
  if (built != (status == kFileOk ? 2u : 0u)) std::abort();
  if (built == 2) {
    const DatabaseObject& definition = *parent->GetFirstChild();
    if (definition.GetType() != ObjectType::DeviceDefinition || definition.GetFirstChild() == nullptr) std::abort();
    const DatabaseObject& programs = *definition.GetFirstChild();
    if (programs.GetFirstChild() == nullptr) std::abort();
    CheckProgramTree(programs);
    if (parent->GetFirstChild()->NextSibling()->GetChildCount() != 17) std::abort();
  }
  parent->Delete(token);
  return 0;
}
