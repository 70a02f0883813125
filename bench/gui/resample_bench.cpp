// Bitmap::ScaleFrom of a 1920 x 1080 picture against Anti-Grain Geometry's
// own affine resampler doing the same job (same filter, blur and sizes).
#include <benchmark/benchmark.h>

#include <agg_image_accessors.h>
#include <agg_image_filters.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rendering_buffer.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <random>
#include <vector>

#include "gui/bitmap/bitmap.h"

namespace {

constexpr PixelSize kSource{1920, 1080};

Bitmap& SourcePicture() {
  static Bitmap picture = [] {
    Bitmap b;
    b.Create(kSource, 32, true);
    std::mt19937 random(3);
    const std::int64_t bytes = b.Stride() * b.height;
    for (std::int64_t i = 0; i < bytes; ++i) b.pixels[i] = static_cast<std::uint8_t>(random());
    return b;
  }();
  return picture;
}

void Ours(benchmark::State& state, PixelSize size) {
  Bitmap& source = SourcePicture();
  Bitmap target;
  for (auto _ : state) {
    target.ScaleFrom(source, size, kStandardBlur);
    benchmark::DoNotOptimize(target.pixels);
  }
  state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

void Agg(benchmark::State& state, PixelSize size) {
  Bitmap& source = SourcePicture();
  Bitmap target;
  target.Create(size, 32, true);
  agg::image_filter_lut filter;
  filter.calculate(agg::image_filter_bilinear(), true);
  for (auto _ : state) {
    agg::rendering_buffer buffer(source.pixels, static_cast<unsigned>(source.width),
                                 static_cast<unsigned>(source.height), static_cast<int>(source.Stride()));
    agg::pixfmt_bgra32 format(buffer);
    agg::image_accessor_clone<agg::pixfmt_bgra32> accessor(format);
    agg::trans_affine toSource = agg::trans_affine_scaling(static_cast<double>(source.width) / size.width,
                                                           static_cast<double>(source.height) / size.height);
    agg::span_interpolator_linear<> interpolator(toSource);
    agg::span_image_resample_rgba_affine<agg::image_accessor_clone<agg::pixfmt_bgra32>> generator(
        accessor, interpolator, filter);
    generator.blur(kStandardBlur);
    generator.prepare();
    std::vector<agg::rgba8> row(static_cast<std::size_t>(size.width));
    for (int y = 0; y < size.height; ++y) {
      generator.generate(row.data(), 0, y, static_cast<unsigned>(size.width));
      std::uint8_t* out = target.pixels + y * target.Stride();
      for (int x = 0; x < size.width; ++x) {
        out[x * 4] = row[static_cast<std::size_t>(x)].b;
        out[x * 4 + 1] = row[static_cast<std::size_t>(x)].g;
        out[x * 4 + 2] = row[static_cast<std::size_t>(x)].r;
        out[x * 4 + 3] = row[static_cast<std::size_t>(x)].a;
      }
    }
    benchmark::DoNotOptimize(target.pixels);
  }
  state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

constexpr PixelSize kThumbnail{192, 108};
constexpr PixelSize kDouble{3840, 2160};

}  // namespace

BENCHMARK_CAPTURE(Ours, Thumbnail, kThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Agg, Thumbnail, kThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, DoubleSize, kDouble)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Agg, DoubleSize, kDouble)->Unit(benchmark::kMillisecond);
