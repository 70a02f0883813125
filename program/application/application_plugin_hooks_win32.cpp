// The hooks through which project commands and file operations reach the
// plug-in side of the program (the missing-file search, program presets and
// device definitions from plug-in files), the project-file status texts and
// the object copier.

#include "program/application/application.h"
#include "app/plugins/missing_file_search.h"
#include "app/plugins/plugin_device_definition.h"
#include "app/plugins/program_presets.h"
#include "program/projects/file_failure_report.h"
#include "model/copying/object_tree_copier.h"
#include "model/devices/preset.h"
#include "model/project/project.h"

void Application::InitFileWorkHooks() {
  // A found plug-in file is bound only when it proves to be the plug-in the
  // project stored, named in the scan log while it loads; a quarantined file
  // is not loaded.
  auto search = [this](LockToken& token, DatabaseObject& root) {
    SearchMissingPluginFiles(token, root, projectServices_.pluginScanFolders(),
                             LoadedPluginIdentityCheck(pluginScanLogPath_, quarantineListPath_));
  };
  projectServices_.searchMissingPluginFiles = [search](LockToken& token, Project& project) { search(token, project); };

  FileWorkHooks& hooks = fileWork_;
  hooks.searchMissingPluginFiles = search;
  hooks.appendStatusText = [](std::wstring& message, FileStatus status) { AppendFileStatusText(message, status); };
  hooks.reportFileFailure = [this](std::wstring_view prefix, const std::wstring& path, FileStatus status) {
    ReportFileFailure(messages_, prefix, path, status);
  };
  hooks.copyTree = [](LockToken& token, DatabaseObject& source, DatabaseObject& target) {
    ObjectTreeCopier(token, source, target, MergeOptions{});
  };
  hooks.createProgramPresets = [](LockToken& token, Preset& bank, int programCount) {
    CreateProgramPresets(token, bank, programCount);
  };
  hooks.createPluginDeviceDefinitions = [](LockToken& token, const std::wstring& path, bool surround,
                                           DatabaseObject& folder, const void* view) {
    PluginDefinitionOptions options;
    options.surroundVariants = surround;
    CreatePluginDeviceDefinitions(token, path, false, options, folder, view, nullptr);
  };
}
