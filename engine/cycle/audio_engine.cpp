#include "engine/cycle/audio_engine.h"

#include <algorithm>
#include <chrono>

#include "core/platform/clock.h"
#include "core/platform/processor_affinity.h"
#include "core/threads/look_out.h"
#include "devices/audio/audio_status_report.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/ports/midi_event_pool.h"
#include "devices/rewire/rewire_host.h"
#include "engine/cycle/engine_worker.h"
#include "engine/streams/audio_block.h"
#include "engine/streams/locked_ring_buffer.h"
#include "engine/streams/stream_buffer.h"

namespace {

// How long the engine thread looks out for the end of a batch offline
// before it waits on the cycle-done event.
constexpr std::chrono::microseconds kBatchLookout{300};

void RunEngineCycle(void* user, std::int32_t frames) noexcept {
  static_cast<AudioEngine*>(user)->ProcessCycle(frames);
}

// After the graph: the ReWire devices nobody read are driven too, so their
// transport and MIDI keep flowing, and the transport requests of the
// cycle's drives go to the instance library (with one that had to wait).
void FinishReWireCycle(ReWireHost& host, std::int32_t frames) noexcept {
  host.FinishCycle(frames);
  InstanceLibrary* library = InstanceLibrary::Current();
  if (library == nullptr) return;
  library->RetryTransportRequest();
  TransportRequest request;
  for (std::int32_t i = 0; i < host.DeviceCount(); ++i)
    if (host.CycleRequests(i, request)) library->PostTransportRequest(request);
}

}  // namespace

AudioEngine::AudioEngine(AudioStatusReport* report) : report_(report) {
  overload_.Configure(sampleRate_, blockSize_);
  const std::int64_t frequency = PerformanceFrequency();
  counterUsable_ = frequency > 1000;
  microsecondsPerTick_ = counterUsable_ ? 1e6 / double(frequency) : 0.0;
}

AudioEngine::~AudioEngine() {
  if (output_ != nullptr) output_->Close();
  if (input_ != nullptr && input_ != output_) input_->Close();
  WaitCycleEnd();
  workers_.clear();  // each stops and joins its thread
  ready_.Clear();
}

void AudioEngine::Configure(std::int32_t sampleRate, std::int32_t blockSize) {
  sampleRate_ = sampleRate;
  blockSize_ = blockSize;
  overload_.Configure(sampleRate, blockSize);
}

bool AudioEngine::OpenDevicePair(AudioDevice* input, AudioDevice* output, std::int32_t sampleRate,
                                 bool multiprocessing) {
  if (input != nullptr && input->usedInputs <= 0) input = nullptr;
  if (output != nullptr && output->usedOutputs <= 0) output = nullptr;
  if (opened_ || output == nullptr || sampleRate <= 0) return false;
  opened_ = true;
  input_ = input;
  output_ = output;
  sampleRate_ = sampleRate;
  if (report_ != nullptr) report_->Refresh(input, output, sampleRate);
  streamPosition_.store(0, std::memory_order_release);

  const AudioCycle cycle{double(sampleRate), &RunEngineCycle, this};
  bool opened = true;
  if (input != nullptr) opened = input->Open(cycle);
  if (opened && output != input) opened = output->Open(cycle);
  // Some devices (ASIO) know their latency only once their buffers exist.
  outputLatency_ = output->outputLatency;

  deviceFormat_ = input != nullptr ? input->inputFormat : kInt16;
  Configure(sampleRate, output->bufferFrames > 0 ? output->bufferFrames : (input != nullptr ? input->bufferFrames : 0));
  if (input != nullptr) {
    captureStride_ = blockSize_ * BytesPerSample(deviceFormat_);
    capture_.assign(std::size_t(captureStride_) * std::size_t(input->usedInputs), 0);
    if (inputMeter_ == nullptr) inputMeter_ = std::make_unique<LevelMeter>();
    inputMeter_->Configure(input->usedInputs, sampleRate, blockSize_);
  }
  StartWorkersFor(multiprocessing);
  if (ReWireHost* reWire = ReWireHost::Current()) reWire->SetAudioInfo(sampleRate_, blockSize_);
  return opened;
}

