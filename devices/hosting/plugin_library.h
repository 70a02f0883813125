#pragma once
// A plug-in's shared library: loaded by path, looked up by symbol, freed.

#include <string>

class PluginLibrary {
 public:
  PluginLibrary() noexcept = default;
  ~PluginLibrary() { Free(); }
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Frees what was loaded, then loads the file (on Windows the DLLs it needs
  // are looked for in its own folder first); false when it cannot be loaded.
  bool Load(const std::wstring& path);
  void* Symbol(const char* name) const noexcept;
  void Free() noexcept;
  // Forgets the library without freeing it: it stays loaded until the
  // process ends (for a plug-in that faulted).
  void Abandon() noexcept { handle_ = nullptr; }
  bool IsLoaded() const noexcept { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

// Whether a file exists at the path.
bool PluginFileExists(const std::wstring& path);
