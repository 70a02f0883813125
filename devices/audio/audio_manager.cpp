/*
 * Owns the lists of audio interfaces and answers step-by-step enumerations of an entry's channels,
 * rates and clock sources by name. Each enumeration takes the lock, resolves the name through a
 * one-entry cache and reads the item at the caller's index. Whatever replaces a list or rewrites
 * an entry must invalidate that cache under the same lock. The application-wide manager pointer
 * and the MIDI port count are separate atomics outside the lock.
 */
#include "devices/audio/audio_manager.h"

#include <atomic>

#include "devices/audio/asio/asio_driver_list.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_interface_list.h"
#include "devices/audio/mme_device_list.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/meters/level_meter.h"

namespace {

// The release store pairs with the acquire load: a thread that sees the pointer also sees
// everything written to the manager before it was set.
std::atomic<AudioManager*> theManager{nullptr};
// A bare number that publishes no other data, so relaxed access is enough.
std::atomic<std::int32_t> openMidiPorts{0};

}  // namespace

AudioManager* TheAudioManager() noexcept { return theManager.load(std::memory_order_acquire); }
void SetTheAudioManager(AudioManager* manager) noexcept { theManager.store(manager, std::memory_order_release); }
std::int32_t OpenMidiPortCount() noexcept { return openMidiPorts.load(std::memory_order_relaxed); }
void SetOpenMidiPortCount(std::int32_t count) noexcept { openMidiPorts.store(count, std::memory_order_relaxed); }

const std::vector<std::int32_t>& AudioManager::StandardRates() {
  static const std::vector<std::int32_t> rates{32000, 44100, 48000, 88200, 96000, 176400, 192000};
  return rates;
}

AudioManager::AudioManager() { DeviceInfoChanged.SetPriority(0); }

AudioManager::~AudioManager() {
  AudioManager* self = this;
  // Clears the global pointer only while it still names this manager; another one set in the
  // meantime stays.
  theManager.compare_exchange_strong(self, nullptr);
  // The report outlives the lists, since members are destroyed in reverse order of declaration, so
  // it must let go of its pointers first.
  report.SetLists(nullptr, nullptr);
}

void AudioManager::Init(std::uint32_t flags, void* mainWindow, std::shared_ptr<LogFile> debugLog,
                        WaveDriver& waveDriver, AsioHost* asioHost) {
  debugLog_ = std::move(debugLog);
  logCalls_ = debugLog_ != nullptr;
  // The kernel tables pick the vector kernels when the processor has them.
  (void)SampleKernels();
  systemReference_ = mainWindow;
  if ((flags & kInitAsioDrivers) != 0) {
    // A driver's details are swapped in under the enumerations' lock.
    auto asio = std::make_unique<AsioDriverList>(
        asioHost != nullptr ? *asioHost : TheAsioHost(), AsioTrace(logCalls_ ? debugLog_ : nullptr), StandardRates(),
        [this](const std::function<void()>& swap) { PublishDetails(swap); });
    // The list is complete before the lock is taken: the callback it was given locks the same
    // non-recursive mutex, so calling it with the lock held would deadlock.
    std::lock_guard<std::mutex> hold(lock_);
    // The typed pointer has to be read before the move empties the local one.
    asioDriverList_ = asio.get();
    asio_ = std::move(asio);
    cacheValid_ = false;
    report.SetLists(asio_.get(), mme_.get());
  }
  if ((flags & kInitMmeDevices) != 0) {
    auto mme = std::make_unique<MmeDeviceList>(waveDriver, StandardRates());
    std::lock_guard<std::mutex> hold(lock_);
    mme_ = std::move(mme);
    cacheValid_ = false;
    report.SetLists(asio_.get(), mme_.get());
  }
  SetRmsWindowLength(kMeterWindowFrames);
  SetOpenMidiPortCount(0);
}

void AudioManager::SetLists(std::unique_ptr<AudioInterfaceList> asio, std::unique_ptr<MmeDeviceList> mme) {
  std::lock_guard<std::mutex> hold(lock_);
  // The list passed in is known only by its interface, so there is no typed driver list to offer
  // from here on.
  asioDriverList_ = nullptr;
  asio_ = std::move(asio);
  mme_ = std::move(mme);
  // The cached index refers to an entry of the old lists.
  cacheValid_ = false;
  report.SetLists(asio_.get(), mme_.get());
}

