// The instance loader's "Loading ..." window in the program.

#include "program/application/program_loader_services.h"
#include "devices/hosting/dialogs/plugin_load_dialog.h"

std::unique_ptr<LoadProgressWindow> ProgramLoaderServices::CreateLoadDialog(InstanceLoader& loader) {
  return std::make_unique<PluginLoadDialog>(loader);
}
