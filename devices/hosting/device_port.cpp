/*
 * Runs a hosted device for each engine cycle and mixes what it produced. BeginPortCycle arms the
 * cycle by raising processPending_ and dropping outputsFresh_. Process gathers the sources, gets
 * the device processed here or through RunWork on a worker, and then mixes; false means it has to
 * be called again. MixOutputs runs only once ProcessDevice has raised outputsFresh_, so a skipped
 * block never repeats the previous one.
 */
#include "devices/hosting/device_port.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "devices/hosting/hosted_device.h"
#include "engine/kernels/kernel_tables.h"

// The channel count sits in the top byte: 2 inputs and 6 outputs give 6 << 24, or 0x06000000.
ChannelLayout DevicePort::LayoutFor(std::int32_t inputs, std::int32_t outputs) noexcept {
  return static_cast<ChannelLayout>(static_cast<std::uint32_t>(std::max(inputs, outputs) & 0xFF) << 24);
}

DevicePort::DevicePort(HostedDevice& device, std::int32_t format, ChannelLayout layout)
    : StreamBuffer(format, layout), device_(device) {
  EnsureMessageQueue();
}

bool DevicePort::TakeFirstUse() noexcept { return std::exchange(firstUse_, false); }

void DevicePort::OnActiveSourceConnected() noexcept {
  // The stream buffer starts its cycles afresh on a first connection; so
  // does the port.
  if (SourceUseCount() == 1) {
    begun_ = false;
    firstUse_ = true;
  }
  device_.SetResumed(true);
  device_.SetProcessing(true);
}

bool DevicePort::BeginPortCycle(const CycleStart& cycle) noexcept {
  // begun_ is needed beside the number: lastCycle_ starts at 0, so a first cycle numbered 0 would
  // otherwise pass for a repeat.
  if (begun_ && cycle.cycleCounter == lastCycle_) return false;
  begun_ = true;
  lastCycle_ = cycle.cycleCounter;
  StreamBuffer::BeginCycle(cycle);
  processPending_.store(1, std::memory_order_release);
  outputsFresh_.store(0, std::memory_order_release);
  std::unique_lock<std::recursive_mutex> hold(device_.BufferLock(), std::try_to_lock);
  if (hold.owns_lock()) {
    if (AudioBlock* block = MutableOwnBlock()) {
      block->position = cycle.position;
      block->silent = 1;
    }
  }
  return true;
}

// The caller holds the buffer lock and has checked that the block exists. The release store
// publishes the finished outputs to the acquire load in Process.
void DevicePort::ProcessDevice() noexcept {
  device_.Process(*OwnBlock());
  outputsFresh_.store(1, std::memory_order_release);
}

void DevicePort::RunWork() noexcept {
  {
    std::unique_lock<std::recursive_mutex> hold(device_.BufferLock(), std::try_to_lock);
    if (hold.owns_lock() && OwnBlock() != nullptr) ProcessDevice();
  }
  // Both flags drop even when the lock was busy and nothing was processed, so the port does not
  // stay queued; outputsFresh_ is then still 0 and the block goes unmixed.
  processPending_.store(0, std::memory_order_release);
  queued_.store(0, std::memory_order_release);
}

bool DevicePort::Process(const PullRequest& request) noexcept {
  std::unique_lock<std::recursive_mutex> hold(device_.BufferLock(), std::try_to_lock);
  // Busy: a worker processes the device, or it is being reconfigured and
  // this block stays out of the mix.
  if (!hold.owns_lock()) return !Queued();
  if (OwnBlock() == nullptr) return true;  // not configured yet
  if (!GatherOwnBlock(request)) return false;
  CycleTransport* transport = request.transport;
  if (ProcessPending()) {
    if (Queued()) return false;
    if (transport != nullptr && transport->stage < 2) {
      if (transport->workers != 0 && transport->workList != nullptr) {
        // Set before the port is appended: a worker may run RunWork at once and clear the flag,
        // and a later store would leave the port queued for good.
        queued_.store(1, std::memory_order_release);
        transport->workList->Append(this);
        return false;
      }
      ProcessDevice();
    }
    processPending_.store(0, std::memory_order_release);
  }
  if ((transport == nullptr || transport->stage == 0) && outputsFresh_.load(std::memory_order_acquire) != 0)
    MixOutputs(request);
  return true;
}

void DevicePort::MixOutputs(const PullRequest& request) noexcept {
  AudioBlock& block = *MutableOwnBlock();
  const std::int32_t first = request.sourceFirstChannel;
  const std::int32_t wanted = LayoutChannels(request.sourceLayout);
  // Clipped to what the request, the device and the block all have: 4 channels wanted from channel
  // 0 of a device with 2 outputs give 2, while starting at channel 2 gives 0 and no mix.
  const std::int32_t channels = std::min({wanted, device_.OutputCount() - first, block.channels - first});
  if (channels <= 0 || device_.OutputPointers() == nullptr) return;
  const SampleKernel convert =
      SampleKernels().PlainKernels[KernelIndex(kKernelModeReplace, device_.Format(), block.format)];
  if (convert == nullptr) return;
  // The device's buffers hold one block of its own size.
  const std::int32_t frames = std::clamp(block.frames, 0, device_.BlockSize());
  PullRequest mix = request;
  if (channels < wanted) mix.sourceLayout = ShrinkLayout(request.sourceLayout, channels);
  if (frames == block.frames && device_.Format() == block.format && DelayFrames() == 0) {
    // Whole blocks in the port's own format, and no delay line to keep
    // them for: the outputs mix on from the device's buffers.
    if (request.destination != nullptr && request.destination->data != nullptr)
      MixActiveRange(static_cast<const std::uint8_t*>(device_.OutputPointers()[first]), device_.ChannelStride(), mix);
    return;
  }
  KernelArgs args;
  args.frames = frames;
  args.channels = channels;
  args.source = device_.OutputPointers()[first];
  args.destination = block.Channel(first);
  args.sourceFormat = device_.Format();
  args.destinationFormat = block.format;
  args.sourceStride = device_.ChannelStride();
  args.destinationStride = block.channelStride;
  convert(args);
  // A device block shorter than the port's leaves a tail the conversion did not write: with 256 of
  // 512 frames of four-byte samples converted, 1024 bytes are cleared from offset 1024 in each
  // channel.
  if (frames < block.frames) {
    const std::size_t offset = std::size_t(frames) * block.bytesPerSample;
    const std::size_t bytes = std::size_t(block.frames - frames) * block.bytesPerSample;
    for (std::int32_t c = first; c < first + channels; ++c) std::memset(block.Channel(c) + offset, 0, bytes);
  }
  block.silent = 0;
  if (request.destination == nullptr || request.destination->data == nullptr) return;
  MixBlock(mix);
}
