/*
 * Measures compression and decompression speed on generated data of three sizes. Both benchmarks
 * build the same repeatable input and count uncompressed bytes, so their throughputs can be
 * compared directly.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/compression/zlib_compressor.h"

// Plug-in state and cached images go through these in one pass; sizes from
// a small preset to a large sampler's state.
namespace {

std::vector<std::uint8_t> StateLikeData(std::size_t size) {
  std::vector<std::uint8_t> data(size);
  std::uint32_t noise = 1;
  for (std::size_t i = 0; i < size; ++i) {
    // The fixed seed and wrapping 32-bit arithmetic give the same bytes on every run. Every fourth
    // byte is noise from 0 to 15; the others hold i / 64, so bytes 64 to 127 are 1 apart from the
    // noise, and the value wraps to 0 at byte 16384.
    noise = noise * 1664525u + 1013904223u;
    // Parameter floats: mostly repeating bytes with some noise.
    data[i] = i % 4 == 3 ? static_cast<std::uint8_t>(noise >> 28) : static_cast<std::uint8_t>(i / 64);
  }
  return data;
}

void BM_ZlibCompress(benchmark::State& state) {
  const std::vector<std::uint8_t> data = StateLikeData(static_cast<std::size_t>(state.range(0)));
  ZlibCompressor compressor;
  for (auto _ : state) benchmark::DoNotOptimize(compressor.Compress(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ZlibCompress)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);

void BM_ZlibDecompress(benchmark::State& state) {
  const std::vector<std::uint8_t> data = StateLikeData(static_cast<std::size_t>(state.range(0)));
  ZlibCompressor compressor;
  // Compressed once, untimed; the loop reads the result out of the compressor, which must
  // therefore outlive it.
  compressor.Compress(data.data(), data.size());
  std::vector<std::uint8_t> back(data.size());
  for (auto _ : state) {
    // Passed by address, so it is set to the full buffer size again before each call.
    auto size = static_cast<std::uint32_t>(back.size());
    benchmark::DoNotOptimize(ZlibDecompress(compressor.Output(), static_cast<std::uint32_t>(compressor.CompressedSize()),
                                            back.data(), &size));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ZlibDecompress)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);

}  // namespace