void AudioManager::PublishDetails(const std::function<void()>& fill) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The callback runs with the lock held and must not call back into methods that take it.
    if (fill) fill();
    cacheValid_ = false;
  }
  // Posted after the inner scope has released the lock, so a listener that enumerates in response
  // can take it.
  DeviceInfoChanged.Post();
}

// Caches misses too: an unknown name is remembered with index -1 and is not searched again until
// the name changes or the cache is invalidated. The callers go on to use the cached index, so they
// must keep the lock until they have finished reading.
const AudioInterfaceList* AudioManager::LookUp(const std::wstring& name) {
  if (!cacheValid_ || name != cachedName_) {
    cachedName_ = name;
    cacheValid_ = true;
    cachedList_ = CachedList::None;
    cachedIndex_ = -1;
    cachedInputs_ = 0;
    // The index is assigned inside the conditions. A failed ASIO search leaves it negative and the
    // MME search then overwrites it, so a name found in both lists resolves to ASIO.
    if (asio_ != nullptr && (cachedIndex_ = asio_->Find(name)) >= 0) {
      cachedList_ = CachedList::Asio;
    } else if (mme_ != nullptr && (cachedIndex_ = mme_->Find(name)) >= 0) {
      cachedList_ = CachedList::Mme;
    }
    const AudioInterfaceList* list =
        cachedList_ == CachedList::Asio ? asio_.get() : cachedList_ == CachedList::Mme ? mme_.get() : nullptr;
    // Kept because the channel enumeration needs the input count at each step to tell inputs from
    // outputs.
    if (list != nullptr) cachedInputs_ = list->Inputs(cachedIndex_);
  }
  if (cachedIndex_ < 0) return nullptr;
  return cachedList_ == CachedList::Asio ? asio_.get() : static_cast<const AudioInterfaceList*>(mme_.get());
}

bool AudioManager::EnumerateChannels(const std::wstring& name, std::int32_t& index, bool& isInput,
                                     std::int32_t& channel, std::wstring& channelName) {
  std::lock_guard<std::mutex> hold(lock_);
  const AudioInterfaceList* list = LookUp(name);
  if (list == nullptr || index < 0) return false;
  const std::int32_t inputs = cachedInputs_;
  const std::int32_t outputs = list->Outputs(cachedIndex_);
  // The channels run inputs first, then outputs (an MME entry has only one
  // direction, so its channel numbers start at 0 either way).
  if (index >= inputs + outputs) return false;
  // With 2 inputs and 4 outputs, index 1 is input 1, index 3 is output 1, and index 6 ends the
  // enumeration.
  isInput = index < inputs;
  channel = isInput ? index : index - inputs;
  channelName = list->ChannelName(cachedIndex_, isInput, channel);
  ++index;
  return true;
}

// No position is kept between calls, so if details are published midway, the next call applies the
// same index to the new rates.
bool AudioManager::EnumerateSampleRates(const std::wstring& name, std::int32_t& index, std::int32_t& rate) {
  std::lock_guard<std::mutex> hold(lock_);
  const AudioInterfaceList* list = LookUp(name);
  if (list == nullptr || index < 0) return false;
  const std::vector<std::int32_t>& rates = list->Rates(cachedIndex_);
  // Negative indexes were refused above, so the cast cannot turn one into a huge value.
  if (std::size_t(index) >= rates.size()) return false;
  rate = rates[std::size_t(index)];
  ++index;
  return true;
}

bool AudioManager::EnumerateClockSources(const std::wstring& name, std::int32_t& index, std::wstring& clockSource) {
  std::lock_guard<std::mutex> hold(lock_);
  const AudioInterfaceList* list = LookUp(name);
  // The list kind is valid only after the lookup, so it is tested second. MME entries end here
  // without their clock sources being asked for.
  if (list == nullptr || cachedList_ != CachedList::Asio || index < 0) return false;
  const std::vector<std::wstring>& sources = list->ClockSources(cachedIndex_);
  if (std::size_t(index) >= sources.size()) return false;
  clockSource = sources[std::size_t(index)];
  ++index;
  return true;
}
