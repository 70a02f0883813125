#pragma once
// The node of the audio routing graph.
//
// A node owns an optional planar block, a list of input edges from source
// nodes, a volume and a pan ramp built per block from automation messages,
// an optional level meter, an optional delay line and an optional capture
// tap. The cycle pulls the graph from the master: each node pulls its
// inputs into its block, then mixes the block into the requester's.
//
// Threads: the engine thread configures, connects and stages settings; the
// audio cycle begins, processes and mixes. Once configured the cycle side
// allocates nothing, takes no lock and never waits.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/kernels/kernel_args.h"
#include "engine/messages/mpsc_queue.h"
#include "engine/meters/level_meter.h"
#include "engine/streams/aligned_memory.h"
#include "engine/streams/audio_block.h"
#include "engine/streams/engine_cycle.h"
#include "engine/streams/input_edge.h"
#include "engine/streams/ramp_buffer.h"

struct StreamBufferSettings {
  bool hasBlock = true;
  bool hasMeter = false;
  std::uint8_t meterMode = kMeterPeak;
  std::int32_t sampleRate = 44100;
  std::int32_t blockSize = 256;
  std::int32_t delay = 0;  // frames; 0 is no delay line
  float panLawCentreGain = 1.0f;
};

class StreamBuffer {
 public:
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

  StreamBuffer(std::int32_t format, ChannelLayout layout) noexcept;
  virtual ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  virtual bool IsRing() const noexcept { return false; }
  // Whether Process mixes each frame of the request's block at most once,
  // and through Mix: a plain node's own block, or a ring's frames. Kinds of
  // node that process otherwise say so themselves.
  virtual bool MixesEachFrameOnce() const noexcept;
  // True for device ports, whose hosted device runs while connected.
  virtual bool IsActive() const noexcept { return false; }
  // Capture taps (rings) only.
  virtual void Write(const AudioBlock& block, std::int32_t firstChannel, std::int32_t channels) noexcept;
  virtual void BeginCycle(const CycleStart& cycle) noexcept;
  // Pulls the inputs and mixes into the request's block; false while a
  // source is not ready (the cycle asks again).
  virtual bool Process(const PullRequest& request) noexcept;
  // Whether this node's BeginCycle touches nothing but its own state and
  // its subtree's, so that any one thread may begin its cycle.
  virtual bool BeginsCycleOnAnyThread() const noexcept { return true; }
  // Counts the changes of any node's edges, block or shape, so that what
  // was worked out about the graph can be kept while the count stays.
  static std::uint32_t GraphGeneration() noexcept;

  // Engine thread, node out of the graph. False (nothing changed) when a
  // value is out of range.
  bool Configure(const StreamBufferSettings& settings);
  bool SetFormat(std::int32_t format, ChannelLayout layout);
  void SetMeterMode(std::uint8_t mode) noexcept;

  // Engine thread. False when the channel ranges do not fit (no edge made);
  // a destination range wider than this node is cut down to what fits.
  bool Connect(StreamBuffer* source, std::int32_t destinationFirstChannel, ChannelLayout destinationLayout,
               std::int32_t sourceFirstChannel, ChannelLayout sourceLayout);
  void Disconnect(StreamBuffer* source, EngineCycleControl* engine) noexcept;
  void DisconnectAll(EngineCycleControl* engine) noexcept;

  void EnsureMessageQueue();
  // Any thread: 0 without a queue, else the message's new id.
  std::uint32_t Post(EngineMessage* message, const void* owner) noexcept;

  // Engine thread: the staged end and available-until positions, applied by
  // the next cycle.
  void StagePositions(std::int64_t endPosition, std::int64_t availableUntil) noexcept;
  void SetStartPosition(std::int64_t position) noexcept { startPosition_ = position; }
  void SetBaseVolume(float volume) noexcept { baseVolume_.store(volume, std::memory_order_relaxed); }
  void SetBasePan(float pan) noexcept { basePan_.store(pan, std::memory_order_relaxed); }
  void SetCaptureTap(StreamBuffer* tap, std::uint32_t firstChannel) noexcept;

  // The node's volume and pan for a block (cycle thread).
  void BuildRamps(const AudioBlock& block, std::int32_t frames) noexcept;
  // Mixes args' source (frames, source, format, stride set) into the
  // request's block from frame `skip` on, with this request's destination
  // node's ramps unless others are given.
  static void Mix(const KernelArgs& args, std::int32_t skip, const PullRequest& request, const RampBuffer* volume,
                  const RampBuffer* pan) noexcept;

