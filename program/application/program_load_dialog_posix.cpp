// The host tree has no dialog templates: the loader runs without a window.

#include "program/application/program_loader_services.h"

std::unique_ptr<LoadProgressWindow> ProgramLoaderServices::CreateLoadDialog(InstanceLoader& /*loader*/) {
  return nullptr;
}
