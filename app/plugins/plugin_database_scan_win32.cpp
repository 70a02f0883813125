/*
 * Connects the database importer to the scan dialog and runs it modally; the importer is declared
 * first so that it outlives the dialog using it.
 */
#include "app/plugins/plugin_database_scan.h"

#include "app/plugins/plugin_database_importer.h"
#include "devices/hosting/dialogs/plugin_scan_dialog.h"

bool RunPluginDatabaseScan(DatabaseObject& database, const std::wstring& text, const std::vector<std::wstring>& folders,
                           WindowBase* owner, const std::wstring& logPath, const std::wstring& quarantinePath,
                           bool surroundVariants) {
  PluginDatabaseImporter importer(database);
  importer.options.stereoVariants = true;
  importer.options.surroundVariants = surroundVariants;
  PluginScanDialog dialog(importer, logPath, quarantinePath, text);
  bool any = false;
  // AddFolder stands before the || so that it runs for every folder, even after one was accepted.
  for (const std::wstring& folder : folders) any = dialog.AddFolder(folder) || any;
  if (!any) return false;
  return RunModalDialog(dialog, owner) == 1;
}
