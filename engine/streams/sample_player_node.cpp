#include "engine/streams/sample_player_node.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/kernels/kernel_tables.h"
#include "engine/streams/audio_block.h"
#include "engine/streams/channel_layout.h"

namespace {

constexpr std::uint32_t kRingMask = SamplePlayerNode::kRingEntries - 1;

// True when index a lies after b on the free-running index line.
bool IndexAfter(std::uint32_t a, std::uint32_t b) noexcept { return static_cast<std::int32_t>(a - b) > 0; }

}  // namespace

SamplePlayerNode::SamplePlayerNode(ChannelLayout layout, std::vector<SharedClickSamples> sounds)
    : StreamBuffer(kInt16, layout), sounds_(std::move(sounds)) {}

std::uint32_t SamplePlayerNode::ProducerReadIndex() const noexcept {
  const std::uint32_t read = readIndex_.load(std::memory_order_acquire);
  const std::uint32_t mark = flushMark_.load(std::memory_order_relaxed);
  return IndexAfter(mark, read) ? mark : read;
}

bool SamplePlayerNode::QueueClick(std::int64_t start, double gainDb, std::int32_t sound) noexcept {
  if (sounds_.empty()) return false;
  sound = std::clamp<std::int32_t>(sound, 0, static_cast<std::int32_t>(sounds_.size()) - 1);
  const std::uint32_t write = writeIndex_.load(std::memory_order_relaxed);
  if (write - ProducerReadIndex() > kRingMask) return false;
  const ClickSamples* samples = sounds_[std::size_t(sound)].get();
  ClickRequest& entry = ring_[write & kRingMask];
  entry.start = start;
  entry.gain = std::pow(10.0, gainDb / 20.0);
  entry.frames = samples != nullptr ? static_cast<std::uint32_t>(samples->size()) : 0;
  entry.sound = sound;
  writeIndex_.store(write + 1, std::memory_order_release);
  return true;
}

void SamplePlayerNode::DropPendingClicks() noexcept {
  flushMark_.store(writeIndex_.load(std::memory_order_relaxed), std::memory_order_release);
}

std::uint32_t SamplePlayerNode::PendingClicks() const noexcept {
  return writeIndex_.load(std::memory_order_relaxed) - ProducerReadIndex();
}

bool SamplePlayerNode::Process(const PullRequest& request) noexcept {
  // A pull that only renders (no samples to mix into) leaves the clicks
  // for the pull that mixes.
  if (request.destination == nullptr || request.destination->data == nullptr) return true;
  const std::int64_t blockStart = request.destination->position;
  const std::int64_t blockEnd = blockStart + request.destination->frames;
  const std::uint32_t write = writeIndex_.load(std::memory_order_acquire);
  std::uint32_t read = readIndex_.load(std::memory_order_relaxed);
  const std::uint32_t mark = flushMark_.load(std::memory_order_acquire);
  if (IndexAfter(mark, read)) read = mark;
  while (read != write) {
    const ClickRequest next = ring_[read & kRingMask];
    if (next.start + next.frames <= blockStart) {  // due entirely before this block
      ++read;
      continue;
    }
    if (next.start >= blockEnd) break;
    ++read;
    if (playing_.frames > 0) {
      if (playing_.start + playing_.frames > next.start) {
        const std::int64_t cut = next.start - playing_.start;
        playing_.frames = cut > 0 ? static_cast<std::uint32_t>(cut) : 0;
      }
      MixPlaying(request);
    }
    playing_ = next;
  }
  readIndex_.store(read, std::memory_order_release);
  if (playing_.frames > 0) MixPlaying(request);
  return true;
}

void SamplePlayerNode::MixPlaying(const PullRequest& request) noexcept {
  AudioBlock& block = *request.destination;
  const std::int64_t blockStart = block.position;
  const std::int64_t blockEnd = blockStart + block.frames;
  const std::int64_t clickEnd = playing_.start + playing_.frames;
  if (playing_.frames == 0 || playing_.start >= blockEnd || clickEnd <= blockStart) {
    if (clickEnd <= blockStart) playing_.frames = 0;
    return;
  }
  if (block.silent != 0) {
    ZeroAudioBlock(block, 0, block.frames);
    block.silent = 0;
  }
  const ClickSamples& sound = *sounds_[std::size_t(std::min<std::int32_t>(
      playing_.sound, static_cast<std::int32_t>(sounds_.size()) - 1))];
  std::int64_t sourceOffset = 0;
  std::int64_t destinationOffset = 0;
  std::int64_t count = 0;
  if (playing_.start >= blockStart) {
    destinationOffset = playing_.start - blockStart;
    count = std::min<std::int64_t>(playing_.frames, block.frames - destinationOffset);
  } else {
    sourceOffset = blockStart - playing_.start;
    count = std::min<std::int64_t>(block.frames, clickEnd - blockStart);
  }
  count = std::min<std::int64_t>(count, static_cast<std::int64_t>(sound.size()) - sourceOffset);
  const SampleKernel kernel = SampleKernels().GainKernels[KernelIndex(kKernelModeAdd, kInt16, block.format)];
  const std::int32_t firstChannel = request.destinationFirstChannel;
  const std::int32_t channels = std::min(LayoutChannels(request.destinationLayout) >= 2 ? 2 : 1,
                                         block.channels - firstChannel);
  if (kernel != nullptr && count > 0) {
    for (std::int32_t c = 0; c < channels; ++c) {
      KernelArgs args;
      args.frames = static_cast<std::int32_t>(count);
      args.source = sound.data() + sourceOffset;
      args.destination = block.Channel(firstChannel + c) + std::size_t(destinationOffset) * block.bytesPerSample;
      args.sourceFormat = kInt16;
      args.destinationFormat = block.format;
      args.sourceStride = static_cast<std::uint32_t>(2 * sound.size());
      args.destinationStride = block.channelStride;
      args.gain = static_cast<float>(playing_.gain);
      kernel(args);
    }
  }
  if (clickEnd <= blockEnd) playing_.frames = 0;
}