bool AudioEngine::OpenOffline(std::int32_t sampleRate, std::int32_t blockSize, bool multiprocessing) {
  if (opened_ || sampleRate <= 0 || blockSize <= 0) return false;
  opened_ = true;
  offline_ = true;
  deviceFormat_ = kInt16;
  streamPosition_.store(0, std::memory_order_release);
  Configure(sampleRate, blockSize);
  StartWorkersFor(multiprocessing);
  if (ReWireHost* reWire = ReWireHost::Current()) reWire->SetAudioInfo(sampleRate_, blockSize_);
  return true;
}

void AudioEngine::StartWorkersFor(bool multiprocessing) {
  if (!multiprocessing) return;
  const std::int32_t processors = AffinityProcessorCount();
  if (processors > 1) StartWorkers(2 * processors);
}

void AudioEngine::StartWorkers(std::int32_t count) {
  workers_.clear();
  branches_.Reserve(count > 0 ? WorkQueue::kCapacity : 0);
  for (std::int32_t i = 0; i < count; ++i) {
    workers_.push_back(std::make_unique<EngineWorker>(this));
    if (!workers_.back()->Start()) {
      workers_.pop_back();
      break;
    }
  }
}

void AudioEngine::SetLoop(bool active, double startQuarterNotes, double endQuarterNotes) noexcept {
  loopLock_.Lock();
  stagedLoopActive_ = active;
  stagedLoopStart_ = startQuarterNotes;
  stagedLoopEnd_ = endQuarterNotes;
  loopLock_.Unlock();
}

void AudioEngine::PostTempo(std::int64_t streamTime, std::int64_t songPosition, double quarterNotes,
                            std::int32_t playing, double tempo) {
  TempoItem* item = tempos_.Acquire();
  item->streamTime.store(streamTime, std::memory_order_relaxed);
  item->songPosition = songPosition;
  item->quarterNotes = quarterNotes;
  item->playing = playing;
  item->tempo = tempo;
  tempos_.Append(item);
}

void AudioEngine::PostTimeSignature(std::int64_t streamTime, double quarterNotes, std::int32_t numerator,
                                    std::int32_t denominator) {
  TimeSignatureItem* item = signatures_.Acquire();
  item->streamTime.store(streamTime, std::memory_order_relaxed);
  item->quarterNotes = quarterNotes;
  item->numerator = numerator;
  item->denominator = denominator;
  item->barLength = denominator != 0 ? numerator * 4.0 / denominator : 4.0;
  signatures_.Append(item);
}

std::size_t AudioEngine::CopyTempoMap(std::span<TempoMapEntry> into) const noexcept {
  return schedules_.CopyTempoMap(into);
}

std::vector<TempoMapEntry> AudioEngine::TempoMap() const {
  std::vector<TempoMapEntry> map(kTempoMapCapacity);
  map.resize(CopyTempoMap(map));
  return map;
}

// ---------------------------------------------------------------------------
// The cycle.