  std::int32_t Format() const noexcept { return format_; }
  std::int32_t Channels() const noexcept { return channels_; }
  ChannelLayout Layout() const noexcept { return layout_; }
  std::int32_t BlockSize() const noexcept { return blockSize_; }
  std::int32_t SourceUseCount() const noexcept { return useCount_.load(std::memory_order_acquire); }
  const AudioBlock* OwnBlock() const noexcept { return block_; }
  // The first input edge (the list is linked through InputEdge::next).
  const InputEdge* FirstInput() const noexcept { return inputs_.load(std::memory_order_acquire); }
  InputEdge* FirstInput() noexcept { return inputs_.load(std::memory_order_acquire); }
  const LevelMeter* Meter() const noexcept { return meter_; }
  LevelMeter* Meter() noexcept { return meter_; }
  MpscQueue* Queue() noexcept { return queue_.get(); }
  const RampBuffer& VolumeRamp() const noexcept { return volumeRamp_; }
  const RampBuffer& PanRamp() const noexcept { return panRamp_; }
  // The most frames one BuildRamps covers: the block size once configured.
  std::int32_t RampCapacity() const noexcept { return std::min(volumeRamp_.capacity, panRamp_.capacity); }
  float PanLawCoefficientA() const noexcept { return panLawA_; }
  float PanLawCentreGain() const noexcept { return panLawCentre_; }

 protected:
  // Called when an active source gets connected (device ports resume their
  // device here).
  virtual void OnActiveSourceConnected() noexcept {}

  // The first half of Process for a node with an own block: renders the
  // block's start (position, silence, ramps), pulls the inputs into it and
  // feeds the capture tap; false while an input is not ready.
  bool GatherOwnBlock(const PullRequest& request) noexcept;
  // Mixes the own block into the request's destination over the frames
  // that lie inside the node's active time range.
  void MixBlock(const PullRequest& request) noexcept;
  // The same for samples that stand for the own block of a node without a
  // delay line: a whole block in the node's format, the request's first
  // source channel at `source` and each next one `stride` bytes on.
  void MixActiveRange(const std::uint8_t* source, std::uint32_t stride, const PullRequest& request) noexcept;
  std::int32_t DelayFrames() const noexcept { return delay_; }
  // Whoever writes the own block through this may write any channel.
  AudioBlock* MutableOwnBlock() noexcept {
    writtenFirst_ = 0;
    writtenEnd_ = channels_;
    return block_;
  }

  std::int64_t StartPosition() const noexcept { return startPosition_; }
  std::int64_t EndPosition() const noexcept { return endPosition_; }
  std::int64_t AvailableUntil() const noexcept { return availableUntil_; }
  void SetAvailableUntil(std::int64_t position) noexcept { availableUntil_ = position; }
  RampBuffer& MutableVolumeRamp() noexcept { return volumeRamp_; }
  RampBuffer& MutablePanRamp() noexcept { return panRamp_; }
  std::int32_t BytesPerSampleOf() const noexcept { return bytesPerSample_; }

 private:
  // Whether the node knows which channels of d have been written since
  // they were last zeroed: d is its own block, which stays in place (no
  // delay line) and which no hosted device writes.
  bool TracksWrittenChannels(const AudioBlock& d) const noexcept {
    return &d == block_ && ownBlockTracked_;
  }
  // A source's steps as the graph walks call them: straight for a plain
  // node (most of a graph's), through the virtual call for other kinds, so
  // that each has a call site of its own and the processor foresees where
  // the call goes.
  void BeginCycleOfKind(const CycleStart& cycle) noexcept {
    plainKind_ ? StreamBuffer::BeginCycle(cycle) : BeginCycle(cycle);
  }
  bool ProcessOfKind(const PullRequest& request) noexcept {
    return plainKind_ ? StreamBuffer::Process(request) : Process(request);
  }
  bool MixesEachFrameOnceOfKind() const noexcept {
    return plainKind_ ? StreamBuffer::MixesEachFrameOnce() : MixesEachFrameOnce();
  }
  void ResetForFirstUse() noexcept;
  // The frames of the own block a mix into d takes: from `skip` on, `n` of
  // them, inside the node's active time range; false for none.
  bool ActiveFrames(const AudioBlock& d, std::int32_t& skip, std::int32_t& n) const noexcept;
  // Where a mix that replaces the whole own block leaves each channel's
  // peak for the meter; null unless the meter takes only peaks, of float32
  // samples.
  float* MixPeaksFor(const AudioBlock& d) const noexcept {
    return mixPeaks_ != nullptr && meter_->Mode() == kMeterPeak && d.format == kFloat32 ? mixPeaks_ : nullptr;
  }
  // Meters the own block: from the peaks its mix took, when a single mix
  // wrote it this cycle and took them for every channel, else by reading
  // the block.
  void MeterOwnBlock(AudioBlock& b) noexcept;
  void ShapeMixPeaks();
  void CreateOwnBlock();
  // Sets the own block's channels, format and stride and gives it fresh
  // zeroed memory, marked silent.
  void ShapeOwnBlock();
  void DropOwnBlock() noexcept;
  // The request that pulls an input edge's source into this node's block,
  // or, without one, on into the request's.
  PullRequest EdgePull(const PullRequest& request, const InputEdge& edge) noexcept;
  bool PullInputs(const PullRequest& request) noexcept;
  // The one input whose mix this node can pass straight on into the
  // request's block, as the copy or addition of its own block would have
  // it, or null: the node's own block is then not written this cycle, so
  // nothing else may read it (no second consumer, capture tap, delay line
  // or hosted device), and its single source must mix each frame once.
  InputEdge* PassableInput(const PullRequest& request) const noexcept;
  bool PassInputThrough(const PullRequest& request, InputEdge& edge) noexcept;
  // Whether a mix of a source in this format with this pan, passing
  // through this node, gives its meter what it needs.
  bool MixPassesThrough(std::int32_t sourceFormat, const RampBuffer& pan) const noexcept;
  void RenderOwnBlock(const PullRequest& request) noexcept;
  // Counts a mix into the own block and the channels it writes.
  void NoteOwnBlockMix(const PullRequest& request) noexcept;
  // Whether a mix into the request's block (at this node's ramps) is the
  // commonest one: an addition channel for channel into samples already
  // there, at unity volume and centred pan, which the plain addition
  // kernel makes by itself; AddPlainly makes it.
  bool AddsPlainly(const PullRequest& request) const noexcept;
  void AddPlainly(const KernelArgs& args, std::int32_t skip, const PullRequest& request) noexcept;
  // Every other mix: works out the kernels for the layouts, ramps and
  // peaks (Mix's arguments).
  static void MixThroughContext(const KernelArgs& args, std::int32_t skip, const PullRequest& request,
                                const RampBuffer* volume, const RampBuffer* pan) noexcept;
  void BuildVolumeRamp(std::int64_t t0, std::int32_t frames) noexcept;
  void BuildPanRamp(std::int64_t t0, std::int32_t frames) noexcept;

