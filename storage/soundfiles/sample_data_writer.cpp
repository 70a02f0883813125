#include "storage/soundfiles/sample_data_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/kernels/sample_format.h"
#include "storage/samples/sample_block_cache.h"
#include "storage/samples/sound_channel.h"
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
};

void Encode(const std::uint8_t* in, std::int32_t format, std::uint8_t* out, std::int32_t bytes, std::size_t stride,
            std::int32_t count, bool unsigned8) {
  if (in == nullptr) {  // past the channel's end: silence
    for (std::int32_t j = 0; j < count; ++j) std::memset(out + j * stride, bytes == 1 && unsigned8 ? 0x80 : 0, bytes);
    return;
  }
  if (bytes == 1) {
    const std::uint8_t flip = unsigned8 ? 0x80 : 0;
    for (std::int32_t j = 0; j < count; ++j) out[j * stride] = std::uint8_t(in[j] ^ flip);
  } else if (bytes == 3) {
    for (std::int32_t j = 0; j < count; ++j) std::memcpy(out + j * stride, in + 4 * j + 1, 3);
  } else {
    const std::int32_t width = BytesPerSample(format);
    for (std::int32_t j = 0; j < count; ++j) std::memcpy(out + j * stride, in + width * j, std::size_t(bytes));
  }
}

}  // namespace

FileStatus WriteInterleavedSamples(const LockToken& token, FileHandle& file, const SampleWriteRequest& request) {
  const SoundWriteRange& range = *request.range;
  const std::int32_t bytes = FileBytesPerSample(request.bits);
  const std::int32_t format = FormatFromBits(request.bits);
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

  FileStatus status = kFileOk;
  for (std::int64_t done = 0; done < range.frames && Succeeded(status);) {
    if (request.cancel != nullptr && request.cancel->load() != 0) {
      status = kFileCancelled;
      break;
    }
    const std::int64_t count = std::min(passFrames, range.frames - done);
    {
      SampleCacheLock hold(cache.Mutex());
      for (std::int32_t c = 0; c < channels; ++c) {
        ChannelReader& reader = readers[std::size_t(c)];
        for (std::int64_t at = 0; at < count;) {
          const std::int64_t position = range.from + done + at;
          reader.MoveTo(token, position);
          const std::int64_t run =
              reader.block != nullptr ? std::min(count - at, reader.block->End() - position) : count - at;
          const std::uint8_t* in =
              reader.block != nullptr
                  ? reader.samples + std::size_t(position - reader.block->Start()) * std::size_t(BytesPerSample(format))
                  : nullptr;
          Encode(in, format, buffer.data() + std::size_t(at) * frameBytes + std::size_t(c) * std::size_t(bytes), bytes,
                 frameBytes, std::int32_t(run), request.unsigned8);
          at += run;
        }
      }
    }
    status = file.Write(buffer.data(), std::uint32_t(std::size_t(count) * frameBytes));
    done += count;
    if (request.progress != nullptr) request.progress->store(float(double(done) / double(range.frames)));
  }
  SampleCacheLock hold(cache.Mutex());
  for (ChannelReader& reader : readers) reader.Release(token);
  return status;
}
