/*
 * Runs the ReWire engine for the program: it opens it with the audio settings, keeps a record per
 * device, and opens and closes devices and their panel applications. The first SetAudioInfo opens
 * the engine and reads the device list; after that devices can be opened, and the destructor
 * closes devices before the engine. Engine answers pass through Check, which keeps the first
 * failure in one atomic word until GetErrorText takes it. Changes and errors noted elsewhere are
 * held in flags that OnTick turns into signals.
 */
#include "devices/rewire/rewire_host.h"

#include <algorithm>
#include <cstring>

#include "devices/rewire/rewire_text.h"

namespace {

// The host built last; Current() hands it out without owning it.
std::atomic<ReWireHost*> currentHost{nullptr};

// Packs the failure into one word so that it can be exchanged atomically: code in bits 0 to 31,
// step in 32 to 39, device plus one from 40 up. Code 5, step 7, device 0 stores 5, 7 and 1; device
// -1 is stored as 0.
constexpr std::uint64_t PackError(ReWireResult code, ReWireStep step, std::int32_t device) noexcept {
  return std::uint64_t(std::uint32_t(code)) | std::uint64_t(std::uint8_t(step)) << 32 |
         std::uint64_t(std::uint32_t(device + 1) & 0xFFFFFF) << 40;
}

constexpr std::uint64_t kNoError = PackError(kReWireOk, ReWireStep::Open, -1);

}  // namespace

std::unique_ptr<ReWireHost> ReWireHost::Create(bool enabled) {
  if (!enabled) return nullptr;
  return std::make_unique<ReWireHost>(std::make_unique<ReWireEngine>(DefaultReWireEnginePath()));
}

ReWireHost::ReWireHost(std::unique_ptr<ReWireEngine> engine, bool ownTimer)
    : engine_(std::move(engine)), error_(kNoError), ownTimer_(ownTimer) {
  currentHost.store(this, std::memory_order_release);
}

ReWireHost* ReWireHost::Current() noexcept { return currentHost.load(std::memory_order_acquire); }

ReWireHost::~ReWireHost() {
  ReWireHost* self = this;
  // Clears the pointer only if it still names this host, so a host created later stays current.
  currentHost.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
  // The engine is closed only after the devices have closed and it agrees that closing is fine.
  // The timer stops before that, because a tick would call idle through entry points that Close
  // clears.
  if (IsOpen() && CloseAll()) {
    std::uint8_t ok = 0;
    const ReWireResult answer = Calls().isCloseOk(&ok);
    if (Check(answer, ReWireStep::IsCloseOK) && ok != 0) {
      open_.store(false, std::memory_order_release);
      timer_.Stop();
      tickCallback_.CancelPending();
      Check(engine_->Close(), ReWireStep::Close);
      records_.reset();
      deviceCount_ = 0;
    }
  }
  // Covers the paths on which the engine was not closed or was not open; the timer must not reach
  // a host that is being destroyed.
  timer_.Stop();
  tickCallback_.CancelPending();
}

bool ReWireHost::CloseAll() {
  for (std::int32_t i = 0; i < deviceCount_; ++i)
    if (!CloseDevice(i)) return false;
  return true;
}

void ReWireHost::SetAudioInfo(std::int32_t sampleRate, std::int32_t blockSize) {
  if (!IsOpen()) {
    Open(sampleRate, blockSize);
    return;
  }
  if (sampleRate == sampleRate_ && blockSize == blockSize_) return;
  sampleRate_ = sampleRate;
  blockSize_ = blockSize;
  ReWireAudioInfo info;
  info.sampleRate = sampleRate;
  info.blockSize = blockSize;
  Check(Calls().setAudioInfo(&info), ReWireStep::SetAudioInfo);
}

bool ReWireHost::Open(std::int32_t sampleRate, std::int32_t blockSize) {
  if (IsOpen()) return true;
  sampleRate_ = sampleRate;
  blockSize_ = blockSize;
  ReWireOpenInfo info;
  info.audioInfo.sampleRate = sampleRate;
  info.audioInfo.blockSize = blockSize;
  const ReWireResult answer = engine_->Open(info);
  // A missing or unloadable engine is an ordinary state, so it is not recorded as an error and the
  // user sees no message.
  if (answer == kReWireUnableToLoadDll || answer == kReWireDllNotFound) return false;  // not installed
  if (!Check(answer, ReWireStep::Open)) return false;
  ReadDevices();
  // Set after the records are filled, with release order, so a thread that sees the host open
  // through an acquiring load also sees the device list.
  open_.store(true, std::memory_order_release);
  if (ownTimer_) {
    timer_.Connect(tickCallback_);
    timer_.Start(kTickPeriodMs);
  }
  return true;
}

