/*
 * Loads a plug-in DLL with the Windows loader, finds its entry function and wraps both in an
 * object that unloads the DLL when destroyed. Effects made through the entry function must be
 * closed before that object goes.
 */
#include "tests/plugins/host/lib/plugin_module.h"

#include <windows.h>

namespace {

// Paths of the build machine ("/work/...") reach the DLL through Wine's Z: drive.
std::wstring WindowsPath(const std::string& path) {
  std::string p = path;
  if (!p.empty() && p[0] == '/') p = "Z:" + p;
  std::wstring wide;
  // Each byte becomes one wide character, so paths are expected in ASCII. The unsigned step stops
  // a byte such as 0xE9 from being sign-extended to 0xFFE9.
  for (char c : p) wide.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

class Win32PluginModule : public PluginModule {
 public:
  Win32PluginModule(HMODULE module, VstPluginMainProc entry) : module_(module), entry_(entry) {}
  ~Win32PluginModule() override { FreeLibrary(module_); }
  VstPluginMainProc Entry() const override { return entry_; }

 private:
  HMODULE module_;
  VstPluginMainProc entry_;
};

}  // namespace

std::unique_ptr<PluginModule> PluginModule::Open(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryW(WindowsPath(path).c_str());
  if (module == nullptr) {
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  FARPROC entry = GetProcAddress(module, "VSTPluginMain");
  if (entry == nullptr) entry = GetProcAddress(module, "main");
  if (entry == nullptr) {
    // No module object owns the handle yet, so it is released by hand.
    FreeLibrary(module);
    error = path + " exports neither VSTPluginMain nor main";
    return nullptr;
  }
  return std::make_unique<Win32PluginModule>(module, reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void*>(entry)));
}