  // Set by Configure where this node is a StreamBuffer itself, of no kind
  // derived from it.
  bool plainKind_ = false;
  std::int32_t format_;
  std::int32_t bytesPerSample_;
  std::int32_t sampleRate_ = 0;
  std::int32_t blockSize_ = 0;
  std::int32_t delay_ = 0;
  float panLawCentre_ = 1.0f;
  float panLawA_ = -2.0f;
  float panLawB_ = 3.0f;
  std::int32_t channels_;
  ChannelLayout layout_;
  std::int64_t startPosition_ = 0;
  std::atomic<std::int64_t> stagedEnd_{kNever};
  std::atomic<std::int64_t> stagedAvailableUntil_{0};
  std::int64_t endPosition_ = kNever;
  std::int64_t availableUntil_ = 0;
  std::atomic<std::int32_t> stagedCounter_{0};
  std::uint32_t appliedCounter_ = 0;
  std::uint32_t lastCycle_ = 0;
  std::uint8_t needsRender_ = 1;
  std::uint8_t inputsPending_ = 0;
  std::uint8_t tapPending_ = 0;
  std::atomic<std::int32_t> useCount_{0};
  std::atomic<InputEdge*> inputs_{nullptr};
  std::atomic<StreamBuffer*> tap_{nullptr};
  std::atomic<std::uint32_t> tapFirstChannel_{0};
  std::unique_ptr<MpscQueue> queue_;
  std::int32_t delayCapacity_ = 0;
  std::uint32_t writeIndex_ = 0;
  // Whether the own block stays in place and no hosted device writes it
  // (see TracksWrittenChannels); set with the block.
  bool ownBlockTracked_ = false;
  AlignedMemory blockMemory_;
  // The own block's record lives inside the node; block_ points at it
  // while the node has a block.
  AudioBlock* block_ = nullptr;
  AudioBlock blockRecord_;
  // The channels of the own block that may hold samples other than zero:
  // a silent block that a mix covers only in part needs zeroing only there
  // (the offline master has 128 channels, most of which nothing plays to).
  std::int32_t writtenFirst_ = 0;
  std::int32_t writtenEnd_ = 0;
  // The meter lives inside the node, so that the cycle finds it in the
  // node's own memory; meter_ points at it while the node has one.
  LevelMeter* meter_ = nullptr;
  LevelMeter meterRecords_;
  // The peaks a single mix that replaced the whole own block measured as
  // it wrote, or the mixes passing through took (negative where none was
  // taken), and the mixes into the own block this cycle (counted up to 2).
  // They are kept inside the node for up to two channels.
  float* mixPeaks_ = nullptr;
  float mixPeaksInPlace_[2] = {};
  std::unique_ptr<float[]> mixPeaksMemory_;
  std::uint8_t blockMixes_ = 0;
  // Set when a mix passed through this node this cycle: mixPeaks_ then
  // holds the peaks of what its own block would have held.
  std::uint8_t passedThrough_ = 0;
  std::atomic<float> baseVolume_{1.0f};
  std::atomic<float> basePan_{0.5f};
  RampBuffer volumeRamp_{1.0f};
  RampBuffer panRamp_{0.5f};
};
