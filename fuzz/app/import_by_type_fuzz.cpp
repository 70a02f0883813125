// Import by file type on any bytes: the first byte picks the file's name
// ending (which steers the sound reader and the patch-script test), the
// rest is the file. Whatever was read is fitted into a small project and
// placed as an import list places it; a status, never a crash.

#include <cstddef>
#include <cstdint>

#include "app/filework/import_file_by_type.h"
#include "app/filework/imported_tree_placement.h"
#include "app/filework/merge_device_setup.h"
#include "core/project_lock.h"
#include "engine/settings/interface_settings.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static tarvik_fuzz::FuzzInputFile inputs[] = {
      tarvik_fuzz::FuzzInputFile(".tvk"), tarvik_fuzz::FuzzInputFile(".mid"), tarvik_fuzz::FuzzInputFile(".wav"),
      tarvik_fuzz::FuzzInputFile(".aif"), tarvik_fuzz::FuzzInputFile(".txt"), tarvik_fuzz::FuzzInputFile(".fxb"),
      tarvik_fuzz::FuzzInputFile(".syx")};
  static SampleBlockCache cache;
  InstallStandardSoundFormats();
  tarvik_fuzz::FuzzInputFile& input = inputs[data[0] % (sizeof inputs / sizeof inputs[0])];
  const std::wstring& path = input.Write(data + 1, size - 1);

  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project;
  auto* target = new Folder;
  target->AttachChild(token, *project, nullptr);
  DatabaseObject* root = nullptr;
  const FileStatus status = ImportFileByType(token, path, ImportRequest{project, nullptr, true}, &root);
  if (root != nullptr) {
    if (Succeeded(status)) {
      MergeDeviceSetup(token, *project, *root, InterfaceSettings{}, DeviceSetupChoice{0, 0, 1, 1});
      RemoveUnusedDeviceMaps(token, *root);
      PlaceImportedTree(token, *root, status, *target, &cache);
    } else {
      root->Delete(token);
    }
  }
  project->Delete(token);
  return 0;
}
