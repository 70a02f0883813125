// The kernels the engine and the sound-file readers use, scalar against
// SSE2 (and AVX2 where that table has a kernel of its own and the processor
// runs it), each as a fraction of memcpy of the same bytes
// (bench/memcpy_ratio.h).

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/memcpy_ratio.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"

namespace {

// One sample block, and a run far larger than the caches.
constexpr std::int32_t kSizes[] = {65536, 1 << 20};
const char* const kNames[] = {"float32", "float64", "int8", "int16", "int24", "int32"};

// Samples of a format in the usual range (floats within ±1.2 so that both
// clipping branches are taken).
std::vector<std::uint8_t> Samples(std::int32_t format, std::size_t count) {
  std::mt19937 random(format + 1);
  std::vector<std::uint8_t> bytes(count * BytesPerSample(format) + 64);
  std::uniform_real_distribution<float> value(-1.2f, 1.2f);
  for (std::size_t k = 0; k < count; ++k) {
    if (format == kFloat32) {
      const float f = value(random);
      std::memcpy(&bytes[4 * k], &f, 4);
    } else if (format == kFloat64) {
      const double d = value(random);
      std::memcpy(&bytes[8 * k], &d, 8);
    } else {
      for (std::int32_t b = 0; b < BytesPerSample(format); ++b) bytes[k * BytesPerSample(format) + b] = std::uint8_t(random());
    }
  }
  return bytes;
}

struct Case {
  std::string table;
  std::int32_t index;  // in the table
  std::int32_t from, to;
  std::int32_t channels;
  std::int32_t step;  // interleaved step of the file readers' and writers' strided kernels
  bool spread = false;  // the step is the destination's (writing a file), not the source's
};

enum class Tier { kScalar, kSse2, kAvx2 };
const char* const kTierNames[] = {"/scalar", "/sse2", "/avx2"};

const SampleConverterTable& TableOf(Tier tier) {
  switch (tier) {
    case Tier::kScalar: return ScalarSampleKernels();
    case Tier::kSse2: return VectorSampleKernels();
    default: return Avx2SampleKernels();
  }
}

SampleKernel KernelOf(const SampleConverterTable& t, const Case& c) {
  if (c.table == "plain") return t.PlainKernels[c.index];
  if (c.table == "gain") return t.GainKernels[c.index];
  if (c.table.starts_with("file")) return t.FileConvertKernels[c.index];
  return nullptr;
}

void RunKernel(benchmark::State& state, const Case& c, Tier tier) {
  const auto frames = std::int32_t(state.range(0));
  const SampleConverterTable& t = TableOf(tier);
  const SampleKernel kernel = KernelOf(t, c);
  const std::size_t samples = std::size_t(frames) * c.channels;
  // The interleaved side spans `step` samples per frame.
  const std::size_t span = std::size_t(frames) * std::size_t(std::max(c.channels, c.step));
  const std::vector<std::uint8_t> source = Samples(c.from, span);
  std::vector<std::uint8_t> destination = Samples(c.to, span);
  std::vector<float> gains(frames, 0.5f);
  KernelArgs a;
  a.frames = frames;
  a.channels = c.channels;
  a.source = source.data();
  a.destination = destination.data();
  a.sourceFormat = c.from;
  a.destinationFormat = c.to;
  a.sourceStride = c.step > 1 && !c.spread ? 0 : std::uint32_t(frames * BytesPerSample(c.from));
  a.destinationStride = c.step > 1 && c.spread ? 0 : std::uint32_t(frames * BytesPerSample(c.to));
  (c.spread ? a.destinationExtra : a.sourceExtra) = c.step;
  a.gain = 0.7f;
  a.gains = gains.data();
  const std::size_t bytes = samples * std::size_t(std::max(BytesPerSample(c.from), BytesPerSample(c.to)));
  MeasureAgainstMemcpy(state, bytes, [&] {
    kernel(a);
    benchmark::DoNotOptimize(destination.data());
  });
}

void RunScan(benchmark::State& state, std::int32_t format, Tier tier) {
  const auto frames = std::int32_t(state.range(0));
  const OverviewScan scan = TableOf(tier).OverviewScanKernels[format];
  const std::vector<std::uint8_t> source = Samples(format, frames);
  MeasureAgainstMemcpy(state, std::size_t(frames) * BytesPerSample(format), [&] {
    // In 512-frame slots, as the overviews are made.
    for (std::int32_t at = 0; at < frames; at += 512) {
      benchmark::DoNotOptimize(scan(source.data() + std::size_t(at) * BytesPerSample(format), 512));
    }
  });
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (std::int32_t from = 0; from < 6; ++from) {
    for (std::int32_t to = 0; to < 6; ++to) {
      if (from != to) cases.push_back({"plain", KernelIndex(0, from, to), from, to, 1, 1});
    }
  }
  cases.push_back({"plain", KernelIndex(1, kFloat32, kFloat32), kFloat32, kFloat32, 1, 1});
  cases.push_back({"gain", KernelIndex(0, kFloat32, kFloat32), kFloat32, kFloat32, 1, 1});
  cases.push_back({"gain", KernelIndex(1, kFloat32, kFloat32), kFloat32, kFloat32, 1, 1});
  // The sound-file readers: interleaved stereo file data into planar blocks.
  for (auto [from, to] : {std::pair{kInt16, kInt16}, {kInt24, kInt32}, {kInt32, kInt32}, {kFloat32, kFloat32},
                          {kInt8, kInt8}, {kFloat64, kFloat64}}) {
    cases.push_back({"file", 36 + FormatPairIndex(from, to), from, to, 2, 2});
  }
  // Eight-channel files: one channel's block gathered from the frames, as a
  // block is loaded; one channel spread into them, as a file is written.
  for (auto [from, to] : {std::pair{kInt16, kInt16}, {kInt24, kInt32}, {kInt16, kFloat32}}) {
    cases.push_back({"file_one_of_eight", 36 + FormatPairIndex(from, to), from, to, 1, 8});
  }
  for (auto [from, to] : {std::pair{kInt16, kInt16}, {kInt32, kInt24}, {kFloat32, kInt16}}) {
    cases.push_back({"file_spread_one_of_eight", 36 + FormatPairIndex(from, to), from, to, 1, 8, true});
  }
  // Planar runs through the strided entries, as the read cursors ask for
  // samples in another format.
  for (auto [from, to] : {std::pair{kInt16, kFloat32}, {kInt24, kFloat32}, {kFloat32, kInt16}}) {
    cases.push_back({"file_planar", 36 + FormatPairIndex(from, to), from, to, 1, 1});
  }
  return cases;
}

const bool registered = [] {
  const SampleConverterTable& sse2 = VectorSampleKernels();
  const SampleConverterTable& avx2 = Avx2SampleKernels();
  for (const Case& c : Cases()) {
    for (Tier tier : {Tier::kScalar, Tier::kSse2, Tier::kAvx2}) {
      if (tier == Tier::kAvx2 && KernelOf(avx2, c) == KernelOf(sse2, c)) continue;
      const bool added = c.index >= 36 && !c.table.starts_with("file");
      std::string name = c.table + (c.table == "file" ? "_interleaved/" : (added ? "_add/" : "/")) +
                         kNames[c.from] + "_to_" + kNames[c.to] + kTierNames[int(tier)];
      auto* b = benchmark::RegisterBenchmark(name.c_str(), [c, tier](benchmark::State& s) { RunKernel(s, c, tier); });
      for (std::int32_t frames : kSizes) b->Arg(frames);
    }
  }
  for (std::int32_t format : {kFloat32, kFloat64, kInt8, kInt16, kInt32}) {
    for (Tier tier : {Tier::kScalar, Tier::kSse2, Tier::kAvx2}) {
      if (tier == Tier::kAvx2 && avx2.OverviewScanKernels[format] == sse2.OverviewScanKernels[format]) continue;
      std::string name = std::string("overview_scan/") + kNames[format] + kTierNames[int(tier)];
      auto* b = benchmark::RegisterBenchmark(name.c_str(), [format, tier](benchmark::State& s) { RunScan(s, format, tier); });
      for (std::int32_t frames : kSizes) b->Arg(frames);
    }
  }
  return true;
}();

}  // namespace
