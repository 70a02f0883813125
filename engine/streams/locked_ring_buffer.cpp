#include "engine/streams/locked_ring_buffer.h"

#include <algorithm>
#include <new>

#include "engine/kernels/kernel_tables.h"

namespace {

// The smallest page of the systems the engine runs on.
constexpr std::size_t kPageBytes = 4096;
// The cache line of the processors the engine runs on.
constexpr std::size_t kLineBytes = 64;

}  // namespace

LockedRingBuffer::LockedRingBuffer(std::int32_t format, ChannelLayout layout, std::int32_t capacityFrames) noexcept
    : StreamBuffer(format, layout) {
  const std::size_t bytes = capacityFrames > 0 && Channels() > 0
                                ? std::size_t(BytesPerSample(format)) * std::size_t(Channels()) * std::size_t(capacityFrames)
                                : 0;
  memory_ = CommitLockedMemory(bytes);
  capacity_ = memory_.data != nullptr ? capacityFrames : 0;
  // Every page is written once now, locked or not: a locked page may still
  // be mapped in only on its first write, and the first fill of a fresh
  // ring then spends most of its time there.
  if (memory_.data != nullptr) {
    auto* bytesOf = static_cast<volatile std::uint8_t*>(memory_.data);
    for (std::size_t at = 0; at < memory_.size; at += kPageBytes) bytesOf[at] = 0;
  }
  // A ring mixes into blocks of whatever size pulls it, and never more than
  // it holds; until it is configured its ramps cover its whole capacity.
  // Without memory for them it mixes nothing, like a ring without memory.
  try {
    MutableVolumeRamp().Allocate(capacity_);
    MutablePanRamp().Allocate(capacity_);
  } catch (const std::bad_alloc&) {
    MutableVolumeRamp().Allocate(0);
  }
}

std::int32_t LockedRingBuffer::RingIndex(std::int64_t position) const noexcept {
  const std::int64_t index = position % capacity_;
  return static_cast<std::int32_t>(index < 0 ? index + capacity_ : index);
}

LockedRingBuffer::~LockedRingBuffer() { ReleaseMemory(); }

std::uint8_t* LockedRingBuffer::FrameAt(std::int32_t channel, std::int64_t index) const noexcept {
  const std::size_t stride = std::size_t(capacity_) * std::size_t(BytesPerSampleOf());
  return static_cast<std::uint8_t*>(memory_.data) + std::size_t(channel) * stride +
         std::size_t(index) * std::size_t(BytesPerSampleOf());
}

void LockedRingBuffer::Write(const AudioBlock& w, std::int32_t firstChannel, std::int32_t channels) noexcept {
  if (capacity_ == 0 || w.position < 0 || w.frames <= 0 || w.frames > capacity_) return;
  channels = std::min(channels, Channels());
  if (firstChannel < 0 || channels <= 0 || firstChannel + channels > w.channels) return;
  const std::int32_t start = RingIndex(w.position);
  const std::int32_t first = std::min(w.frames, capacity_ - start);
  const SampleKernel convert = SampleKernels().PlainKernels[KernelIndex(kKernelModeReplace, w.format, Format())];
  const auto part = [&](std::int32_t from, std::int32_t index, std::int32_t frames) {
    if (frames <= 0) return;
    if (w.silent || convert == nullptr) {
      for (std::int32_t c = 0; c < channels; ++c) {
        std::fill_n(FrameAt(c, index), std::size_t(frames) * std::size_t(BytesPerSampleOf()), std::uint8_t{0});
      }
      return;
    }
    KernelArgs args;
    args.frames = frames;
    args.channels = channels;
    args.source = w.Channel(firstChannel) + std::size_t(from) * w.bytesPerSample;
    args.sourceFormat = w.format;
    args.sourceStride = w.channelStride;
    args.destination = FrameAt(0, index);
    args.destinationFormat = Format();
    args.destinationStride = static_cast<std::uint32_t>(capacity_ * BytesPerSampleOf());
    convert(args);
  };
  part(0, start, first);
  part(first, 0, w.frames - first);
  SetAvailableUntil(w.position + w.frames);
}

