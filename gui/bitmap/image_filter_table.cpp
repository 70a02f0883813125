/*
 * Builds symmetric tables of 16-bit filter weights for image resampling. The constructor samples
 * the weight function outwards from the pivot in the middle and writes each value to both sides.
 * Normalize then corrects the weights that share a sub-pixel position and ends by mirroring the
 * lower half onto the upper.
 */
#include "gui/bitmap/image_filter_table.h"

#include <cmath>

namespace {

int RoundToInt(double value) { return static_cast<int>(value < 0 ? value - 0.5 : value + 0.5); }

double BilinearWeight(double distance) { return 1.0 - distance; }

}  // namespace

ImageFilterTable::ImageFilterTable(double radius, double (*weight)(double distance)) {
  diameter_ = static_cast<int>(std::ceil(radius)) * 2;
  weights_.assign(static_cast<std::size_t>(diameter_) << kImageSubpixelShift, 0);
  // Radius 1 gives diameter 2, 512 entries and pivot 256; i = 64 is distance 0.25, so 12288 goes
  // to entries 320 and 192.
  const int pivot = diameter_ << (kImageSubpixelShift - 1);
  for (int i = 0; i < pivot; ++i) {
    const double x = static_cast<double>(i) / kImageSubpixelScale;
    const auto value = static_cast<std::int16_t>(RoundToInt(weight(x) * kImageFilterScale));
    weights_[static_cast<std::size_t>(pivot + i)] = value;
    weights_[static_cast<std::size_t>(pivot - i)] = value;
  }
  // Entry 0 has no partner in the loop, so it takes the value at the other end.
  weights_[0] = weights_.back();
  Normalize();
}

// Each sub-pixel position takes one weight from every pixel of the
// footprint. Positions whose weights do not add up to the full scale are
// scaled, and what rounding leaves over is spread one unit at a time from
// the middle of the footprint outwards.
void ImageFilterTable::Normalize() {
  const auto at = [this](int pixel, int position) -> std::int16_t& {
    return weights_[static_cast<std::size_t>(pixel * kImageSubpixelScale + position)];
  };
  for (int position = 0; position < kImageSubpixelScale; ++position) {
    int sum = 0;
    for (int j = 0; j < diameter_; ++j) sum += at(j, position);
    // A zero sum is skipped because the factor would divide by it.
    if (sum == kImageFilterScale || sum == 0) continue;
    const double factor = static_cast<double>(kImageFilterScale) / sum;
    sum = 0;
    for (int j = 0; j < diameter_; ++j) {
      at(j, position) = static_cast<std::int16_t>(RoundToInt(at(j, position) * factor));
      sum += at(j, position);
    }
    int excess = sum - kImageFilterScale;
    const int step = excess > 0 ? -1 : 1;
    for (int j = 0; j < diameter_ && excess != 0; ++j) {
      // Diameter 4 visits pixels 2, 1, 3, 0.
      const int pixel = diameter_ / 2 + ((j & 1) != 0 ? -(j / 2) - 1 : j / 2);
      at(pixel, position) = static_cast<std::int16_t>(at(pixel, position) + step);
      excess += step;
    }
  }
  MirrorAroundPivot();
}

void ImageFilterTable::MirrorAroundPivot() {
  const int pivot = diameter_ << (kImageSubpixelShift - 1);
  for (int i = 0; i < pivot; ++i) weights_[static_cast<std::size_t>(pivot + i)] = weights_[static_cast<std::size_t>(pivot - i)];
  weights_[0] = weights_.back();
}

const ImageFilterTable& ImageFilterTable::Bilinear() {
  static const ImageFilterTable table(1.0, &BilinearWeight);
  return table;
}
