// The colour picker's gradients (the bounds are 5 ms for the field at
// W = 1000, remade on a width change, and 1 ms for the strip, remade on
// every move of a field drag): both at the widths a page takes.
#include <benchmark/benchmark.h>

#include "gui/bitmap/bitmap.h"
#include "pages/inspector/color_field.h"

namespace {

void ColorFieldAtWidth(benchmark::State& state) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  Bitmap field;
  for (auto _ : state) {
    MakeColorField(field, width, ColorFieldHeight(21));
    benchmark::DoNotOptimize(field.pixels);
  }
}
BENCHMARK(ColorFieldAtWidth)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void LightnessStripPerMove(benchmark::State& state) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  Bitmap strip;
  int hue = 0;
  for (auto _ : state) {
    MakeLightnessStrip(strip, width, LightnessStripHeight(21), hue, 200);
    hue = (hue + 7) % 255;
    benchmark::DoNotOptimize(strip.pixels);
  }
}
BENCHMARK(LightnessStripPerMove)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