void ReWireHost::ReadDevices() {
  std::int32_t count = 0;
  // Without devices the host still opens, and Record answers null for any index.
  if (!Check(Calls().getDeviceCount(&count), ReWireStep::GetDeviceCount) || count <= 0) return;
  records_ = std::make_unique<ReWireDeviceRecord[]>(std::size_t(count));
  deviceCount_ = count;
  for (std::int32_t i = 0; i < count; ++i) {
    ReWireDeviceInfo& info = records_[std::size_t(i)].info;
    info = ReWireDeviceInfo{};
    // Drops whatever a failed call may have written. The record keeps its place, so indices still
    // match the engine's.
    if (!Check(Calls().getDeviceInfo(i, &info), ReWireStep::GetDeviceInfo, i)) info = ReWireDeviceInfo{};
  }
}

ReWireDeviceRecord* ReWireHost::Record(std::int32_t index) noexcept {
  return index >= 0 && index < deviceCount_ && records_ != nullptr ? &records_[std::size_t(index)] : nullptr;
}

const ReWireDeviceRecord* ReWireHost::Record(std::int32_t index) const noexcept {
  return index >= 0 && index < deviceCount_ && records_ != nullptr ? &records_[std::size_t(index)] : nullptr;
}

bool ReWireHost::GetDeviceInfo(std::int32_t index, std::wstring& name, std::int32_t& channels) const {
  const ReWireDeviceRecord* record = Record(index);
  if (record == nullptr) return false;
  name = ReWireFieldText(record->info.name, sizeof record->info.name);
  channels = record->ChannelCount();
  return true;
}

bool ReWireHost::GetChannelName(std::int32_t device, std::int32_t channel, std::wstring& name,
                                bool& startsPair) const {
  const ReWireDeviceRecord* record = Record(device);
  if (record == nullptr || channel < 0 || channel >= record->ChannelCount()) return false;
  name = ReWireFieldText(record->info.channelNames[channel], sizeof record->info.channelNames[channel]);
  // There is one bit for two channels: channels 4 and 5 both read bit 2.
  startsPair = TestBit(record->info.stereoPairBits, std::uint32_t(channel / 2));
  return true;
}

bool ReWireHost::OpenDevice(std::int32_t index) {
  ReWireDeviceRecord* record = Record(index);
  if (record == nullptr || !IsOpen()) return false;
  if (record->IsOpen()) return true;
  ReWireHandle handle = 0;
  // Zero marks a closed device in the record, so a zero handle counts as failure even when the
  // engine answers success.
  if (!Check(Calls().openDevice(index, &handle), ReWireStep::OpenDevice, index) || handle == 0) return false;
  {
    std::lock_guard<std::mutex> hold(record->driveLock);
    record->driveInput.size = sizeof(ReWireDriveInput);
    record->driveInput.events.size = sizeof(ReWireEventBuffer);
    record->driveInput.events.events = record->inputEvents.data();
    record->driveInput.events.capacity = kReWireInputEventCapacity;
    record->driveInput.events.count = 0;
    const std::uint32_t wanted = record->info.maxOutputEvents;
    // A device that names no size gets the default; a larger wish is cut to kMaxOutputEvents,
    // which bounds the allocation.
    record->outputCapacity = wanted == 0 ? kReWireDefaultOutputEvents : std::min(wanted, kMaxOutputEvents);
    record->outputEvents = std::make_unique<ReWireEvent[]>(record->outputCapacity);
    record->driveOutput.size = sizeof(ReWireDriveOutput);
    record->driveOutput.events = ReWireEventBuffer();
    // Forgets the transport of an earlier session, so the first drive while playing is sent as a
    // start.
    record->wasPlaying = false;
    record->lastPosition = 0;
    // Stored last: a thread that reads a non-zero handle with acquire order also sees the buffers
    // prepared above.
    record->handle.store(handle, std::memory_order_release);
  }
  // Needs the handle stored above, since it does nothing for a closed device. A failure here is
  // recorded but leaves the device open.
  LaunchPanelApp(index);
  devicesChanged_.store(true, std::memory_order_release);
  return true;
}

bool ReWireHost::CloseDevice(std::int32_t index) {
  ReWireDeviceRecord* record = Record(index);
  if (record == nullptr || !record->IsOpen()) return true;
  // Held until the return, so no drive that takes this lock can run while the handle and output
  // buffer go away.
  std::lock_guard<std::mutex> hold(record->driveLock);
  QuitPanelApp(index);
  const ReWireHandle handle = record->handle.load(std::memory_order_acquire);
  std::uint8_t ok = 0;
  // On a failed call or a refusal the handle and buffers stay, and the device still counts as
  // open.
  if (!Check(Calls().isCloseDeviceOk(handle, &ok), ReWireStep::IsCloseDeviceOK, index) || ok == 0) return false;
  // A failure here is recorded, but the record is cleared all the same and the device counts as
  // closed.
  Check(Calls().closeDevice(handle), ReWireStep::CloseDevice, index);
  record->handle.store(0, std::memory_order_release);
  record->outputEvents.reset();
  record->outputCapacity = 0;
  record->ClearEventTargets();
  return true;
}

