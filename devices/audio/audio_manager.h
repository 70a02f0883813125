#pragma once
// The process-wide object that knows the machine's audio interfaces: the
// standard rates, the ASIO driver list and the MME device list, the
// enumerations of an interface's channels, rates and clock sources, and the
// status report the back-ends and the engine update while audio runs.
//
// Enumerations run on the GUI thread; a driver's details may be filled in
// on the engine thread meanwhile. One lock guards the enumeration cache and
// the lists' entries: enumerations read under it, and details are published
// under it (PublishDetails).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/signals/signal.h"
#include "devices/audio/audio_status_report.h"

class AsioDriverList;
class AsioHost;
class AudioInterfaceList;
class LogFile;
class MmeDeviceList;
class WaveDriver;

constexpr std::int32_t kMeterWindowFrames = 2756;

enum AudioManagerInit : std::uint32_t { kInitAsioDrivers = 1, kInitMmeDevices = 2 };

class AudioManager {
 public:
  AudioManager();
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // 32000, 44100, 48000, 88200, 96000, 176400, 192000.
  static const std::vector<std::int32_t>& StandardRates();

  // Chooses the sample kernels for this processor, stores the main window,
  // builds the lists the flags name (the ASIO list through `asioHost`, the
  // system's when null; the MME list through `waveDriver`), sets the meters'
  // averaging window to 2756 frames and the open MIDI port count to 0.
  // Called once, at start-up.
  void Init(std::uint32_t flags, void* mainWindow, std::shared_ptr<LogFile> debugLog, WaveDriver& waveDriver,
            AsioHost* asioHost = nullptr);

  // Each starts with index 0 and is called until it answers false; a true
  // answer advances the index.
  bool EnumerateChannels(const std::wstring& name, std::int32_t& index, bool& isInput, std::int32_t& channel,
                         std::wstring& channelName);
  bool EnumerateSampleRates(const std::wstring& name, std::int32_t& index, std::int32_t& rate);
  bool EnumerateClockSources(const std::wstring& name, std::int32_t& index, std::wstring& clockSource);

  // Runs `fill` (which rewrites an entry's details) under the lock, empties
  // the enumeration cache and posts DeviceInfoChanged. Any thread.
  void PublishDetails(const std::function<void()>& fill);

  // The lists, or null when not built. The ASIO list is set by its
  // back-end; MME devices by Init or SetLists.
  const AudioInterfaceList* AsioDrivers() const noexcept { return asio_.get(); }
  // The ASIO driver list Init built, which the ASIO devices are made from;
  // null when Init built none (or SetLists replaced it).
  AsioDriverList* AsioDriverListOrNull() const noexcept { return asioDriverList_; }
  const MmeDeviceList* MmeDevices() const noexcept { return mme_.get(); }
  void SetLists(std::unique_ptr<AudioInterfaceList> asio, std::unique_ptr<MmeDeviceList> mme);

  void* SystemReference() const noexcept { return systemReference_; }
  bool LogsCalls() const noexcept { return logCalls_; }
  const std::shared_ptr<LogFile>& DebugLog() const noexcept { return debugLog_; }

  AudioStatusReport report;
  Signal DeviceInfoChanged;

 private:
  enum class CachedList : std::int32_t { None = 0, Asio = 1, Mme = 2 };
  // Finds the name (ASIO first); the cached entry's list or null. Lock held.
  const AudioInterfaceList* LookUp(const std::wstring& name);

  void* systemReference_ = nullptr;
  std::unique_ptr<AudioInterfaceList> asio_;
  AsioDriverList* asioDriverList_ = nullptr;  // asio_, when Init built it
  std::unique_ptr<MmeDeviceList> mme_;
  std::mutex lock_;
  std::wstring cachedName_;
  bool cacheValid_ = false;
  CachedList cachedList_ = CachedList::None;
  std::int32_t cachedIndex_ = -1;
  std::int32_t cachedInputs_ = 0;
  bool logCalls_ = false;
  std::shared_ptr<LogFile> debugLog_;
};

// The application's audio manager, or null.
AudioManager* TheAudioManager() noexcept;
void SetTheAudioManager(AudioManager* manager) noexcept;

// The count of open MIDI ports (the MIDI ports keep it).
std::int32_t OpenMidiPortCount() noexcept;
void SetOpenMidiPortCount(std::int32_t count) noexcept;
