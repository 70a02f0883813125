/*
 * Asks for the interface connections in a modal dialog and, after OK, hands the files and the
 * user's choice to the application.
 */
#include "program/application/program_hardware_import.h"

#include <windows.h>

#include "program/application/application.h"
#include "dialogs/app/import_hardware_definition_dialog.h"
#include "model/project/project.h"

void ImportHardwareDefinitionsAsked(Application& app, WindowBase& owner, const std::vector<std::wstring>& paths,
                                    const ObjectRef& project) {
  ImportHardwareDefinitionDialog dialog(app.Interfaces(), app.GetAudioManager());
  if (RunModalDialog(dialog, &owner) != IDOK) return;
  // Resolved only after the dialog has closed; a reference that is empty by then means no import.
  auto* target = static_cast<Project*>(static_cast<DatabaseObject*>(project.Get()));
  if (target != nullptr) app.ImportHardwareDefinitions(paths, *target, dialog.Choice());
}