bool ReWireHost::LaunchPanelApp(std::int32_t index) {
  const ReWireDeviceRecord* record = Record(index);
  if (record == nullptr || !record->IsOpen()) return false;
  return Check(Calls().launchPanelApp(record->handle.load()), ReWireStep::LaunchPanelApp, index);
}

bool ReWireHost::QuitPanelApp(std::int32_t index) {
  const ReWireDeviceRecord* record = Record(index);
  if (record == nullptr || !record->IsOpen()) return false;
  return Check(Calls().quitPanelApp(record->handle.load()), ReWireStep::QuitPanelApp, index);
}

bool ReWireHost::IsPanelAppLaunched(std::int32_t index) {
  const ReWireDeviceRecord* record = Record(index);
  if (record == nullptr || !record->IsOpen()) return false;
  std::uint8_t launched = 0;
  // A failed query reads as not launched, and the failure is recorded.
  if (!Check(Calls().isPanelAppLaunched(record->handle.load(), &launched), ReWireStep::IsPanelAppLaunched, index))
    return false;
  return launched != 0;
}

bool ReWireHost::IsCloseOK() {
  if (!IsOpen()) return true;
  std::uint8_t ok = 0;
  return Check(Calls().isCloseOk(&ok), ReWireStep::IsCloseOK) && ok != 0;
}

void ReWireHost::OnTick() {
  if (IsOpen()) {
    Check(Calls().idle(), ReWireStep::Idle);
    for (std::int32_t i = 0; i < deviceCount_; ++i) {
      ReWireDeviceRecord& record = records_[std::size_t(i)];
      if (!record.IsOpen()) continue;
      const bool launched = IsPanelAppLaunched(i);
      // Signals only when the state differs from the last tick, not on each poll.
      if (launched != record.panelLaunched.load()) {
        record.panelLaunched.store(launched);
        PanelStateChanged.Emit();
      }
    }
  }
  // Taking the flag with an exchange folds several changes since the last tick into one signal. A
  // change noted after the exchange waits for the next tick.
  if (devicesChanged_.exchange(false, std::memory_order_acq_rel)) DevicesChanged.Emit();
  if (errorToAnnounce_.exchange(false, std::memory_order_acq_rel)) ErrorOccurred.Emit();
}

void ReWireHost::RecordError(ReWireResult code, ReWireStep step, std::int32_t device, bool announce) noexcept {
  std::uint64_t expected = kNoError;
  // The exchange succeeds only while nothing is pending, so the first failure is kept and later
  // ones, often its consequences, are dropped without a signal.
  if (!error_.compare_exchange_strong(expected, PackError(code, step, device), std::memory_order_acq_rel)) return;
  // With announce the signal is sent at once on the calling thread; otherwise it waits for OnTick,
  // which suits callers that must not run listeners.
  if (announce)
    ErrorOccurred.Emit();
  else
    errorToAnnounce_.store(true, std::memory_order_release);
}

bool ReWireHost::Check(ReWireResult code, ReWireStep step, std::int32_t device) {
  if (code == kReWireOk) return true;
  RecordError(code, step, device);
  return false;
}

ReWireError ReWireHost::PendingError() const noexcept {
  const std::uint64_t packed = error_.load(std::memory_order_acquire);
  ReWireError error;
  error.code = static_cast<ReWireResult>(std::uint32_t(packed));
  error.step = static_cast<ReWireStep>(std::uint8_t(packed >> 32));
  // Undoes the plus one of PackError, so a stored 0 comes back as -1, no device.
  error.device = std::int32_t(std::uint32_t(packed >> 40) & 0xFFFFFF) - 1;
  return error;
}

bool ReWireHost::GetErrorText(std::wstring& text) {
  const std::uint64_t packed = error_.load(std::memory_order_acquire);
  const ReWireError error = PendingError();
  if (!error.Pending()) return false;
  std::wstring deviceName;
  std::int32_t channels = 0;
  if (error.device >= 0) GetDeviceInfo(error.device, deviceName, channels);
  text = ReWireErrorMessage(error, deviceName);
  // Reading the text clears the error and makes room for the next one. The message about another
  // mixer stays pending, so it is returned again and later failures are not recorded.
  if (error.code != kReWireAnotherMixer) {
    std::uint64_t expected = packed;
    // Clears only the value read at the start, so a different error recorded meanwhile is not
    // lost.
    error_.compare_exchange_strong(expected, kNoError, std::memory_order_acq_rel);
  }
  return true;
}
