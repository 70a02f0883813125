#pragma once
// The mixer side of the ReWire interface: finds and loads the ReWire engine
// DLL, resolves its entry points and opens it; closing forgets the engine
// again. A test may hand in its own table of entry points instead of a DLL.

#include <string>

#include "devices/hosting/plugin_library.h"
#include "devices/rewire/rewire_abi.h"

class ReWireEngine {
 public:
  // The engine DLL at `path`.
  explicit ReWireEngine(std::wstring path);
  // An engine already in memory: its table stands for the DLL.
  explicit ReWireEngine(const ReWireEntryPoints& entryPoints);
  ReWireEngine(const ReWireEngine&) = delete;
  ReWireEngine& operator=(const ReWireEngine&) = delete;

  // Loads the DLL and opens the engine: kReWireDllNotFound without the file,
  // kReWireUnableToLoadDll when it does not load, kReWireDllTooOld when an
  // entry point is missing; otherwise the engine's answer. Nothing stays
  // loaded unless the answer is kReWireOk.
  ReWireResult Open(const ReWireOpenInfo& info);
  // Closes the engine; on success the DLL is let go.
  ReWireResult Close();
  bool IsLoaded() const noexcept { return loaded_; }
  // The entry points of the loaded engine (all set while it is loaded).
  const ReWireEntryPoints& Calls() const noexcept { return calls_; }

 private:
  bool Resolve();

  std::wstring path_;
  bool inMemory_ = false;
  bool loaded_ = false;
  PluginLibrary library_;
  ReWireEntryPoints calls_;
  ReWireEntryPoints given_;
};

// Where the program looks for the ReWire engine: "ReWire.dll" in the
// "ReWire" folder of the system's common program files (on other systems,
// the folder named by the same environment variable).
std::wstring DefaultReWireEnginePath();