void AudioEngine::ProcessCycle(std::int32_t frames) noexcept {
  if (inCycle_.exchange(true, std::memory_order_acq_rel)) {
    overload_.OnReentry(MillisecondTime64());
    if (report_ != nullptr) report_->counters.callbackReentries.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  PublishPosition();
  const std::int64_t startTicks = counterUsable_ ? PerformanceCounter() : 0;
  TakeLoopRange();
  AdvanceSchedules();
  CaptureInput(frames);
  if (output_ != nullptr && output_->bufferSkipped) {
    output_->bufferSkipped = false;
    overload_.MarkOverload(MillisecondTime64());
    if (report_ != nullptr) report_->counters.outputBufferSkips.fetch_add(1, std::memory_order_relaxed);
  }

  ReWireHost* reWire = ReWireHost::Current();
  if (reWire != nullptr) reWire->BeginCycle(this);
  StreamBuffer* master = master_.load(std::memory_order_acquire);
  if (master != nullptr) {
    // BeginCycle applies the master's staged settings with everybody else's.
    transport_.stage = overload_.Level();
    transport_.sequence = transportSequence_.load(std::memory_order_relaxed);
    transport_.workers = workers_.empty() ? 0 : 1;
    transport_.workList = &ready_;
    const std::int64_t position = streamPosition_.load(std::memory_order_relaxed);
    const CycleStart start{cycleCounter_, 0, ChannelLayout(master->Channels()) << 24, position, frames, &transport_,
                           this};
    const bool pulling = overload_.Level() < OverloadGuard::kMaxLevel;
    const bool branching = pulling && offline_ && !workers_.empty() && PlanBranches(*master, start);
    master->BeginCycle(start);
    if (pulling) {
      // The branches fit one batch. The pull mixes each as soon as it is
      // rendered, in its usual order, while the workers go on with the
      // others; the engine thread feeds first, then takes branches too.
      if (branching) {
        HandOutBatch(branchList_);
        branchesOut_ = true;
        if (sideWork_ != nullptr) sideWork_(sideWorkContext_);
      }
      PullGraph(*master, frames);
      FinishBranchBatch();
      // The same bytes whatever order the sources were mixed in.
      if (const AudioBlock* own = master->OwnBlock(); own != nullptr) MakeZerosPositive(*own);
    }
  }
  if (reWire != nullptr) FinishReWireCycle(*reWire, frames);
  WriteOutput(master, frames);

  cycleCounter_ = (cycleCounter_ + 1) | 1;
  streamPosition_.fetch_add(frames, std::memory_order_acq_rel);
  overload_.StepRecovery();
  if (output_ != nullptr) MeasureLoad(startTicks, frames);
  EndCycle();
}

void AudioEngine::PublishPosition() noexcept {
  const std::int64_t position = streamPosition_.load(std::memory_order_relaxed);
  blockStart_.store(position, std::memory_order_release);
  position_.Publish({position, output_ != nullptr ? output_->bufferTime : 0});
}

void AudioEngine::TakeLoopRange() noexcept {
  if (!loopLock_.TryLock()) return;  // busy: the previous range stays
  loopActive_.store(stagedLoopActive_, std::memory_order_relaxed);
  loopStart_.store(stagedLoopStart_, std::memory_order_relaxed);
  loopEnd_.store(stagedLoopEnd_, std::memory_order_relaxed);
  loopLock_.Unlock();
}

void AudioEngine::AdvanceSchedules() noexcept {
  const std::int64_t position = streamPosition_.load(std::memory_order_relaxed);
  tempos_.Advance(position + blockSize_);
  signatures_.Advance(position + blockSize_);
  schedules_.Publish(position, tempos_.Head(), signatures_.Head());
}

void AudioEngine::CaptureInput(std::int32_t frames) noexcept {
  if (input_ == nullptr) return;
  bool ok = false;
  LockedRingBuffer* ring = inputRing_.load(std::memory_order_acquire);
  if (ring != nullptr && !capture_.empty()) {
    AudioBlock block;
    block.position = streamPosition_.load(std::memory_order_relaxed);
    block.frames = std::min(frames, blockSize_);
    block.data = capture_.data();
    block.silent = 0;
    block.channels = input_->usedInputs;
    block.format = deviceFormat_;
    block.bytesPerSample = static_cast<std::uint32_t>(BytesPerSample(deviceFormat_));
    block.channelStride = static_cast<std::uint32_t>(captureStride_);
    ok = input_->ReadInput(block);
    if (inputMeter_ != nullptr) inputMeter_->Measure(block);
    if (overload_.Level() < OverloadGuard::kMaxLevel)
      ring->Write(block, 0, std::min(block.channels, ring->Channels()));
  } else {
    ok = input_->SkipInput();
  }
  if (!ok) {
    overload_.MarkOverload(MillisecondTime64());
    if (report_ != nullptr) report_->counters.inputBufferSkips.fetch_add(1, std::memory_order_relaxed);
  }
}

bool AudioEngine::PlanBranches(StreamBuffer& master, const CycleStart& start) noexcept {
  // Offline nobody changes the graph while the cycle runs, so the branches
  // stay apart until they are mixed. Their ports may draw MIDI records side
  // by side, from a pool whose cycle begins here.
  branchTransport_.stage = transport_.stage;
  branchTransport_.sequence = transport_.sequence;
  branchTransport_.workers = 0;
  branchTransport_.workList = nullptr;
  SharedMidiEventPool().BeginCycle(start.cycleCounter);
  return branches_.Plan(master, start, &branchTransport_, branchList_) > 0;
}

void AudioEngine::RunBatches(CycleWorkList& list) noexcept {
  FinishBranchBatch();
  while (!list.IsEmpty()) {
    HandOutBatch(list);
    FinishBatch();
  }
}

void AudioEngine::HandOutBatch(CycleWorkList& list) noexcept {
  transport_.outstanding.store(queue_.Fill(list), std::memory_order_release);
  workEvent_.Set();
  batches_.fetch_add(1, std::memory_order_acq_rel);
}

void AudioEngine::FinishBatch() noexcept {
  RunQueuedWork();
  // Offline the batch's last nodes end within microseconds of this
  // thread's: watched for, their end costs no wake-up. The event is taken
  // all the same, as the last node sets it.
  if (offline_) LookOut([this] { return transport_.outstanding.load(std::memory_order_acquire) == 0; }, kBatchLookout);
  cycleDone_.Wait();
}

void AudioEngine::FinishBranchBatch() noexcept {
  if (!branchesOut_) return;
  branchesOut_ = false;
  FinishBatch();
}

void AudioEngine::AwaitSourceRendered(const std::atomic<std::uint8_t>& rendering) noexcept {
  while (rendering.load(std::memory_order_acquire) != 0) {
    CycleWork* work = PopWork();
    if (work == nullptr) {
      SpinUntilClear(rendering);
      return;
    }
    work->RunWork();
    FinishWork();
  }
}

void AudioEngine::PullGraph(StreamBuffer& master, std::int32_t frames) noexcept {
  AudioBlock target;
  target.position = streamPosition_.load(std::memory_order_relaxed);
  target.frames = frames;
  target.data = nullptr;
  target.silent = 1;
  target.channels = master.Channels();
  target.format = master.Format();
  const ChannelLayout layout = master.Layout();
  const PullRequest request{this, nullptr, 0, layout, 0, layout, &target, &transport_};
  while (!master.Process(request)) {
    const std::int32_t ready = ready_.Count();
    if (ready >= 2 && !workers_.empty()) {
      RunBatches(ready_);
    } else if (ready >= 1) {
      ready_.PopFront()->RunWork();
    } else {
      // A node that is not ready with nothing queued can never become
      // ready in this cycle: the output goes out as far as it got.
      break;
    }
  }
}

CycleWork* AudioEngine::PopWork() noexcept {
  bool last = false;
  CycleWork* work = queue_.Claim(last);
  if (last) workEvent_.Reset();
  return work;
}

void AudioEngine::RunQueuedWork() noexcept {
  while (CycleWork* work = PopWork()) {
    work->RunWork();
    FinishWork();
  }
}

void AudioEngine::FinishWork() noexcept {
  if (transport_.outstanding.fetch_sub(1, std::memory_order_acq_rel) == 1) cycleDone_.Set();
}

void AudioEngine::WriteOutput(StreamBuffer* master, std::int32_t frames) noexcept {
  if (output_ == nullptr) return;
  const AudioBlock* own = master != nullptr ? master->OwnBlock() : nullptr;
  AudioBlock block;
  if (own != nullptr) block = *own;
  block.frames = std::min(frames, own != nullptr ? own->frames : frames);
  block.position = streamPosition_.load(std::memory_order_relaxed);
  if (own == nullptr || overload_.Level() >= OverloadGuard::kMaxLevel) block.silent = 1;
  output_->WriteOutput(block);
}

void AudioEngine::MeasureLoad(std::int64_t startTicks, std::int32_t frames) noexcept {
  double elapsed;
  if (counterUsable_)
    elapsed = double(PerformanceCounter() - startTicks) * microsecondsPerTick_;
  else
    elapsed = double(MillisecondTime64() * 1000 - output_->bufferTime / 1000);
  const bool raised =
      overload_.AddCycleTime(elapsed, frames, bypassOnOverload_.load(std::memory_order_relaxed), MillisecondTime64());
  if (raised && report_ != nullptr) report_->counters.cpuOverloads.fetch_add(1, std::memory_order_relaxed);
}

void AudioEngine::EndCycle() noexcept {
  inCycle_.store(false, std::memory_order_seq_cst);
  if (cycleEndWaiters_.load(std::memory_order_seq_cst) > 0) {
    cycleEndCounter_.fetch_add(1, std::memory_order_acq_rel);
    cycleEnd_.Set();
  }
}

void AudioEngine::WaitCycleEnd() noexcept {
  if (!inCycle_.load(std::memory_order_seq_cst)) return;
  const std::uint32_t counter = cycleEndCounter_.load(std::memory_order_acquire);
  cycleEndWaiters_.fetch_add(1, std::memory_order_seq_cst);
  // Short waits: a cycle that ended between the test and the count above
  // did not see this waiter.
  while (inCycle_.load(std::memory_order_seq_cst) && cycleEndCounter_.load(std::memory_order_acquire) == counter)
    cycleEnd_.Wait(5);
  if (cycleEndWaiters_.fetch_sub(1, std::memory_order_acq_rel) == 1) cycleEnd_.Reset();
}
