#pragma once
// The program as VST 2 plug-ins see it: vendor and product strings, the
// plug-in bridge setting, the list of loaded modules, the shell id answered
// while an entry point runs, and the host callback every plug-in receives.
//
// One host exists per process (Current()). GUI work that a plug-in's idle
// request sets off (other editors' idle, the program's own refresh) runs
// only on the GUI thread the application names; a request from any other
// thread is answered at once without it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugins/vst2/vst2.h"

class Signal;
class VstModule;

class VstHost {
 public:
  VstHost(std::string vendor, std::string product);
  ~VstHost();
  VstHost(const VstHost&) = delete;
  VstHost& operator=(const VstHost&) = delete;

  // The process's host, or null.
  static VstHost* Current() noexcept;

  const std::string& Vendor() const noexcept { return vendor_; }
  const std::string& Product() const noexcept { return product_; }

  void SetBridge(std::wstring path, bool enabled);
  const std::wstring& BridgePath() const noexcept { return bridgePath_; }
  bool BridgeEnabled() const noexcept { return bridgeEnabled_; }

  // The application's GUI thread and its tick signal (emitted by
  // IdleModules). Without a GUI thread named, IdleModules does nothing.
  void SetGuiThread(std::thread::id thread, Signal* tickSignal) noexcept;

  void AddModule(VstModule* module);
  void RemoveModule(VstModule* module);
  bool HasModule(const VstModule* module);

  // The editor knob mode sent to every editor that opens: 0 leaves the
  // plug-in's own, 1..3 are VST edit knob modes 0..2.
  void SetEditKnobMode(std::int32_t mode) noexcept { editKnobMode_.store(mode, std::memory_order_release); }
  std::int32_t EditKnobMode() const noexcept { return editKnobMode_.load(std::memory_order_acquire); }

  std::int32_t CurrentShellId() const noexcept { return currentShellId_.load(std::memory_order_acquire); }
  void SetCurrentShellId(std::int32_t id) noexcept { currentShellId_.store(id, std::memory_order_release); }

  // Idles every listed module except the caller, then lets the program's own
  // refresh run. Returns at once when another call runs or when called off
  // the GUI thread. Always 0.
  VstIntPtr IdleModules(VstModule* caller);

 private:
  std::string vendor_;
  std::string product_;
  std::wstring bridgePath_;
  bool bridgeEnabled_ = false;
  std::recursive_mutex lock_;
  std::vector<VstModule*> modules_;
  std::atomic<std::int32_t> currentShellId_{0};
  std::atomic<std::int32_t> editKnobMode_{0};
  std::atomic<bool> idleRunning_{false};
  std::atomic<std::thread::id> guiThread_{};
  std::atomic<Signal*> tickSignal_{nullptr};
};

// The host callback handed to every plug-in.
VstIntPtr VSTCALLBACK VstHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                      float opt);

// Resizes the editor's parent window so that its client area is
// width × height, keeping its position; false when its placement cannot be
// read. (Platform unit.)
bool ResizeEditorParent(void* window, std::int32_t width, std::int32_t height);
