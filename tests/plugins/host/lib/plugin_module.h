#pragma once

// A plug-in DLL loaded into the process, and its entry point.

#include "plugins/vst2/vst2.h"

#include <memory>
#include <string>

class PluginModule {
 public:
  // Loads the DLL; null with a reason in error when it cannot be loaded or
  // exports neither VSTPluginMain nor main.
  static std::unique_ptr<PluginModule> Open(const std::string& path, std::string& error);
  virtual ~PluginModule() = default;
  virtual VstPluginMainProc Entry() const = 0;
};
