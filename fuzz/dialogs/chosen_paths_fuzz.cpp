// The chosen files of a file dialog, arbitrary, on their way to a preset's
// result and back into the plan of the next dialog: every path starts with
// the chosen folder and ends with its name, and a plan made from a chosen
// path with a folder starts there with its name, and only absolute
// folders are kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/setup/folder_settings.h"
#include "core/files/path_utils.h"
#include "dialogs/app/file_dialog_plan.h"
#include "gui/windows/file_dialog_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t offset = data[0] | data[1] << 8;
  const auto preset = static_cast<FilePreset>(data[2] % kFilePresetCount);
  std::vector<wchar_t> buffer;
  for (std::size_t i = 3; i + 1 < size; i += 2) buffer.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
  const ChosenFiles chosen = ParseChosenFiles(buffer.data(), buffer.size(), offset);
  const auto paths = SelectedPaths(chosen.directory, chosen.names);
  if (paths.has_value() != !chosen.names.empty()) std::abort();
  if (!paths) return 0;
  if (paths->size() != chosen.names.size()) std::abort();

  FolderSettings folders;
  folders.SetPath(FolderPath::kMediaBrowse, L"C:\\Media");
  for (std::size_t i = 0; i < paths->size(); ++i) {
    const std::wstring& path = (*paths)[i];
    if (path.compare(0, chosen.directory.size(), chosen.directory) != 0) std::abort();
    if (!path.ends_with(chosen.names[i])) std::abort();
    const FileDialogPlan plan = PlanFileDialog(preset, {L"Title", path, data[2]}, folders, L"C:\\Docs\\");
    const bool hasFolder = !GetDirectoryPart(path).empty();
    if (hasFolder && !plan.fileName.empty() && plan.folder + plan.fileName != path) std::abort();
    RememberFileDialogEnd(plan, plan.folder, static_cast<int>(i), folders);
    const std::wstring& kept = plan.remembered ? folders.Path(*plan.remembered) : std::wstring();
    if (plan.remembered && !kept.empty() && !IsAbsolutePath(kept)) std::abort();  // only absolute folders are kept
  }
  return 0;
}
