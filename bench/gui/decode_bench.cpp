// Decoding a JPEG and a PNG of 3333 x 3000 pixels (the largest size under
// the decoders' pixel limit) against ImageMagick's convert writing the raw
// pixels of the same file. The files are made with convert at start; without
// it the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/bitmap/bitmap.h"
#include "gui/images/image_decoder_set.h"

namespace {

const char* const kConvert = "convert";

std::string PicturePath(const std::string& extension) { return "/tmp/tarvik-gui-bench-picture." + extension; }

bool MakePicture(const std::string& extension) {
  std::ifstream existing(PicturePath(extension), std::ios::binary);
  if (existing.good()) return true;
  const std::string command = std::string(kConvert) + " -size 3333x3000 gradient:navy-orange -attenuate 0.4 " +
                              "+noise Gaussian -quality 90 " + PicturePath(extension) + " 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void Decode(benchmark::State& state, const char* extension) {
  if (!MakePicture(extension)) {
    state.SkipWithError("convert is not there");
    return;
  }
  const std::vector<std::uint8_t> bytes = Bytes(PicturePath(extension));
  ImageDecoderSet decoders;
  Bitmap bitmap;
  for (auto _ : state) {
    if (!decoders.Decode(bitmap, bytes.data(), bytes.size())) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(bitmap.pixels);
  }
}

void ConvertToRaw(benchmark::State& state, const char* extension) {
  if (!MakePicture(extension)) {
    state.SkipWithError("convert is not there");
    return;
  }
  const std::string command = std::string(kConvert) + " " + PicturePath(extension) + " rgb:/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
  }
}

}  // namespace

BENCHMARK_CAPTURE(Decode, Jpeg, "jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ConvertToRaw, Jpeg, "jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Decode, Png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ConvertToRaw, Png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();
