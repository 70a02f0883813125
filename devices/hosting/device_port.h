#pragma once
// The node through which a hosted device takes part in the engine's routing
// graph. Its block is the device's input: each cycle the port pulls its
// sources into the block, has the device process it (on the spot, or on an
// engine worker when the cycle runs workers), converts the device's output
// channels into the block and mixes them into the destination over the
// port's active time range. What the port hands the device before a block
// (MIDI, parameter changes) depends on the kind of device: the derived
// ports prepare the cycle.
//
// The transport's stage sheds work: at stage 0 the device processes and is
// mixed, at stage 1 it processes only, from stage 2 on neither. Only
// outputs processed in the current cycle are ever mixed.
//
// Threads: the cycle thread prepares and renders, an engine worker may
// process. Rendering and processing hold the device's buffer lock, which
// the audio side only tries: while a reconfiguration holds it the block
// stays out of the mix (and a port waiting for its worker answers "not
// ready"), so the cycle never waits for another thread. Nothing here
// allocates once the port is configured.

#include <atomic>
#include <cstdint>

#include "engine/streams/engine_cycle.h"
#include "engine/streams/stream_buffer.h"

class HostedDevice;

class DevicePort : public StreamBuffer, public CycleWork {
 public:
  // The port's layout for a device's pin counts: max(inputs, outputs)
  // channels without speakers.
  static ChannelLayout LayoutFor(std::int32_t inputs, std::int32_t outputs) noexcept;

  DevicePort(HostedDevice& device, std::int32_t format, ChannelLayout layout);
  // Leaves a work list it is still in, then the stream buffer goes.
  ~DevicePort() override = default;

  bool IsActive() const noexcept override { return true; }
  // Renders the port into the request's destination: false while a source
  // or the device's processing is not done yet.
  bool Process(const PullRequest& request) noexcept override;
  // The device's outputs are mixed on as the own block.
  bool MixesEachFrameOnce() const noexcept override { return OwnBlock() != nullptr; }
  // An engine worker processes the device with the port's block.
  void RunWork() noexcept override;

  HostedDevice& Device() const noexcept { return device_; }
  // A block was prepared and the device has not processed it yet.
  bool ProcessPending() const noexcept { return processPending_.load(std::memory_order_acquire) != 0; }
  // The port waits in the cycle's work list.
  bool Queued() const noexcept { return queued_.load(std::memory_order_acquire) != 0; }

 protected:
  // The start of a cycle both kinds share: false (nothing done) when this
  // cycle was begun already. Otherwise the stream buffer prepares (its
  // queue drained into the lists, its sources begun), a block is pending
  // and the block starts at the cycle's position, silent.
  bool BeginPortCycle(const CycleStart& cycle) noexcept;
  // True once per first connection: the next cycle starts afresh.
  bool TakeFirstUse() noexcept;
  // Resumes the device and starts its processing.
  void OnActiveSourceConnected() noexcept override;

 private:
  void ProcessDevice() noexcept;
  void MixOutputs(const PullRequest& request) noexcept;

  HostedDevice& device_;
  std::atomic<std::uint8_t> processPending_{0};
  std::atomic<std::uint8_t> queued_{0};
  // The device's outputs belong to the current cycle.
  std::atomic<std::uint8_t> outputsFresh_{0};
  bool begun_ = false;
  bool firstUse_ = false;
  std::uint32_t lastCycle_ = 0;
};
