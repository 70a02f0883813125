#pragma once
// The real-time half of the engine for one opened device set (or one
// offline render): the cycle the output device's streaming thread calls
// once per buffer (the engine thread in a loop offline). One cycle
// publishes the play position, retires due schedule items, captures and
// meters the input, pulls the routing graph from the master node (hosted
// devices processed by the engine's workers when at least two are ready at
// once; offline the workers render the graph's independent branches, track
// chains mostly, side by side while the pull mixes them), hands the master block to the output
// device and keeps the CPU-load figure and the overload protection.
//
// The cycle allocates nothing and never waits for a lock another thread may
// hold for long: the position slots and the loop range are only tried. It
// waits, without time-out, for its own workers at the end of a parallel
// step, and a device node takes its device's buffer lock.
//
// Threads: the engine thread opens, posts schedule items, sets the loop
// range and the graph; the device thread runs ProcessCycle; the workers
// process hosted devices; any thread reads the position, load and level.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/platform/waitable_event.h"
#include "core/threads/try_lock_flag.h"
#include "devices/audio/audio_device.h"
#include "devices/hosting/hosted_engine.h"
#include "engine/clock/position_slots.h"
#include "engine/cycle/engine_schedule.h"
#include "engine/cycle/graph_branches.h"
#include "engine/cycle/schedule_snapshot.h"
#include "engine/cycle/overload_guard.h"
#include "engine/cycle/work_queue.h"
#include "engine/meters/level_meter.h"
#include "engine/streams/engine_cycle.h"

class AudioStatusReport;
class EngineWorker;
class LockedRingBuffer;
class StreamBuffer;

class AudioEngine final : public EngineCycleControl, public HostedEngine {
 public:
  // `report` (may be null) records the device pair and counts re-entered
  // cycles, skipped buffers and CPU overloads.
  explicit AudioEngine(AudioStatusReport* report = nullptr);
  ~AudioEngine() override;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Engine thread, once. Keeps the input only with input channels and the
  // output only with output channels; false without an output device, when
  // already opened, or when a device does not open (the caller then
  // destroys the engine). With `multiprocessing` and more than one
  // processor, starts twice as many workers as processors.
  bool OpenDevicePair(AudioDevice* input, AudioDevice* output, std::int32_t sampleRate, bool multiprocessing);
  // No devices: the engine thread runs the cycles.
  bool OpenOffline(std::int32_t sampleRate, std::int32_t blockSize, bool multiprocessing);
  // Starts `count` workers (none when 0). Engine thread, before the first
  // cycle; OpenDevicePair and OpenOffline call it.
  void StartWorkers(std::int32_t count);

  // One cycle of `frames` frames (the block size). Device or engine thread.
  void ProcessCycle(std::int32_t frames) noexcept;
  // Offline, engine thread: work of its own that the engine thread does
  // once a cycle while the workers render the graph's branches, before it
  // pulls the graph (null: none).
  using SideWork = void (*)(void* context) noexcept;
  void SetOfflineSideWork(SideWork work, void* context) noexcept {
    sideWork_ = work;
    sideWorkContext_ = context;
  }

  // Engine thread: the graph's ends, the loop range and the settings.
  void SetMaster(StreamBuffer* master) noexcept { master_.store(master, std::memory_order_release); }
  void SetInputRing(LockedRingBuffer* ring) noexcept { inputRing_.store(ring, std::memory_order_release); }
  void SetLoop(bool active, double startQuarterNotes, double endQuarterNotes) noexcept;
  void SetBypassOnOverload(bool bypass) noexcept { bypassOnOverload_.store(bypass, std::memory_order_relaxed); }
  // Bumped by the render core when the transport jumps or restarts.
  void SetTransportSequence(std::uint32_t sequence) noexcept {
    transportSequence_.store(sequence, std::memory_order_relaxed);
  }

  // Engine thread (the only producer). Times in stream frames.
  void PostTempo(std::int64_t streamTime, std::int64_t songPosition, double quarterNotes, std::int32_t playing,
                 double tempo);
  void PostTimeSignature(std::int64_t streamTime, double quarterNotes, std::int32_t numerator,
                         std::int32_t denominator);

  // EngineCycleControl.
  std::int32_t OverloadLevel() const noexcept override { return overload_.Level(); }
  void WaitCycleEnd() noexcept override;
  // Offline, while the workers render the branches: takes branches of the
  // batch itself until there are none left, then watches for the flag.
  void AwaitSourceRendered(const std::atomic<std::uint8_t>& rendering) noexcept override;

  // HostedEngine.
  std::int32_t SampleRate() const noexcept override { return sampleRate_; }
  std::int32_t BlockSize() const noexcept override { return blockSize_; }
  std::int64_t BlockStartPosition() const noexcept override {
    return blockStart_.load(std::memory_order_acquire);
  }
  bool RendersOffline() const noexcept override { return offline_; }
  // The tempo entries a hosted device can ask for: the items in force and
  // those queued behind them, as the last cycle published them.
  std::size_t CopyTempoMap(std::span<TempoMapEntry> into) const noexcept override;
  // VST time information for the block being rendered, shifted by `offset`
  // frames (the device's time offset), from what the last cycle published.
  void FillTimeInfo(VstTimeInfo& info, VstInt32 requestedFlags, std::int32_t offset) noexcept override;
  // The tempo entries as CopyTempoMap gives them (allocates; off the audio
  // path).
  std::vector<TempoMapEntry> TempoMap() const;

