// What a change of theme colour costs the appearance: dyeing a 1024 x 1024
// texture again from its source (its mean lightness already known), the
// first dye of a new source (mean computed too), and the control images
// (marks re-tinted, discs redrawn).
#include <benchmark/benchmark.h>

#include <random>

#include "app/appearance/control_images.h"
#include "app/appearance/texture_dye.h"
#include "gui/controls/color_arithmetic.h"

namespace {

constexpr PixelSize kTextureSize{1024, 1024};

Bitmap& TextureSource() {
  static Bitmap source = [] {
    Bitmap b;
    b.Create(kTextureSize, 32, true);
    std::mt19937 random(5);
    const std::int64_t bytes = b.Stride() * b.height;
    for (std::int64_t i = 0; i < bytes; ++i) b.pixels[i] = static_cast<std::uint8_t>(96 + random() % 64);
    return b;
  }();
  return source;
}

// Alternating colours, as a user trying themes would.
ColorValue ThemeColourFor(std::int64_t round) {
  return round % 2 == 0 ? MakeColor(60, 90, 140) : MakeColor(140, 90, 60);
}

void RedyeFromSource(benchmark::State& state) {
  Bitmap& source = TextureSource();
  const int mean = MeanLightness(source);
  Bitmap texture;
  std::int64_t round = 0;
  for (auto _ : state) {
    texture.CopyFrom(source);
    DyeWithColor(texture, ThemeColourFor(round++), mean);
    benchmark::DoNotOptimize(texture.pixels);
  }
  state.SetItemsProcessed(state.iterations() * kTextureSize.width * kTextureSize.height);
}
BENCHMARK(RedyeFromSource)->Unit(benchmark::kMillisecond);

void FirstDyeOfNewSource(benchmark::State& state) {
  Bitmap& source = TextureSource();
  Bitmap texture;
  std::int64_t round = 0;
  for (auto _ : state) {
    texture.CopyFrom(source);
    DyeWithColor(texture, ThemeColourFor(round++), MeanLightness(source));
    benchmark::DoNotOptimize(texture.pixels);
  }
}
BENCHMARK(FirstDyeOfNewSource)->Unit(benchmark::kMillisecond);

void ControlImagesRetint(benchmark::State& state) {
  ControlImages images;
  Bitmap body, overlay;
  std::int64_t round = 0;
  for (auto _ : state) {
    body.Create({52, 52}, 32, true);
    body.FillColor(MakeColor(255, 255, 255));
    body.Fill(kNoTint);
    overlay.Create({52, 52}, 32, true);
    const ColorValue colour = ThemeColourFor(round++);
    images.TintMarks(body, overlay, {colour, colour, colour});
    images.BuildDiscs(colour, colour);
    benchmark::DoNotOptimize(images.Slot(0).pixels);
  }
}
BENCHMARK(ControlImagesRetint)->Unit(benchmark::kMicrosecond);

}  // namespace
