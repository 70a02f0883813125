#include "samples/channel_fill.h"

#include <algorithm>

#include "engine/kernels/frame_split.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"
#include "samples/cache_file.h"

namespace {

// The format in which a sound file holds its samples, as the kernels name
// it; -1 when there is none.
std::int32_t FileSampleFormat(std::int32_t bytesPerSample, std::int32_t blockFormat) noexcept {
  switch (bytesPerSample) {
    case 1: return kInt8;
    case 2: return kInt16;
    case 3: return kInt24;
    case 4: return blockFormat == kFloat32 ? kFloat32 : kInt32;
    case 8: return kFloat64;
    default: return -1;
  }
}

// One file sample as a little-endian signed value.
inline void NormaliseSample(const std::uint8_t* in, std::uint8_t* out, std::int32_t bytes, bool bigEndian,
                            bool unsigned8) noexcept {
  if (bytes == 1) {
    out[0] = unsigned8 ? std::uint8_t(in[0] ^ 0x80) : in[0];
  } else if (bigEndian) {
    for (std::int32_t i = 0; i < bytes; ++i) out[i] = in[bytes - 1 - i];
  } else {
    for (std::int32_t i = 0; i < bytes; ++i) out[i] = in[i];
  }
}

bool NeedsNormalising(const SampleFrameLayout& layout) noexcept {
  return layout.bigEndian || (layout.unsigned8 && layout.bytesPerSample == 1);
}

}  // namespace

SampleFrameLayout SampleFrameLayout::Of(const CacheFile& file) noexcept {
  return SampleFrameLayout{file.channels, file.bytesPerSample, file.bigEndian, file.unsigned8};
}

void Deinterleave(const SampleFrameLayout& layout, const ChannelFill& fill, const std::uint8_t* buffer,
                      std::int64_t first, std::int32_t count) noexcept {
  const std::int64_t from = std::max(first, fill.start);
  const std::int64_t to = std::min(first + count, fill.start + fill.frames);
  if (from >= to) return;
  const std::int32_t source = FileSampleFormat(layout.bytesPerSample, fill.format);
  if (source < 0 || layout.channels <= 0) return;
  const auto frameBytes = std::size_t(layout.FrameBytes());
  const std::uint8_t* in = buffer + std::size_t(from - first) * frameBytes +
                           std::size_t(fill.fileChannel) * std::size_t(layout.bytesPerSample);
  const auto outBytes = std::size_t(BytesPerSample(fill.format));
  std::uint8_t* out = fill.samples + std::size_t(from - fill.start) * outBytes;
  const auto frames = std::int32_t(to - from);
  const SampleConverterTable& kernels = SampleKernels();

  KernelArgs args;
  args.sourceFormat = source;
  args.destinationFormat = fill.format;
  if (!NeedsNormalising(layout)) {
    args.frames = frames;
    args.source = in;
    args.destination = out;
    args.sourceExtra = layout.channels;
    kernels.FileConvertKernels[36 + FormatPairIndex(source, fill.format)](args);
    return;
  }
  // Byte order or sign first: gather the channel in pieces, then convert.
  constexpr std::int32_t kPiece = 512;
  alignas(8) std::uint8_t piece[kPiece * 8];
  const SampleKernel convert = kernels.FileConvertKernels[FormatPairIndex(source, fill.format)];
  for (std::int32_t done = 0; done < frames; done += kPiece) {
    const std::int32_t n = std::min(kPiece, frames - done);
    for (std::int32_t j = 0; j < n; ++j) {
      NormaliseSample(in + std::size_t(done + j) * frameBytes, piece + std::size_t(j) * layout.bytesPerSample,
                      layout.bytesPerSample, layout.bigEndian, layout.unsigned8);
    }
    args.frames = n;
    args.source = piece;
    args.destination = out + std::size_t(done) * outBytes;
    convert(args);
  }
}

void FillFromFrames(const SampleFrameLayout& layout, std::span<const ChannelFill> fills, const std::uint8_t* buffer,
                    std::int64_t first, std::int32_t count) noexcept {
  constexpr std::int64_t kTileBytes = 32768;
  constexpr std::int64_t kFewestTileFrames = 256;
  const std::int64_t frameBytes = std::max<std::int64_t>(layout.FrameBytes(), 1);
  const auto tileFrames = std::int32_t(std::max(kFewestTileFrames, kTileBytes / frameBytes));
  // Samples already in the fills' format need no conversion: one pass over
  // a tile then fills every channel that covers it.
  const bool plain = !NeedsNormalising(layout) && layout.channels >= 1 && layout.channels <= kMaxSplitChannels;
  const std::int64_t end = first + count;
  for (std::int64_t at = first; at < end; at += tileFrames) {
    const auto n = std::int32_t(std::min<std::int64_t>(tileFrames, end - at));
    const std::uint8_t* tile = buffer + std::size_t(at - first) * std::size_t(frameBytes);
    std::uint8_t* split[kMaxSplitChannels] = {};
    bool splitting = false;
    for (const ChannelFill& f : fills) {
      const std::int64_t fillEnd = f.start + f.frames;
      if (fillEnd <= at || f.start >= at + n) continue;
      // (plain holds the channel count to the split table's size.)
      const bool whole = plain && f.start <= at && fillEnd >= at + n && f.fileChannel >= 0 &&
                         f.fileChannel < layout.channels && split[f.fileChannel] == nullptr &&
                         FileSampleFormat(layout.bytesPerSample, f.format) == f.format;
      if (whole) {
        split[f.fileChannel] = f.samples + std::size_t(at - f.start) * std::size_t(BytesPerSample(f.format));
        splitting = true;
      } else {
        Deinterleave(layout, f, tile, at, n);
      }
    }
    if (splitting) SplitFrames(tile, layout.channels, layout.bytesPerSample, n, split);
  }
}
