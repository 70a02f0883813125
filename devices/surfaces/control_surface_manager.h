#pragma once
// Up to eight control-surface settings, one surface built for every setting
// that names a MIDI interface, a 25 ms timer that drives their updates on
// the GUI thread, and the hooks through which the engine's MIDI input
// thread hands them what arrives and lets them write to the output ports.
//
// A setting with channel offset 0 builds a main unit with a bank of its
// own; a setting with another offset builds an extension unit that shares
// the bank of the last main unit before it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/signals/signal.h"
#include "core/threads/timer.h"
#include "devices/surfaces/surface_settings.h"

class ControlSurface;
class IniFile;
class SurfaceBankState;
class SurfaceMidiOutput;

// Builds one surface for a setting, with the bank it shares.
using ControlSurfaceFactory =
    std::function<std::unique_ptr<ControlSurface>(const SurfaceSettings&, std::shared_ptr<SurfaceBankState>)>;

class ControlSurfaceManager : public Timer {
 public:
  static constexpr int kSettingCount = 8;
  static constexpr std::uint32_t kUpdatePeriodMs = 25;

  explicit ControlSurfaceManager(ControlSurfaceFactory factory);
  ~ControlSurfaceManager() override;

  // Sections "ControlSurface1" .. "ControlSurface8". A section with a key
  // missing, or an offset that is no number, leaves its setting as it was.
  bool LoadSettings(IniFile& setup);
  bool SaveSettings(IniFile& setup) const;
  // A change posts a rebuild; the same values again do nothing.
  void SetSurfaceSettings(int index, const std::wstring& input, const std::wstring& output, std::int32_t offset);
  const SurfaceSettings& Settings(int index) const { return settings_[std::size_t(index)]; }

  // GUI thread: replaces every surface from the settings.
  void Rebuild();
  // GUI thread: each surface's 25 ms step.
  void UpdateSurfaces();
  // GUI thread: takes the project lock exclusively for the surfaces.
  void AssignChannelNumbers();
  // Surfaces post this when their channels changed.
  void PostChannelNumbering() { numbering_.Post(); }
  // Any thread, after the engine bound the surfaces' ports anew: the
  // surfaces are built again and greet their devices as at the start.
  void PostReconnect() { rebuild_.Post(); }

  // MIDI input thread: whether a surface listening on the interface took
  // the message (the engine then leaves it alone).
  bool ReceiveMidi(const std::wstring& inputInterface, const std::uint8_t* data, std::uint32_t length);
  // MIDI input thread: lets the surfaces that write to the port send what
  // they have pending. Answers whether any surface exists.
  bool FlushOutput(SurfaceMidiOutput& port);
  // Before the engine closes an output port.
  void OnOutputClosing(SurfaceMidiOutput& port);

  bool IsActive() const noexcept { return active_.load(std::memory_order_acquire); }
  std::size_t SurfaceCount() const;
  ControlSurface* SurfaceAt(std::size_t index) const;

 private:
  void DestroySurfaces();

  ControlSurfaceFactory factory_;
  std::array<SurfaceSettings, kSettingCount> settings_;
  mutable std::mutex surfacesLock_;
  std::vector<std::unique_ptr<ControlSurface>> surfaces_;
  std::atomic<bool> active_{false};
  SignalCallback rebuild_;
  SignalCallback tick_;
  SignalCallback numbering_;
};

// The process-wide manager the engine and the surfaces reach; null when
// none exists. The manager clears it when it goes.
ControlSurfaceManager* TheControlSurfaceManager() noexcept;
void SetTheControlSurfaceManager(ControlSurfaceManager* manager) noexcept;