  // Readers.
  const PositionSlots& Position() const noexcept { return position_; }
  std::int64_t StreamPosition() const noexcept { return streamPosition_.load(std::memory_order_acquire); }
  std::int32_t DeviceFormat() const noexcept { return deviceFormat_; }
  std::int64_t OutputLatency() const noexcept { return outputLatency_; }
  std::int32_t WorkerCount() const noexcept { return static_cast<std::int32_t>(workers_.size()); }
  float CpuLoad() const noexcept { return overload_.CpuLoad(); }
  std::int32_t CyclesPerOverloadStep() const noexcept { return overload_.CyclesPerStep(); }
  std::int32_t RecoveryStamp() const noexcept { return overload_.RecoveryStamp(); }
  std::int64_t LastOverloadMs() const noexcept { return overload_.LastOverloadMs(); }
  const LevelMeter* InputMeter() const noexcept { return inputMeter_.get(); }
  LevelMeter* InputMeter() noexcept { return inputMeter_.get(); }
  AudioDevice* InputDevice() const noexcept { return input_; }
  AudioDevice* OutputDevice() const noexcept { return output_; }

  // The workers' side of the hand-off.
  WaitableEvent& WorkEvent() noexcept { return workEvent_; }
  // Claims the next node of the current batch, or null; resets the work
  // event when it took the last one.
  CycleWork* PopWork() noexcept;
  // Processes nodes with PopWork until none is left.
  void RunQueuedWork() noexcept;
  // Counts the batches handed to the workers (bumped after the work event
  // is set).
  std::uint32_t BatchesHanded() const noexcept { return batches_.load(std::memory_order_acquire); }

 private:
  void Configure(std::int32_t sampleRate, std::int32_t blockSize);
  void StartWorkersFor(bool multiprocessing);
  void FinishWork() noexcept;
  void PublishPosition() noexcept;
  void TakeLoopRange() noexcept;
  void AdvanceSchedules() noexcept;
  void CaptureInput(std::int32_t frames) noexcept;
  // Offline with workers, before the graph's BeginCycle: lists the graph's
  // independent branches in the branch list, for the workers to begin and
  // render while the cycle pulls the graph; false when there are none to
  // hand out.
  bool PlanBranches(StreamBuffer& master, const CycleStart& start) noexcept;
  // Hands the list out batch by batch and waits for each.
  void RunBatches(CycleWorkList& list) noexcept;
  // Hands out the next batch of the list (at most WorkQueue::kCapacity
  // nodes), the last one having finished.
  void HandOutBatch(CycleWorkList& list) noexcept;
  // Helps with the batch handed out, then waits for its last node.
  void FinishBatch() noexcept;
  // The same for the cycle's branches, when they are out.
  void FinishBranchBatch() noexcept;
  void PullGraph(StreamBuffer& master, std::int32_t frames) noexcept;
  void WriteOutput(StreamBuffer* master, std::int32_t frames) noexcept;
  void MeasureLoad(std::int64_t startTicks, std::int32_t frames) noexcept;
  void EndCycle() noexcept;

  AudioStatusReport* report_;
  AudioDevice* input_ = nullptr;
  AudioDevice* output_ = nullptr;
  bool opened_ = false;
  bool offline_ = false;
  std::int32_t sampleRate_ = 44100;
  std::int32_t blockSize_ = 256;
  std::int32_t deviceFormat_ = kInt16;
  std::int64_t outputLatency_ = 0;
  std::vector<std::uint8_t> capture_;
  std::int32_t captureStride_ = 0;
  PositionSlots position_;
  std::atomic<LockedRingBuffer*> inputRing_{nullptr};
  std::atomic<StreamBuffer*> master_{nullptr};
  std::unique_ptr<LevelMeter> inputMeter_;

  std::vector<std::unique_ptr<EngineWorker>> workers_;
  WaitableEvent workEvent_{WaitableEvent::ResetMode::Manual};
  WaitableEvent cycleDone_{WaitableEvent::ResetMode::Auto};
  CycleWorkList ready_;
  WorkQueue queue_;
  CycleTransport transport_;
  // The branches' pulls process device nodes in place.
  CycleTransport branchTransport_;
  GraphBranches branches_;
  CycleWorkList branchList_;
  // The branches of this cycle are out with the workers.
  bool branchesOut_ = false;
  std::atomic<std::uint32_t> batches_{0};
  SideWork sideWork_ = nullptr;
  void* sideWorkContext_ = nullptr;
  std::atomic<std::uint32_t> transportSequence_{0};

  std::uint32_t cycleCounter_ = 1;
  std::atomic<std::int64_t> streamPosition_{0};
  std::atomic<std::int64_t> blockStart_{0};
  std::atomic<bool> inCycle_{false};
  std::atomic<std::uint32_t> cycleEndCounter_{0};
  std::atomic<std::int32_t> cycleEndWaiters_{0};
  WaitableEvent cycleEnd_{WaitableEvent::ResetMode::Manual};

  TryLockFlag loopLock_;
  bool stagedLoopActive_ = false;
  double stagedLoopStart_ = -1.0;
  double stagedLoopEnd_ = -1.0;
  std::atomic<bool> loopActive_{false};
  std::atomic<double> loopStart_{-1.0};
  std::atomic<double> loopEnd_{-1.0};

  // Read by the cycle only; the time answers read the snapshot.
  EngineSchedule<TempoItem> tempos_;
  EngineSchedule<TimeSignatureItem> signatures_;
  ScheduleSnapshot schedules_;

  OverloadGuard overload_;
  std::atomic<bool> bypassOnOverload_{true};
  bool counterUsable_ = false;
  double microsecondsPerTick_ = 0.0;
};
