// One drive of a ReWire device per audio cycle, and the cycle's bookkeeping.
// Audio side: tries locks only, allocates nothing.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "devices/hosting/hosted_engine.h"
#include "devices/rewire/rewire_drive_exchange.h"
#include "devices/rewire/rewire_host.h"

// The exchange is skipped when the drive lock is taken, the device has no handle or the connection
// is closed, yet the loop at the end runs in every case, so requested channels then become silence
// instead of keeping old samples.
void ReWireHost::DriveAudio(std::int32_t index, std::int32_t frames) {
  ReWireDeviceRecord* record = Record(index);
  if (record == nullptr) return;
  // Cleared before the lock is tried, so a skipped drive cannot leave the last cycle's bits
  // standing and pass stale buffers off as rendered.
  std::memset(record->driveOutput.servedChannels, 0, sizeof record->driveOutput.servedChannels);
  const std::int32_t channels = record->ChannelCount();
  {
    std::unique_lock<std::mutex> hold(record->driveLock, std::try_to_lock);
    const ReWireHandle handle = hold.owns_lock() ? record->handle.load(std::memory_order_acquire) : 0;
    if (handle != 0 && IsOpen()) {
      HostedEngine* engine = cycleEngine_.load(std::memory_order_acquire);
      VstTimeInfo time = {};
      // These values stand when no engine was handed to BeginCycle: 120 beats per minute in 4/4.
      time.tempo = 120.0;
      time.timeSigNumerator = 4;
      time.timeSigDenominator = 4;
      if (engine != nullptr)
        engine->FillTimeInfo(time, kReWireTimeInfoFlags, record->timeOffset.load(std::memory_order_acquire));
      ReWireDriveInput& input = record->driveInput;
      FillDriveTransport(input.transport, time, frames, record->wasPlaying, record->lastPosition);
      // The engine sees our own buffers whatever it did to the records.
      std::copy(record->channelBuffers.begin(), record->channelBuffers.begin() + channels, input.channelBuffers);
      input.events.events = record->inputEvents.data();
      input.events.capacity = kReWireInputEventCapacity;
      // The count never exceeds the capacity stated beside it, even if more events were counted.
      input.events.count = std::min(record->inputEventCount, kReWireInputEventCapacity);
      ReWireDriveOutput& output = record->driveOutput;
      output.events.size = sizeof(ReWireEventBuffer);
      // Reset for each drive, because the device writes its own count here and TakeReturnedEvents
      // reads it afterwards.
      output.events.count = 0;
      output.events.capacity = record->outputCapacity;
      output.events.events = record->outputEvents.get();
      const ReWireResult answer = Calls().driveAudio(handle, &input, &output);
      // Dropped whatever the answer was, so a failed drive does not send the same events again in
      // the next cycle.
      record->inputEventCount = 0;
      if (answer == kReWireOk) {
        bool devicesChanged = false;
        ReWireReturnedEventSink sink{record->midiOut, record->requests, devicesChanged,
                                     engine != nullptr ? engine->BlockStartPosition() : 0};
        TakeReturnedEvents(record->outputEvents.get(), output.events.count, record->outputCapacity, sink);
        // The flag is only raised here, so a quiet drive does not wipe out a change that an
        // earlier one reported.
        if (devicesChanged) devicesChanged_.store(true, std::memory_order_release);
      } else {
        RecordError(answer, ReWireStep::DriveAudio, index, false);
      }
    }
  }
  // Channels asked for that the device did not render are silence.
  const std::int32_t highest = std::min(record->highestRequestedChannel.load(std::memory_order_acquire), channels);
  // A negative frame count becomes 0 before the conversion, which would otherwise give a huge
  // length; 512 frames make 2048 bytes.
  const std::size_t bytes = std::size_t(std::max(frames, 0)) * sizeof(float);
  // The bound is exclusive: with a highest value of 4, channels 0 to 3 are looked at. If all four
  // were requested and the device served 0 and 1, only 2 and 3 are zeroed.
  for (std::int32_t c = 0; c < highest; ++c) {
    if (!TestBit(record->driveInput.requestedChannels, std::uint32_t(c))) continue;
    if (TestBit(record->driveOutput.servedChannels, std::uint32_t(c))) continue;
    if (record->channelBuffers[std::size_t(c)] != nullptr) std::memset(record->channelBuffers[std::size_t(c)], 0, bytes);
  }
}

// Has to run before the cycle's first drive: it wipes the last cycle's requests and puts the
// channel mark back to 0, by which FinishCycle recognises a device nobody asked for.
void ReWireHost::BeginCycle(HostedEngine* engine) noexcept {
  if (!IsOpen()) return;
  cycleEngine_.store(engine, std::memory_order_release);
  for (std::int32_t i = 0; i < deviceCount_; ++i) {
    ReWireDeviceRecord& record = records_[std::size_t(i)];
    record.requests.bits = 0;
    std::memset(record.driveInput.requestedChannels, 0, sizeof record.driveInput.requestedChannels);
    record.highestRequestedChannel.store(0, std::memory_order_release);
  }
}

void ReWireHost::FinishCycle(std::int32_t frames) noexcept {
  if (!IsOpen()) return;
  for (std::int32_t i = 0; i < deviceCount_; ++i) {
    ReWireDeviceRecord& record = records_[std::size_t(i)];
    if (!record.IsOpen() || record.highestRequestedChannel.load(std::memory_order_acquire) != 0) continue;
    // DriveAudio lets the engine's exceptions through, and one leaving this noexcept method would
    // end the program.
    try {
      DriveAudio(i, frames);
    } catch (...) {
      // No hosted device uses it to fail; the next cycle tries again.
    }
  }
}

// On false, `requests` keeps what the caller had in it. The answer holds until the next BeginCycle
// clears the bits.
bool ReWireHost::CycleRequests(std::int32_t index, TransportRequest& requests) const noexcept {
  const ReWireDeviceRecord* record = Record(index);
  if (record == nullptr || record->requests.bits == 0) return false;
  requests = record->requests;
  return true;
}
