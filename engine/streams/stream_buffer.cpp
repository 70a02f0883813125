/*
 * Runs one node of a pull-driven audio graph: it keeps the node's settings and input edges, and
 * each cycle gathers the inputs into an optional own block and mixes that on into the requester's.
 * Connect and Disconnect publish edges through atomic stores, so a running cycle can walk the list
 * meanwhile. In a cycle BeginCycle comes first: it applies messages and staged positions and
 * raises needsRender_, inputsPending_ and tapPending_. Process then works these flags off,
 * clearing each as its step finishes, so a call that returned false can be repeated and resumes
 * where it stopped. A node that qualifies leaves its own block unwritten and lets its single input
 * mix straight into the requester's.
 */
#include "engine/streams/stream_buffer.h"

#include <cstring>
#include <iterator>
#include <typeinfo>

#include "engine/messages/engine_message.h"

namespace {

// One count shared by all nodes. Compare it for equality with a remembered value; its size says
// nothing about which node changed.
std::atomic<std::uint32_t> gGraphGeneration{1};

void GraphChanged() noexcept { gGraphGeneration.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace

std::uint32_t StreamBuffer::GraphGeneration() noexcept { return gGraphGeneration.load(std::memory_order_acquire); }

StreamBuffer::StreamBuffer(std::int32_t format, ChannelLayout layout) noexcept
    : format_(format), bytesPerSample_(BytesPerSample(format)), channels_(LayoutChannels(layout)), layout_(layout) {}

// Passes no engine, so nothing waits for a cycle: the cycle must already be done with this node.
// The sources must still be alive, because their use counts are lowered here. Edges in which this
// node is itself the source are not touched.
StreamBuffer::~StreamBuffer() {
  DisconnectAll(nullptr);
  if (queue_ != nullptr) queue_->ReleaseAll();
}

void StreamBuffer::Write(const AudioBlock&, std::int32_t, std::int32_t) noexcept {}

// Checks every value before changing anything, so false leaves the node as it was. A zero
// bytesPerSample_ here means the constructor was given a format without a known sample size.
bool StreamBuffer::Configure(const StreamBufferSettings& s) {
  if (s.sampleRate <= 0 || s.blockSize <= 0 || s.delay < 0 || bytesPerSample_ == 0 || channels_ <= 0) return false;
  GraphChanged();
  sampleRate_ = s.sampleRate;
  // The ramps hold one value set per block, so they follow the block size. Dropping the block
  // makes the step below build a new one with the right capacity; with size and delay unchanged,
  // the old block and its samples stay.
  if (s.blockSize != blockSize_) {
    blockSize_ = s.blockSize;
    volumeRamp_.Allocate(blockSize_);
    panRamp_.Allocate(blockSize_);
    DropOwnBlock();
  }
  if (s.delay != delay_) {
    delay_ = s.delay;
    DropOwnBlock();
  }
  if (!s.hasBlock) DropOwnBlock();
  if (s.hasBlock && block_ == nullptr) CreateOwnBlock();
  if (s.hasMeter) {
    // The mode from the settings is taken when the meter is newly attached. A node that already
    // has one keeps its mode, which SetMeterMode changes.
    if (meter_ == nullptr) {
      meterRecords_.SetMode(s.meterMode);
      meter_ = &meterRecords_;
    }
  } else {
    meter_ = nullptr;
  }
  // Worked out here and not in the constructor, where typeid would name StreamBuffer for derived
  // kinds too. Until then the flag is false and calls go through the virtual functions, which is
  // right for every kind.
  plainKind_ = typeid(*this) == typeid(StreamBuffer);
  panLawCentre_ = s.panLawCentreGain;
  // A and B are the coefficients of A*x*x + B*x, the curve that is 0 at x = 0, the centre gain at
  // x = 0.5 and 1 at x = 1. A centre gain of 1 gives A = -2 and B = 3, and at 0.5 that is -0.5 +
  // 1.5 = 1.
  panLawA_ = 2.0f - 4.0f * panLawCentre_;
  panLawB_ = 1.0f - panLawA_;
  if (meter_ != nullptr) meter_->Configure(channels_, sampleRate_, blockSize_);
  ShapeMixPeaks();
  return true;
}

// Needs block_, meter_ and channels_ settled, so callers run it last. -1 marks a channel whose
// peak was not taken, which a real peak can never be.
void StreamBuffer::ShapeMixPeaks() {
  mixPeaksMemory_.reset();
  mixPeaks_ = nullptr;
  if (meter_ == nullptr || block_ == nullptr) return;
  if (channels_ <= std::int32_t(std::size(mixPeaksInPlace_))) {
    mixPeaks_ = mixPeaksInPlace_;
  } else {
    mixPeaksMemory_ = std::make_unique<float[]>(std::size_t(channels_));
    mixPeaks_ = mixPeaksMemory_.get();
  }
  std::fill_n(mixPeaks_, channels_, -1.0f);
}

// Peaks of separate mixes cannot be joined into the peak of their sum, hence the demand for
// exactly one mix. One channel without a peak sends the whole block to Measure; the negated
// comparison also catches NaN.
void StreamBuffer::MeterOwnBlock(AudioBlock& b) noexcept {
  const float* peaks = blockMixes_ == 1 && !b.silent ? MixPeaksFor(b) : nullptr;
  for (std::int32_t c = 0; peaks != nullptr && c < channels_; ++c)
    if (!(peaks[c] >= 0.0f)) peaks = nullptr;
  if (peaks != nullptr) {
    meter_->TakeBlockPeaks(b, [peaks](std::int32_t c) { return peaks[c]; });
  } else {
    meter_->Measure(b);
  }
}

void StreamBuffer::CreateOwnBlock() {
  // With a delay the line holds at least delay plus one block, rounded up to whole blocks, so the
  // block being written never wraps. For blocks of 256, delays of 1 and 256 both give 512 frames,
  // and 257 gives 256 * (1 + 2) = 768.
  delayCapacity_ = delay_ == 0 ? blockSize_ : blockSize_ * ((delay_ - 1) / blockSize_ + 2);
  writeIndex_ = 0;
  ownBlockTracked_ = delay_ == 0 && !IsActive();
  blockRecord_ = AudioBlock();
  block_ = &blockRecord_;
  block_->position = -1;
  block_->frames = blockSize_;
  ShapeOwnBlock();
}

// Needs delayCapacity_ set: the stride spans the whole delay line, not one block. The memory is
// replaced, so audio still in the line is lost, and the written-channel range starts empty to
// match the zeroed samples.
void StreamBuffer::ShapeOwnBlock() {
  block_->channels = channels_;
  block_->format = format_;
  block_->bytesPerSample = static_cast<std::uint32_t>(bytesPerSample_);
  block_->channelStride = static_cast<std::uint32_t>(delayCapacity_ * bytesPerSample_);
  blockMemory_ = AllocateAligned(std::size_t(block_->channelStride) * std::size_t(channels_));
  block_->data = blockMemory_.get();
  block_->silent = 1;
  writtenFirst_ = writtenEnd_ = 0;
}

void StreamBuffer::DropOwnBlock() noexcept {
  block_ = nullptr;
  blockMemory_.reset();
  delayCapacity_ = 0;
}

bool StreamBuffer::SetFormat(std::int32_t format, ChannelLayout layout) {
  if (format == format_ && layout == layout_) return true;
  if (BytesPerSample(format) == 0 || LayoutChannels(layout) <= 0) return false;
  GraphChanged();
  format_ = format;
  bytesPerSample_ = BytesPerSample(format);
  channels_ = LayoutChannels(layout);
  layout_ = layout;
  if (block_ != nullptr) ShapeOwnBlock();
  if (meter_ != nullptr) meter_->Configure(channels_, sampleRate_, blockSize_);
  ShapeMixPeaks();
  return true;
}

void StreamBuffer::SetMeterMode(std::uint8_t mode) noexcept {
  if (meter_ != nullptr) meter_->SetMode(mode);
}

// Run by Connect when the source has no consumer yet. It takes over the staged positions at once
// and empties the delay line, so that audio left from an earlier use is not heard again.
void StreamBuffer::ResetForFirstUse() noexcept {
  const std::int32_t staged = stagedCounter_.load(std::memory_order_acquire);
  appliedCounter_ = static_cast<std::uint32_t>(staged);
  endPosition_ = stagedEnd_.load(std::memory_order_relaxed);
  availableUntil_ = stagedAvailableUntil_.load(std::memory_order_relaxed);
  lastCycle_ = 0;
  needsRender_ = 1;
  inputsPending_ = 0;
  tapPending_ = 0;
  if (block_ != nullptr) {
    block_->position = -1;
    if (delay_ != 0) {
      std::memset(blockMemory_.get(), 0, std::size_t(block_->channelStride) * std::size_t(channels_));
      writeIndex_ = 0;
    }
  }
}

// New edges go in at the head of the list, so the latest connection is pulled and mixed first. The
// edge is filled in completely before the release store to inputs_ makes it visible to the cycle.
bool StreamBuffer::Connect(StreamBuffer* source, std::int32_t destinationFirstChannel,
                           ChannelLayout destinationLayout, std::int32_t sourceFirstChannel,
                           ChannelLayout sourceLayout) {
  if (source == nullptr || source == this || destinationFirstChannel < 0 || sourceFirstChannel < 0) return false;
  // A destination range that is too wide is cut: stereo into channel 1 of a two-channel node
  // leaves one channel. A source range that does not fit is refused instead.
  if (destinationFirstChannel + LayoutChannels(destinationLayout) > channels_) {
    if (destinationFirstChannel >= channels_) return false;
    destinationLayout = ShrinkLayout(destinationLayout, channels_ - destinationFirstChannel);
  }
  if (sourceFirstChannel + LayoutChannels(sourceLayout) > source->channels_) return false;
  if (source->useCount_.load(std::memory_order_acquire) == 0) source->ResetForFirstUse();

  InputEdge* edge = TakeInputEdge();
  edge->destinationFirstChannel = destinationFirstChannel;
  edge->destinationLayout = destinationLayout;
  edge->sourceFirstChannel = sourceFirstChannel;
  edge->sourceLayout = sourceLayout;
  edge->done = 0;
  edge->deferredCycle = 0;
  edge->rendering.store(0, std::memory_order_relaxed);
  edge->source.store(source, std::memory_order_relaxed);
  edge->next.store(inputs_.load(std::memory_order_relaxed), std::memory_order_relaxed);
  // Raised before the edge is published: PassableInput lets a source leave its own block unwritten
  // while its count is 1, and a second consumer must not find it so.
  source->useCount_.fetch_add(1, std::memory_order_acq_rel);
  if (source->IsActive()) source->OnActiveSourceConnected();
  inputs_.store(edge, std::memory_order_release);
  GraphChanged();
  return true;
}

// Removes one edge, the most recently connected from this source; further edges from it stay.
void StreamBuffer::Disconnect(StreamBuffer* source, EngineCycleControl* engine) noexcept {
  InputEdge* previous = nullptr;
  InputEdge* edge = inputs_.load(std::memory_order_relaxed);
  while (edge != nullptr && edge->source.load(std::memory_order_relaxed) != source) {
    previous = edge;
    edge = edge->next.load(std::memory_order_relaxed);
  }
  if (edge == nullptr) return;
  GraphChanged();
  source->useCount_.fetch_sub(1, std::memory_order_acq_rel);
  // A cycle already standing on this edge now finds no source and skips it. The edge's own next
  // stays intact, so that walk can still go on to the rest of the list.
  edge->source.store(nullptr, std::memory_order_release);
  InputEdge* next = edge->next.load(std::memory_order_relaxed);
  if (previous == nullptr) {
    inputs_.store(next, std::memory_order_release);
  } else {
    previous->next.store(next, std::memory_order_release);
  }
  // The edge may be handed out again once returned, so a cycle that could still hold it has to end
  // first. Pass a null engine only when no cycle can be walking this node.
  if (engine != nullptr) engine->WaitCycleEnd();
  ReturnInputEdge(edge);
}

void StreamBuffer::DisconnectAll(EngineCycleControl* engine) noexcept {
  // Unhooks the whole list in one step, so a single wait covers all edges before they are
  // returned.
  InputEdge* edge = inputs_.exchange(nullptr, std::memory_order_acq_rel);
  if (edge == nullptr) return;
  GraphChanged();
  if (engine != nullptr) engine->WaitCycleEnd();
  while (edge != nullptr) {
    InputEdge* next = edge->next.load(std::memory_order_relaxed);
    if (StreamBuffer* source = edge->source.load(std::memory_order_relaxed)) {
      source->useCount_.fetch_sub(1, std::memory_order_acq_rel);
    }
    ReturnInputEdge(edge);
    edge = next;
  }
}

void StreamBuffer::EnsureMessageQueue() {
  if (queue_ == nullptr) queue_ = std::make_unique<MpscQueue>();
}

std::uint32_t StreamBuffer::Post(EngineMessage* message, const void* owner) noexcept {
  if (queue_ == nullptr) return 0;
  message->owner.store(owner, std::memory_order_relaxed);
  const std::uint32_t id = NextEngineMessageId();
  message->id.store(id, std::memory_order_relaxed);
  message->state.store(kMessagePosted, std::memory_order_release);
  // From here the draining side may handle the message at any moment, so its fields are set before
  // the push and the id is returned from the local copy.
  queue_->Push(message);
  return id;
}

void StreamBuffer::StagePositions(std::int64_t endPosition, std::int64_t availableUntil) noexcept {
  stagedEnd_.store(endPosition, std::memory_order_relaxed);
  stagedAvailableUntil_.store(availableUntil, std::memory_order_relaxed);
  const std::int32_t n = stagedCounter_.load(std::memory_order_relaxed);
  // Keeps the counter odd, going 0, 1, 3, 5, so it differs from the value last applied. The
  // release store publishes both positions, which BeginCycle reads after its acquire load. Of
  // several stagings between two cycles the last one counts.
  stagedCounter_.store((n + 1) | 1, std::memory_order_release);
}

void StreamBuffer::SetCaptureTap(StreamBuffer* tap, std::uint32_t firstChannel) noexcept {
  // Stored before the pointer's release, so a cycle that sees the new tap also sees its first
  // channel.
  tapFirstChannel_.store(firstChannel, std::memory_order_relaxed);
  tap_.store(tap, std::memory_order_release);
}

void StreamBuffer::BeginCycle(const CycleStart& cycle) noexcept {
  // A node with several consumers is reached once through each of them; the first visit does the
  // work and the others return here.
  if (cycle.cycleCounter == lastCycle_) return;
  lastCycle_ = cycle.cycleCounter;
  if (queue_ != nullptr) queue_->Drain();
  const auto staged = static_cast<std::uint32_t>(stagedCounter_.load(std::memory_order_acquire));
  if (staged != appliedCounter_) {
    appliedCounter_ = staged;
    endPosition_ = stagedEnd_.load(std::memory_order_relaxed);
    availableUntil_ = stagedAvailableUntil_.load(std::memory_order_relaxed);
  }
  InputEdge* edge = inputs_.load(std::memory_order_acquire);
  inputsPending_ = edge != nullptr ? 1 : 0;
  for (; edge != nullptr; edge = edge->next.load(std::memory_order_acquire)) {
    edge->done = 0;
    StreamBuffer* source = edge->source.load(std::memory_order_acquire);
    // An edge whose deferredCycle carries this cycle's number is passed over, so its source is not
    // begun from here.
    if (source != nullptr && edge->deferredCycle != cycle.cycleCounter) {
      const CycleStart inner{cycle.cycleCounter, edge->sourceFirstChannel, edge->sourceLayout, cycle.position,
                             cycle.frames,       cycle.transport,          cycle.engine};
      source->BeginCycleOfKind(inner);
    }
  }
  needsRender_ = 1;
  tapPending_ = tap_.load(std::memory_order_acquire) != nullptr ? 1 : 0;
}

PullRequest StreamBuffer::EdgePull(const PullRequest& request, const InputEdge& edge) noexcept {
  // Written field by field: the request was itself just written so by the
  // pull above, and a copy of the whole record would wait for those stores.
  PullRequest pull;
  pull.engine = request.engine;
  pull.destinationLayout = edge.destinationLayout;
  pull.sourceFirstChannel = edge.sourceFirstChannel;
  pull.sourceLayout = edge.sourceLayout;
  pull.transport = request.transport;
  // With an own block the input mixes into that, at this node's ramps. Without one the request's
  // destination node and its ramps apply, and the channel offsets add up: edge channel 2 in a
  // request starting at channel 4 lands on 6.
  if (block_ != nullptr) {
    pull.destinationNode = this;
    pull.destinationFirstChannel = edge.destinationFirstChannel;
    pull.destination = block_;
  } else {
    pull.destinationNode = request.destinationNode;
    pull.destinationFirstChannel = edge.destinationFirstChannel + request.destinationFirstChannel;
    pull.destination = request.destination;
    pull.via = request.via;
  }
  return pull;
}

// Say inputs A, B and C, with B not ready: A mixes and is marked done, B returns false, and C is
// rendered without mixing. The next call skips A, mixes B, then C.
bool StreamBuffer::PullInputs(const PullRequest& request) noexcept {
  // The inputs mix in their order, whichever of them has to wait for a
  // worker: once one is not done, the later ones are only rendered, pulled
  // into a block without samples (which mixes nothing and leaves them to
  // do), and they mix when the pull comes back, after it. The float sums,
  // and so the bytes, are those of a pull on one thread.
  AudioBlock unmixed;
  bool allDone = true;
  for (InputEdge* edge = inputs_.load(std::memory_order_acquire); edge != nullptr;
       edge = edge->next.load(std::memory_order_acquire)) {
    if (edge->done) continue;
    StreamBuffer* source = edge->source.load(std::memory_order_acquire);
    if (source == nullptr) continue;
    PullRequest pull = EdgePull(request, *edge);
    // Also false when the request itself came without samples. The edge then stays not done, so
    // its audio is still mixed by a later pull.
    const bool mixes = allDone && (pull.destination == nullptr || pull.destination->data != nullptr);
    if (edge->rendering.load(std::memory_order_acquire) != 0) {
      // A worker renders the source: a pull that mixes nothing now need
      // not wait for it.
      if (!mixes) {
        allDone = false;
        continue;
      }
      if (request.engine != nullptr) {
        request.engine->AwaitSourceRendered(edge->rendering);
      } else {
        SpinUntilClear(edge->rendering);
      }
    }
    if (!mixes && pull.destination != nullptr) {
      unmixed = *pull.destination;
      unmixed.data = nullptr;
      pull.destination = &unmixed;
    }
    const bool done = source->ProcessOfKind(pull);
    if (mixes) edge->done = done ? 1 : 0;
    allDone = allDone && mixes && done;
  }
  return allDone;
}

void StreamBuffer::RenderOwnBlock(const PullRequest& request) noexcept {
  AudioBlock& b = *block_;
  // Cleared first, so that a repeated Process does not reset a block that some inputs have already
  // mixed into.
  needsRender_ = 0;
  b.position = request.destination != nullptr ? request.destination->position : b.position;
  b.silent = 1;
  blockMixes_ = 0;
  passedThrough_ = 0;
  if (mixPeaks_ != nullptr) std::fill_n(mixPeaks_, channels_, -1.0f);
  const bool noInputs = inputs_.load(std::memory_order_acquire) == nullptr;
  if (delay_ != 0) {
    // Moves on to the next block-sized slot of the line: with 768 frames and blocks of 256, the
    // index runs 256, 512, 0.
    writeIndex_ += static_cast<std::uint32_t>(b.frames);
    if (writeIndex_ >= static_cast<std::uint32_t>(delayCapacity_)) writeIndex_ = 0;
    b.data = blockMemory_.get() + std::size_t(writeIndex_) * std::size_t(bytesPerSample_);
    // The slot still holds audio from an earlier round of the line, so silence has to be written
    // out, or it would come back after the delay.
    if (noInputs) {
      ZeroAudioBlock(b, 0, b.frames);
      b.silent = 0;
    }
  }
  // Must come before the inputs are pulled, since they mix into this block at these ramps.
  BuildRamps(b, b.frames);
  if (noInputs && meter_ != nullptr) meter_->Decay();
}

// The end position is exclusive. A block of 256 frames at 1000 with start 1100 and end 1200 is
// first cut to n = 200, then gives skip = 100 and n = 100.
bool StreamBuffer::ActiveFrames(const AudioBlock& d, std::int32_t& skip, std::int32_t& n) const noexcept {
  n = block_->frames;
  const std::int64_t t = d.position;
  if (endPosition_ < t + n) {
    if (endPosition_ < t) return false;
    n = static_cast<std::int32_t>(endPosition_ - t);
  }
  skip = 0;
  if (t < startPosition_) {
    skip = static_cast<std::int32_t>(std::min<std::int64_t>(startPosition_ - t, n));
    n -= skip;
  }
  return n > 0;
}

void StreamBuffer::MixActiveRange(const std::uint8_t* source, std::uint32_t stride, const PullRequest& request) noexcept {
  std::int32_t skip = 0, n = 0;
  if (!ActiveFrames(*request.destination, skip, n)) return;
  KernelArgs args;
  args.sourceFormat = format_;
  args.sourceStride = stride;
  args.frames = n;
  args.source = source + std::size_t(skip) * std::size_t(bytesPerSample_);
  Mix(args, skip, request, nullptr, nullptr);
}

void StreamBuffer::MixBlock(const PullRequest& request) noexcept {
  const AudioBlock& b = *block_;
  if (delay_ == 0) {
    MixActiveRange(b.Channel(request.sourceFirstChannel), b.channelStride, request);
    return;
  }
  std::int32_t skip = 0, n = 0;
  if (!ActiveFrames(*request.destination, skip, n)) return;
  KernelArgs args;
  args.sourceFormat = format_;
  args.sourceStride = b.channelStride;
  const std::size_t channelOffset = std::size_t(request.sourceFirstChannel) * b.channelStride;
  // Reads delay_ frames behind the write slot. With a capacity of 768, delay 300, write index 256
  // and no skip, read is -44 and becomes 724: 44 frames come from the end of the line and 212 from
  // its start. The delay is less than the capacity, so one correction is enough.
  std::int64_t read = std::int64_t(writeIndex_) + skip - delay_;
  if (read < 0) read += delayCapacity_;
  const std::int32_t first = static_cast<std::int32_t>(std::min<std::int64_t>(n, delayCapacity_ - read));
  args.frames = first;
  args.source = blockMemory_.get() + channelOffset + std::size_t(read) * std::size_t(bytesPerSample_);
  Mix(args, skip, request, nullptr, nullptr);
  if (first < n) {
    args.frames = n - first;
    args.source = blockMemory_.get() + channelOffset;
    Mix(args, skip + first, request, nullptr, nullptr);
  }
}

bool StreamBuffer::GatherOwnBlock(const PullRequest& request) noexcept {
  AudioBlock& b = *block_;
  if (needsRender_) RenderOwnBlock(request);
  if (inputsPending_) {
    // inputsPending_ stays set on failure, so the next call comes back to the inputs without
    // rendering again.
    if (!PullInputs(request)) return false;
    inputsPending_ = 0;
    if (meter_ != nullptr) MeterOwnBlock(b);
    // Nothing was mixed, so the slot still holds old samples that would be heard once the delay
    // has passed.
    if (delay_ != 0 && b.silent) {
      ZeroAudioBlock(b, 0, b.frames);
      b.silent = 0;
    }
  }
  // The tap gets the finished block, with this node's volume and pan in it but ahead of its delay.
  // At overload level 4 or above the block is not written, and the cleared flag means it is not
  // offered again this cycle.
  if (tapPending_) {
    StreamBuffer* tap = tap_.load(std::memory_order_acquire);
    const std::int32_t overload = request.engine != nullptr ? request.engine->OverloadLevel() : 0;
    if (tap != nullptr && overload < 4) {
      const auto first = static_cast<std::int32_t>(tapFirstChannel_.load(std::memory_order_relaxed));
      if (first < b.channels) {
        tap->Write(b, first, std::min(b.channels - first, tap->Channels()));
      }
    }
    tapPending_ = 0;
  }
  return true;
}

// Without a block each input mixes straight into the request's destination, so one frame may be
// written several times.
bool StreamBuffer::MixesEachFrameOnce() const noexcept { return block_ != nullptr && plainKind_; }

// A node already rendered this cycle does not qualify, so after a pass that was not ready the
// retry takes the ordinary way through the own block.
InputEdge* StreamBuffer::PassableInput(const PullRequest& request) const noexcept {
  const AudioBlock* d = request.destination;
  const StreamBuffer* to = request.destinationNode;
  if (!needsRender_ || !inputsPending_ || d == nullptr || d->data == nullptr || to == nullptr || request.via != nullptr)
    return nullptr;
  // One input of this node's own shape from a plain node: what most nodes
  // lack (a track's sound ring, a device port, a mono source), so it is
  // asked first.
  InputEdge* edge = inputs_.load(std::memory_order_acquire);
  if (edge == nullptr || edge->next.load(std::memory_order_acquire) != nullptr || edge->done) return nullptr;
  if (edge->destinationFirstChannel != 0 || edge->destinationLayout != layout_ || edge->sourceFirstChannel != 0 ||
      edge->sourceLayout != layout_)
    return nullptr;
  const StreamBuffer* source = edge->source.load(std::memory_order_acquire);
  if (source == nullptr || !source->MixesEachFrameOnceOfKind() || edge->rendering.load(std::memory_order_acquire) != 0)
    return nullptr;
  // Each of these would read the own block, which a pass leaves unwritten.
  if (!ownBlockTracked_ || tap_.load(std::memory_order_acquire) != nullptr ||
      useCount_.load(std::memory_order_acquire) != 1)
    return nullptr;
  if (format_ != kFloat32 || d->format != kFloat32 || d->frames != block_->frames) return nullptr;
  if (meter_ != nullptr && meter_->Mode() != kMeterPeak) return nullptr;
  // The whole block, channel for channel, at the destination's unity volume
  // and centred pan: a plain copy or addition, which the source's mix can
  // make itself.
  if (request.sourceFirstChannel != 0 || request.sourceLayout != layout_ || request.destinationLayout != layout_)
    return nullptr;
  if (to->volumeRamp_.active || to->volumeRamp_.value != 1.0f || to->panRamp_.active || to->panRamp_.value != 0.5f)
    return nullptr;
  // Outside the active range MixBlock would cut frames off, which a mix passed straight on would
  // not do.
  if (startPosition_ > d->position || endPosition_ < d->position + d->frames) return nullptr;
  return edge;
}

bool StreamBuffer::PassInputThrough(const PullRequest& request, InputEdge& edge) noexcept {
  // Even for a block that may stay unwritten this sets the position and ramps and clears the peaks
  // and mix counts that the outcome is judged by below.
  RenderOwnBlock(request);
  PullRequest pull = request;
  pull.via = this;
  edge.done = edge.source.load(std::memory_order_acquire)->ProcessOfKind(pull) ? 1 : 0;
  if (!edge.done) return false;
  inputsPending_ = 0;
  AudioBlock& b = *block_;
  if (passedThrough_ && blockMixes_ == 0) {
    if (meter_ != nullptr) {
      const float* peaks = mixPeaks_;
      // A channel that no mix took a peak for still holds -1 and is metered as 0.
      meter_->TakeBlockPeaks(b, [peaks](std::int32_t c) { return std::max(peaks[c], 0.0f); });
    }
    return true;
  }
  // Nothing came, or the mix went into the own block after all.
  if (meter_ != nullptr) MeterOwnBlock(b);
  if (!b.silent) MixBlock(request);
  return true;
}

bool StreamBuffer::Process(const PullRequest& request) noexcept {
  if (block_ == nullptr) return PullInputs(request);
  if (InputEdge* edge = PassableInput(request)) return PassInputThrough(request, *edge);
  if (!GatherOwnBlock(request)) return false;
  // A silent block with a delay line is still mixed, because earlier audio may be due out of it. A
  // request without samples ends here with the own block ready, and a later one in the same cycle
  // goes straight on to MixBlock.
  if ((block_->silent && delay_ == 0) || request.destination == nullptr || request.destination->data == nullptr) {
    return true;
  }
  MixBlock(request);
  return true;
}
