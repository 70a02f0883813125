#include "storage/soundfiles/sample_data_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"
#include "samples/planar_sample_source.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"
#include "storage/soundfiles/sound_file_format.h"

static_assert(std::endian::native == std::endian::little, "samples are copied in the host's byte order");

namespace {

// One channel's walk through its blocks.
struct ChannelReader {
  SoundChannel* channel = nullptr;
  SampleBlock* block = nullptr;
  const std::uint8_t* samples = nullptr;

  void Release(const LockToken& token) {
    if (block != nullptr && samples != nullptr) block->EndAccess(token, true);
    samples = nullptr;
  }
  // Pins the block holding `position` (none past the channel's end).
  void MoveTo(const LockToken& token, std::int64_t position) {
    if (block != nullptr && position >= block->Start() && position < block->End()) return;
    Release(token);
    block = block != nullptr && position >= block->End() ? channel->NextBlock(block) : channel->FindBlock(position);
    while (block != nullptr && block->End() <= position) block = channel->NextBlock(block);
    if (block != nullptr) samples = static_cast<const std::uint8_t*>(block->BeginRead(token));
  }
  // The block's samples could not be read from its file: they read as
  // silence, which must never be written in their place.
  bool Unreadable() const noexcept { return block != nullptr && block->Residence() == BlockResidence::Stored; }
};

// The format of a sample in the file: 24-bit samples are the top three bytes
// of the blocks' int32 values, every other width the blocks' own format.
std::int32_t FileFormat(std::int32_t blockFormat, std::int32_t fileBytes) noexcept {
  return fileBytes == 3 && blockFormat == kInt32 ? kInt24 : blockFormat;
}

// Spreads `count` samples of one channel into every `step`-th sample of
// `out`; past the channel's end (`in` null) zero bytes, which the unsigned
// 8-bit flip turns into its silence.
void Spread(SampleKernel spread, const std::uint8_t* in, std::int32_t blockFormat, std::int32_t fileFormat,
            std::uint8_t* out, std::int32_t bytes, std::int32_t step, std::int32_t count) {
  if (in == nullptr) {
    const std::size_t stride = std::size_t(step) * std::size_t(bytes);
    for (std::int32_t j = 0; j < count; ++j) std::memset(out + std::size_t(j) * stride, 0, std::size_t(bytes));
    return;
  }
  KernelArgs args;
  args.frames = count;
  args.source = in;
  args.destination = out;
  args.sourceFormat = blockFormat;
  args.destinationFormat = fileFormat;
  args.destinationExtra = step;
  spread(args);
}

// Signed 8-bit samples into the unsigned form WAVE files keep.
void FlipSignBits(std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) data[i] ^= 0x80;
}

// One pass's frames spread into the interleaved buffer, channel by channel.
struct InterleavedPass {
  SampleKernel spread;
  std::int32_t format;      // the blocks'
  std::int32_t fileFormat;
  std::int32_t bytes;       // a sample's in the file
  std::int32_t channels;
  std::uint8_t* buffer;

  std::uint8_t* ChannelStart(std::int32_t channel, std::int64_t frame) const noexcept {
    return buffer + (std::size_t(frame) * std::size_t(channels) + std::size_t(channel)) * std::size_t(bytes);
  }

  // Frames [from, from + count) of the channels' blocks.
  FileStatus FromBlocks(const LockToken& token, std::vector<ChannelReader>& readers, std::int64_t from,
                        std::int64_t count) const {
    for (std::int32_t c = 0; c < channels; ++c) {
      ChannelReader& reader = readers[std::size_t(c)];
      for (std::int64_t at = 0; at < count;) {
        const std::int64_t position = from + at;
        reader.MoveTo(token, position);
        if (reader.Unreadable()) return kFileNotFound;
        const std::int64_t run =
            reader.block != nullptr ? std::min(count - at, reader.block->End() - position) : count - at;
        const std::uint8_t* in =
            reader.block != nullptr
                ? reader.samples + std::size_t(position - reader.block->Start()) * std::size_t(BytesPerSample(format))
                : nullptr;
        Spread(spread, in, format, fileFormat, ChannelStart(c, at), bytes, channels, std::int32_t(run));
        at += run;
      }
    }
    return kFileOk;
  }

  // The source's next `count` frames.
  FileStatus FromSource(const LockToken& token, PlanarSampleSource& source, std::int32_t count) const {
    const std::uint8_t* planar = source.Next(token, count);
    if (planar == nullptr) return kFileFailed;
    for (std::int32_t c = 0; c < channels; ++c)
      Spread(spread, planar + std::size_t(c) * source.Stride(), format, fileFormat, ChannelStart(c, 0), bytes, channels,
             count);
    return kFileOk;
  }
};

}  // namespace

FileStatus WriteInterleavedSamples(const LockToken& token, FileHandle& file, const SampleWriteRequest& request) {
  const SoundWriteRange& range = *request.range;
  const std::int32_t bytes = FileBytesPerSample(request.bits);
  const std::int32_t format = FormatFromBits(request.bits);
  const std::int32_t fileFormat = FileFormat(format, bytes);
  const SampleKernel spread = SampleKernels().FileConvertKernels[36 + FormatPairIndex(format, fileFormat)];
  const auto channels = std::int32_t(range.channels.size());
  if (channels == 0 || range.frames <= 0) return kFileOk;
  for (SoundChannel* channel : range.channels)
    if (channel->Format() != format) return kFileFailed;  // never writes samples as the wrong width

  SampleBlockCache& cache = *SampleBlockCache::Current();
  const std::size_t frameBytes = std::size_t(channels) * std::size_t(bytes);
  const std::int64_t passFrames = std::max<std::int64_t>(1, std::int64_t(kInterleaveBufferBytes / frameBytes));
  std::vector<std::uint8_t> buffer(std::size_t(std::min(passFrames, range.frames)) * frameBytes);
  std::vector<ChannelReader> readers(static_cast<std::size_t>(channels));
  for (std::int32_t c = 0; c < channels; ++c) readers[std::size_t(c)].channel = range.channels[std::size_t(c)];
  if (request.progress != nullptr) request.progress->store(0.0f);

  const InterleavedPass pass{spread, format, fileFormat, bytes, channels, buffer.data()};
  FileStatus status = kFileOk;
  for (std::int64_t done = 0; done < range.frames && Succeeded(status);) {
    if (request.cancel != nullptr && request.cancel->load() != 0) {
      status = kFileCancelled;
      break;
    }
    const std::int64_t count = std::min(passFrames, range.frames - done);
    if (request.samples != nullptr) {
      status = pass.FromSource(token, *request.samples, std::int32_t(count));
    } else {
      SampleCacheLock hold(cache.Mutex());
      status = pass.FromBlocks(token, readers, range.from + done, count);
    }
    if (!Succeeded(status)) break;
    if (request.unsigned8 && bytes == 1) FlipSignBits(buffer.data(), std::size_t(count) * frameBytes);
    status = file.Write(buffer.data(), std::uint32_t(std::size_t(count) * frameBytes));
    done += count;
    if (request.progress != nullptr) request.progress->store(float(double(done) / double(range.frames)));
  }
  SampleCacheLock hold(cache.Mutex());
  for (ChannelReader& reader : readers) reader.Release(token);
  return status;
}
