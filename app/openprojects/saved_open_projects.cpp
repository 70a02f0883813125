/*
 * Carries the list of open projects to the setup file and back: RecordOpenProjects takes the
 * snapshot, Save writes it as numbered keys and Load rebuilds it. Paths are compressed with
 * placeholders on the way out and expanded on the way in. Both directions count from 1 without
 * gaps, because Load stops at the first missing number.
 */
#include "app/openprojects/saved_open_projects.h"

#include "app/setup/path_placeholders.h"
#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"

namespace {
constexpr char kSection[] = "OpenProjects";
std::string FileKey(std::size_t n) { return NumberedSetupKey("File{}", static_cast<std::int64_t>(n)); }
std::string EditorKey(std::size_t n) { return NumberedSetupKey("Editor{}", static_cast<std::int64_t>(n)); }
}  // namespace

bool SavedOpenProjects::Load(IniFile& setup, const PlaceholderFolders& folders) {
  // Clearing first keeps a reused record from mixing old items with those read.
  items.clear();
  currentFile.clear();
  for (std::size_t n = 1;; ++n) {
    const std::optional<std::wstring> file = ReadSetupText(setup, kSection, FileKey(n));
    // Only a missing key ends the list; a path that reads as empty text stays an item, the form of
    // a project never saved.
    if (!file) break;
    SavedOpenProject item;
    item.projectFilePath = ExpandPathPlaceholders(folders, *file);
    // A missing editor key leaves the name empty, matching Save, which writes none for an empty
    // name.
    if (const std::optional<std::wstring> editor = ReadSetupText(setup, kSection, EditorKey(n))) item.editorName = *editor;
    items.push_back(std::move(item));
  }
  if (const std::optional<std::wstring> current = ReadSetupText(setup, kSection, "CurrentFile"))
    currentFile = ExpandPathPlaceholders(folders, *current);
  return true;
}

void SavedOpenProjects::Save(IniFile& setup, const PlaceholderFolders& folders) const {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const SavedOpenProject& item = items[i];
    // Items count from 0 and keys from 1: three items become File1 to File3.
    WriteSetupText(setup, kSection, FileKey(i + 1), CompressPathPlaceholders(folders, item.projectFilePath));
    if (!item.editorName.empty()) WriteSetupText(setup, kSection, EditorKey(i + 1), item.editorName);
  }
  WriteSetupText(setup, kSection, "CurrentFile", CompressPathPlaceholders(folders, currentFile));
}

SavedOpenProjects RecordOpenProjects(const OpenProjectList& projects, const Project* front,
                                     const std::function<std::wstring(const Project&)>& editorName) {
  SavedOpenProjects record;
  for (const Project* project : projects.Projects()) {
    SavedOpenProject item;
    item.projectFilePath = project->GetFilePath();
    // An unsaved project gets no editor name, even if its page shows an object.
    if (!item.projectFilePath.empty() && editorName) item.editorName = editorName(*project);
    record.items.push_back(std::move(item));
  }
  // An unsaved front project records the same empty path as no front project.
  if (front != nullptr) record.currentFile = front->GetFilePath();
  return record;
}
