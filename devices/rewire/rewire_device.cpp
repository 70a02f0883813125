/*
 * Presents one ReWire device as a hosted device whose output buffers are filled directly by the
 * host. The buffers belong to this side, while their addresses are published in the host's device
 * record, so every reallocation must be followed by PublishBuffers. Process then only asks the
 * host for a drive, and MIDI the device produced is fetched from the same record with
 * PopOutputEvent.
 */
#include "devices/rewire/rewire_device.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "devices/hosting/hosted_engine.h"
#include "devices/hosting/output_event_queue.h"
#include "devices/rewire/rewire_device_port.h"
#include "devices/rewire/rewire_host.h"

ReWireDevice::ReWireDevice(ReWireHost& host, std::int32_t deviceIndex, std::wstring name, std::int32_t channels)
    : HostedDevice(kHostedReWireDevice), host_(host), deviceIndex_(deviceIndex), name_(std::move(name)) {
  path_ = name_;
  productName_ = name_;
  format_ = kFloat32;
  sampleRate_ = host.SampleRate();
  blockSize_ = host.BlockSize();
  inputCount_ = 0;
  outputCount_ = std::clamp(channels, 0, kReWireMaxChannels);
  {
    std::lock_guard<std::recursive_mutex> buffers(bufferLock_);
    AllocateBuffers();
    PublishBuffers();
  }
  port_ = std::make_unique<ReWireDevicePort>(*this, format_, static_cast<ChannelLayout>(std::uint32_t(outputCount_) << 24));
  EditorChanged.ConnectTo(host.PanelStateChanged);
}

ReWireDevice::~ReWireDevice() {
  try {
    // An exception leaving a destructor would end the program, so it is swallowed here.
    Unload();
  } catch (...) {
  }
}

void ReWireDevice::Unload() {
  // The record gives up the buffer addresses before the base class unloads, so it is not left
  // pointing at released memory.
  if (ReWireDeviceRecord* record = host_.Record(deviceIndex_)) {
    std::lock_guard<std::recursive_mutex> buffers(bufferLock_);
    std::lock_guard<std::mutex> drive(record->driveLock);
    record->channelBuffers.fill(nullptr);
  }
  EditorChanged.DisconnectFrom(host_.PanelStateChanged);
  HostedDevice::Unload();
}

void ReWireDevice::PublishBuffers() noexcept {
  ReWireDeviceRecord* record = host_.Record(deviceIndex_);
  if (record == nullptr) return;
  std::lock_guard<std::mutex> drive(record->driveLock);
  // Clearing all entries first leaves null for channels beyond outputCount_, and for every channel
  // when there are no output buffers.
  record->channelBuffers.fill(nullptr);
  for (std::int32_t c = 0; c < outputCount_ && outputPointers_ != nullptr; ++c)
    record->channelBuffers[std::size_t(c)] = static_cast<float*>(outputPointers_[c]);
}

bool ReWireDevice::IsEditorOpen() { return host_.IsPanelAppLaunched(deviceIndex_); }

bool ReWireDevice::OpenEditor() { return host_.LaunchPanelApp(deviceIndex_); }

bool ReWireDevice::CloseEditor() { return host_.QuitPanelApp(deviceIndex_); }

void ReWireDevice::SetTimeOffset() {
  if (ReWireDeviceRecord* record = host_.Record(deviceIndex_))
    record->timeOffset.store(timeOffset.load(std::memory_order_acquire), std::memory_order_release);
}

void ReWireDevice::Configure(HostedEngine* engine, std::int32_t /*format*/, ChannelLayout /*input*/,
                             ChannelLayout /*output*/) {
  if (IsFailed() || engine == nullptr) return;
  const std::int32_t rate = engine->SampleRate();
  const std::int32_t block = engine->BlockSize();
  if (rate == sampleRate_ && block == blockSize_) return;
  HostedDeviceLock hold(*this);
  sampleRate_ = rate;
  std::lock_guard<std::recursive_mutex> buffers(bufferLock_);
  // A change of rate alone keeps the buffers and their published addresses; they are only silenced
  // below.
  if (block != blockSize_) {
    blockSize_ = block;
    AllocateBuffers();
    PublishBuffers();
  }
  ZeroOutputs();
}

void ReWireDevice::Process(const AudioBlock& input) {
  // The audio cycle does not wait: while another thread holds the instance, this block is silent.
  if (IsFailed() || !instanceLock_.try_lock()) {
    ZeroOutputs();
    return;
  }
  std::lock_guard<std::recursive_mutex> hold(instanceLock_, std::adopt_lock);
  try {
    // The buffers hold blockSize_ frames, so with a block size of 512 a request for 600 renders
    // 512.
    host_.DriveAudio(deviceIndex_, std::clamp(input.frames, 0, blockSize_));
  } catch (...) {
    // After one exception the device counts as failed, and later calls give silence without
    // driving it.
    MarkFailed();
    ZeroOutputs();
  }
}

bool ReWireDevice::PopOutputEvent(OutputEvent& event) {
  ReWireDeviceRecord* record = host_.Record(deviceIndex_);
  ReWireMidiCell cell;
  if (record == nullptr || !record->midiOut.Pop(cell)) return false;
  event.time = cell.time;
  // The bus number travels in the field called zero.
  event.zero = cell.bus;
  event.status = cell.status;
  event.data1 = cell.data1;
  event.data2 = cell.data2;
  return true;
}