void LockedRingBuffer::FillSlots(std::int32_t channel, std::int32_t slot, const void* source,
                                 std::int32_t sourceFormat, std::int32_t frames) noexcept {
  if (capacity_ == 0 || channel < 0 || channel >= Channels() || slot < 0 || frames <= 0 || slot + frames > capacity_)
    return;
  const SampleKernel convert =
      source != nullptr ? SampleKernels().PlainKernels[KernelIndex(kKernelModeReplace, sourceFormat, Format())] : nullptr;
  if (convert == nullptr) {
    std::fill_n(FrameAt(channel, slot), std::size_t(frames) * std::size_t(BytesPerSampleOf()), std::uint8_t{0});
    return;
  }
  KernelArgs args;
  args.frames = frames;
  args.channels = 1;
  args.source = source;
  args.sourceFormat = sourceFormat;
  args.destination = FrameAt(channel, slot);
  args.destinationFormat = Format();
  convert(args);
}

bool LockedRingBuffer::Process(const PullRequest& request) noexcept {
  if (request.engine != nullptr && request.engine->OverloadLevel() > 2) return true;
  const AudioBlock& d = *request.destination;
  if (capacity_ == 0 || d.data == nullptr) return true;
  std::int32_t n = std::min(d.frames, RampCapacity());
  BuildRamps(d, n);
  const RampBuffer* volume = nullptr;
  const RampBuffer* pan = nullptr;
  if (StreamBuffer* node = request.RampNode()) {
    if (VolumeRamp().value != 1.0f || VolumeRamp().active) {
      CombineVolume(MutableVolumeRamp(), node->VolumeRamp(), n);
      volume = &VolumeRamp();
    }
    if (PanRamp().value != 0.5f || PanRamp().active) {
      CombinePan(MutablePanRamp(), node->PanRamp(), n);
      pan = &PanRamp();
    }
  }
  const std::int64_t t = d.position;
  const std::int64_t available = std::min(AvailableUntil(), EndPosition());
  if (available <= t) return true;
  n = static_cast<std::int32_t>(std::min<std::int64_t>(n, available - t));
  // Frames before the start, and frames the ring has already written over,
  // are not mixed.
  const std::int64_t oldestHeld = AvailableUntil() - capacity_;
  const std::int64_t firstMixed = std::max({t, StartPosition(), oldestHeld});
  if (firstMixed >= t + n) return true;
  const auto skip = static_cast<std::int32_t>(firstMixed - t);
  const std::int32_t index = RingIndex(firstMixed);
  const std::int32_t count = n - skip;
  const std::int32_t first = std::min(count, capacity_ - index);
  KernelArgs args;
  args.sourceFormat = Format();
  args.sourceStride = static_cast<std::uint32_t>(capacity_ * BytesPerSampleOf());
  args.frames = first;
  args.source = FrameAt(request.sourceFirstChannel, index);
  Mix(args, skip, request, volume, pan);
  if (first < count) {
    args.frames = count - first;
    args.source = FrameAt(request.sourceFirstChannel, 0);
    Mix(args, skip + first, request, volume, pan);
  }
  return true;
}

void LockedRingBuffer::BeginCycle(const CycleStart& cycle) noexcept {
  StreamBuffer::BeginCycle(cycle);
  // The cycle's frames were fed long ago and have left the caches; each
  // channel is a short run that the processor's own prefetching barely
  // gets going on before it ends. They are asked for now, while the cycle
  // renders the nodes pulled before this one. A ring of a few blocks (an
  // offline render feeding before every cycle) was written moments ago and
  // is not asked for.
  PrefetchFrames(cycle.firstChannel, LayoutChannels(cycle.layout), cycle.position, cycle.frames);
}

void LockedRingBuffer::PrefetchFrames(std::int32_t firstChannel, std::int32_t channels, std::int64_t position,
                                      std::int32_t frames) const noexcept {
  if (capacity_ == 0 || std::size_t(capacity_) * std::size_t(BytesPerSampleOf()) * std::size_t(Channels()) <= kCachedRingBytes)
    return;
  const std::int64_t until = std::min({position + std::min(frames, capacity_), AvailableUntil(), EndPosition()});
  const std::int64_t from = std::max({position, StartPosition(), AvailableUntil() - capacity_});
  if (until <= from || firstChannel < 0) return;
  const std::int32_t index = RingIndex(from);
  const auto count = static_cast<std::int32_t>(until - from);
  const std::int32_t first = std::min(count, capacity_ - index);
  const std::size_t bytes = std::size_t(BytesPerSampleOf());
  const auto run = [&](std::int32_t channel, std::int32_t at, std::int32_t length) {
    const std::uint8_t* p = FrameAt(channel, at);
    for (std::size_t offset = 0; offset < std::size_t(length) * bytes; offset += kLineBytes) __builtin_prefetch(p + offset);
  };
  for (std::int32_t c = firstChannel; c < std::min(firstChannel + channels, Channels()); ++c) {
    run(c, index, first);
    if (first < count) run(c, 0, count - first);
  }
}
