/*
 * Turns the bytes of a 16-bit click into shared samples at a requested rate. BuiltInClickAtRate
 * decodes them and returns them unchanged if the rate already matches; otherwise
 * ResampleBuiltInClick converts to float64, runs the resampler block by block and converts back to
 * int16. The length is fixed in advance from the ratio, and the output is cut or padded to it.
 */
#include "engine/metronome/built_in_click.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"
#include "engine/resampling/channel_resampler.h"
#include "engine/resampling/resampler_quality.h"

namespace {

// One run of samples from one format into another, rounded and clipped by
// the file-conversion kernels.
void ConvertClickRun(const void* source, std::int32_t sourceFormat, void* destination,
                     std::int32_t destinationFormat, std::size_t frames) {
  KernelArgs args;
  args.frames = static_cast<std::int32_t>(frames);
  args.source = source;
  args.destination = destination;
  args.sourceFormat = sourceFormat;
  args.destinationFormat = destinationFormat;
  args.sourceStride = static_cast<std::uint32_t>(frames * std::size_t(BytesPerSample(sourceFormat)));
  args.destinationStride = static_cast<std::uint32_t>(frames * std::size_t(BytesPerSample(destinationFormat)));
  SampleKernels().PlainKernels[FormatPairIndex(sourceFormat, destinationFormat)](args);
}

}  // namespace

ClickSamples ResampleBuiltInClick(const std::int16_t* samples, std::size_t count, double ratio) {
  // Rounded up, with a little slack so that an exact product (1323 samples
  // × 48,000 / 44,100 = 1440) is not pushed one sample up by the ratio's
  // rounding.
  const std::size_t wanted = static_cast<std::size_t>(std::ceil(double(count) * ratio - 1e-6));
  ClickSamples out;
  out.reserve(wanted);
  ResamplerQuality quality = QualityForFormat(kInt16);
  ChannelResampler resampler(kBuiltInClickRate, kBuiltInClickRate * ratio, quality);
  // An unusable resampler gives an empty click rather than a null one.
  if (!resampler.Ready()) return out;
  const std::size_t block = std::size_t(quality.maxInputFrames);
  std::vector<double> in(block);
  std::vector<double> converted(resampler.OutputCapacity(block));
  std::vector<std::int16_t> asInt16(converted.size());
  std::size_t used = 0;
  // Enough silence after the input for the converter's delay; a converter
  // that gives nothing at all ends the loop.
  std::size_t silentBlocks = 0;
  while (out.size() < wanted && silentBlocks < 64) {
    const std::size_t take = std::min(block, count - used);
    // The whole block is cleared, so the last, partly filled input block ends in silence and later
    // blocks are silent throughout.
    std::fill(in.begin(), in.end(), 0.0);
    if (take > 0) {
      ConvertClickRun(samples + used, kInt16, in.data(), kFloat64, take);
      used += take;
    } else {
      ++silentBlocks;
    }
    const std::size_t given = resampler.Convert(in.data(), block, converted.data(), converted.size());
    // The flushed silence can yield more than is needed; what exceeds the wanted length is
    // dropped.
    const std::size_t keep = std::min(given, wanted - out.size());
    // No output yet is normal while the converter fills its delay. The loop still ends, because
    // each pass either uses up input or counts a silent block.
    if (keep == 0) continue;
    ConvertClickRun(converted.data(), kFloat64, asInt16.data(), kInt16, keep);
    out.insert(out.end(), asInt16.begin(), asInt16.begin() + std::ptrdiff_t(keep));
  }
  // If the loop gave up early, zeros fill the rest, so the length stays as computed.
  out.resize(wanted, 0);
  return out;
}

SharedClickSamples BuiltInClickAtRate(const std::vector<std::uint8_t>& bytes, std::int32_t rate) {
  // An odd last byte is ignored; fewer than two bytes give no click at all.
  const std::size_t count = bytes.size() / 2;
  if (count == 0 || rate <= 0) return nullptr;
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The low byte comes first: 0x34, 0x12 becomes 0x1234, and 0xFF, 0xFF becomes -1.
    samples[i] = static_cast<std::int16_t>(std::uint16_t(bytes[2 * i]) | std::uint16_t(bytes[2 * i + 1]) << 8);
  }
  if (rate == kBuiltInClickRate) return std::make_shared<const ClickSamples>(std::move(samples));
  return std::make_shared<const ClickSamples>(
      ResampleBuiltInClick(samples.data(), count, double(rate) / kBuiltInClickRate));
}
