#include "devices/hosting/plugin_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include "core/platform/posix_path.h"

bool PluginLibrary::Load(const std::wstring& path) {
  Free();
  // Paths are the program's (backslashes between folders), as the file layer takes them.
  handle_ = ::dlopen(PosixPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

void* PluginLibrary::Symbol(const char* name) const noexcept {
  return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

void PluginLibrary::Free() noexcept {
  if (handle_ != nullptr) ::dlclose(handle_);
  handle_ = nullptr;
}

bool PluginFileExists(const std::wstring& path) {
  struct stat info {};
  return ::stat(PosixPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
