#include "tests/plugins/host/lib/plugin_module.h"

// Plug-in DLLs are Windows binaries; this tree drives effects through their
// entry functions directly.
std::unique_ptr<PluginModule> PluginModule::Open(const std::string& path, std::string& error) {
  error = "plug-in DLLs load only in the windows build";
  return nullptr;
}
