#pragma once
// How each save file dialog of the project commands starts: its folder (the
// suggestion's own folder, else the browse folder of its kind), the file
// name, the default extension, and the browse folder that keeps the folder
// it ended in.

#include <string>

#include "app/projects/project_save_services.h"
#include "app/setup/folder_settings.h"

struct SaveFileDialogPlan {
  std::wstring title;
  std::wstring directory;
  std::wstring fileName;
  std::wstring defaultExtension;  // without the dot
  FolderPath browsePath = FolderPath::kProjectBrowse;
};

SaveFileDialogPlan PlanSaveFileDialog(const SaveFileDialogRequest& request, const FolderSettings& folders);
