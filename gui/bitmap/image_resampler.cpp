#include "gui/bitmap/image_resampler.h"

#include <algorithm>
#include <vector>

#include "gui/bitmap/image_filter_table.h"

namespace {

constexpr double kScaleLimit = 200.0;
constexpr int kFilterOffset = kImageSubpixelScale / 2;  // the half-pixel offset of the footprint

int RoundToNearestInt(double value) { return static_cast<int>(value < 0 ? value - 0.5 : value + 0.5); }
int RoundUnsigned(double value) { return static_cast<int>(static_cast<unsigned>(value + 0.5)); }

// The footprint radius and the step through the weight table of one axis.
struct AxisFilter {
  int radius = 0;   // in sub-pixels
  int stepInv = 0;  // weight-table step per source pixel
};

void PrepareFilters(double scaleX, double scaleY, double blur, AxisFilter& x, AxisFilter& y) {
  const double product = scaleX * scaleY;
  if (product > kScaleLimit) {
    scaleX = scaleX * kScaleLimit / product;
    scaleY = scaleY * kScaleLimit / product;
  }
  const auto limit = [blur](double scale) {
    scale = std::clamp(scale, 1.0, kScaleLimit) * blur;
    return std::max(scale, 1.0);
  };
  scaleX = limit(scaleX);
  scaleY = limit(scaleY);
  x = {RoundUnsigned(scaleX * kImageSubpixelScale), RoundUnsigned(1.0 / scaleX * kImageSubpixelScale)};
  y = {RoundUnsigned(scaleY * kImageSubpixelScale), RoundUnsigned(1.0 / scaleY * kImageSubpixelScale)};
}

// Integer steps from first to last in count equal parts, the remainder
// spread evenly (a line interpolator).
class LinearSteps {
 public:
  LinearSteps(int first, int last, int count) : count_(count <= 0 ? 1 : count), value_(first) {
    left_ = (last - first) / count_;
    remainder_ = (last - first) % count_;
    modulo_ = remainder_;
    if (modulo_ <= 0) {
      modulo_ += count_;
      remainder_ += count_;
      --left_;
    }
    modulo_ -= count_;
  }
  int Value() const { return value_; }
  void Next() {
    modulo_ += remainder_;
    value_ += left_;
    if (modulo_ > 0) {
      modulo_ -= count_;
      ++value_;
    }
  }

 private:
  int count_;
  int left_ = 0;
  int remainder_ = 0;
  int modulo_ = 0;
  int value_;
};

// The taps of one destination position along one axis: the source indexes
// (edge-clamped) and their weights from the table.
struct AxisTaps {
  std::vector<int> first;    // per destination position: index into the tap arrays
  std::vector<int> count;    // per destination position: number of taps
  std::vector<int> source;   // clamped source index of each tap
  std::vector<int> weight;   // table weight of each tap
};

void AddTaps(AxisTaps& taps, int subpixel, const AxisFilter& filter, int sourceSize, const std::int16_t* table,
             int tableEnd) {
  const int start = subpixel + kFilterOffset - filter.radius;
  int index = start >> kImageSubpixelShift;
  int tablePos = ((kImageSubpixelMask - (start & kImageSubpixelMask)) * filter.stepInv) >> kImageSubpixelShift;
  taps.first.push_back(static_cast<int>(taps.source.size()));
  int n = 0;
  for (;;) {
    taps.source.push_back(std::clamp(index, 0, sourceSize - 1));
    taps.weight.push_back(table[tablePos]);
    ++n;
    tablePos += filter.stepInv;
    if (tablePos >= tableEnd) break;
    ++index;
  }
  taps.count.push_back(n);
}

template <class Sum, int kBytes, int kFirstChannel, int kChannels>
void ResampleRows(const PixelPlane& source, const PixelPlane& destination, const AxisTaps& xTaps,
                  const AxisTaps& yTaps) {
  // Source line of every vertical tap, and for every column whether its
  // taps are consecutive pixels (no edge clamping), so that the inner loop
  // walks the line instead of looking each pixel up.
  std::vector<const std::uint8_t*> lines(yTaps.source.size());
  for (std::size_t k = 0; k < lines.size(); ++k) lines[k] = source.data + yTaps.source[k] * source.stride;
  std::vector<std::uint8_t> consecutive(static_cast<std::size_t>(destination.width));
  for (int column = 0; column < destination.width; ++column) {
    const auto first = static_cast<std::size_t>(xTaps.first[static_cast<std::size_t>(column)]);
    const int count = xTaps.count[static_cast<std::size_t>(column)];
    bool ok = true;
    for (int i = 1; i < count && ok; ++i) ok = xTaps.source[first + i] == xTaps.source[first] + i;
    consecutive[static_cast<std::size_t>(column)] = ok ? 1 : 0;
  }
  for (int row = 0; row < destination.height; ++row) {
    std::uint8_t* out = destination.data + row * destination.stride;
    const auto yFirst = static_cast<std::size_t>(yTaps.first[static_cast<std::size_t>(row)]);
    const int yCount = yTaps.count[static_cast<std::size_t>(row)];
    const int* yWeight = &yTaps.weight[yFirst];
    const std::uint8_t* const* yLine = &lines[yFirst];
    for (int column = 0; column < destination.width; ++column) {
      const auto xFirst = static_cast<std::size_t>(xTaps.first[static_cast<std::size_t>(column)]);
      const int xCount = xTaps.count[static_cast<std::size_t>(column)];
      const int* xSource = &xTaps.source[xFirst];
      const int* xWeight = &xTaps.weight[xFirst];
      const bool walk = consecutive[static_cast<std::size_t>(column)] != 0;
      Sum sum[kChannels] = {};
      Sum total = 0;
      for (int j = 0; j < yCount; ++j) {
        const int weightY = yWeight[j];
        const std::uint8_t* pixel = yLine[j] + xSource[0] * kBytes + kFirstChannel;
        for (int i = 0; i < xCount; ++i) {
          const int weight = (weightY * xWeight[i] + kImageFilterScale / 2) >> kImageFilterShift;
          if (!walk) pixel = yLine[j] + xSource[i] * kBytes + kFirstChannel;
          for (int c = 0; c < kChannels; ++c) sum[c] += pixel[c] * weight;
          total += weight;
          pixel += kBytes;
        }
      }
      std::uint8_t* target = out + column * kBytes + kFirstChannel;
      for (int c = 0; c < kChannels; ++c) {
        const Sum value = total > 0 ? sum[c] / total : 0;
        target[c] = static_cast<std::uint8_t>(std::clamp<Sum>(value, 0, 255));
      }
    }
  }
}

}  // namespace

void ResampleImage(const PixelPlane& source, const PixelPlane& destination, ResampleChannels channels,
                   double blur) {
  if (source.data == nullptr || destination.data == nullptr || source.width <= 0 || source.height <= 0 ||
      destination.width <= 0 || destination.height <= 0)
    return;
  const double scaleX = static_cast<double>(source.width) / destination.width;
  const double scaleY = static_cast<double>(source.height) / destination.height;
  AxisFilter filterX;
  AxisFilter filterY;
  PrepareFilters(scaleX, scaleY, blur, filterX, filterY);

  const ImageFilterTable& table = ImageFilterTable::Bilinear();
  const int tableEnd = table.Diameter() << kImageSubpixelShift;
  const int radiusX = (table.Diameter() * filterX.radius) >> 1;
  const int radiusY = (table.Diameter() * filterY.radius) >> 1;
  const AxisFilter footprintX{radiusX, filterX.stepInv};
  const AxisFilter footprintY{radiusY, filterY.stepInv};

  // Every row sees the same column positions: pixel centres stepped in
  // sub-pixels across the whole row.
  AxisTaps xTaps;
  LinearSteps columns(RoundToNearestInt(0.5 * scaleX * kImageSubpixelScale),
                      RoundToNearestInt((0.5 + destination.width) * scaleX * kImageSubpixelScale), destination.width);
  for (int column = 0; column < destination.width; ++column, columns.Next())
    AddTaps(xTaps, columns.Value(), footprintX, source.width, table.Weights(), tableEnd);
  AxisTaps yTaps;
  for (int row = 0; row < destination.height; ++row)
    AddTaps(yTaps, RoundToNearestInt((row + 0.5) * scaleY * kImageSubpixelScale), footprintY, source.height, table.Weights(),
            tableEnd);

  // 32-bit sums while no pixel can have enough taps to overflow them (a
  // wide blur on a steep reduction can).
  int mostTaps = 1;
  for (int n : xTaps.count) mostTaps = std::max(mostTaps, n);
  int mostRows = 1;
  for (int n : yTaps.count) mostRows = std::max(mostRows, n);
  const bool narrow = static_cast<std::int64_t>(mostTaps) * mostRows * 255 * kImageFilterScale < (std::int64_t{1} << 31);
  switch (channels) {
    case ResampleChannels::kBgra:
      narrow ? ResampleRows<std::int32_t, 4, 0, 4>(source, destination, xTaps, yTaps)
             : ResampleRows<std::int64_t, 4, 0, 4>(source, destination, xTaps, yTaps);
      break;
    case ResampleChannels::kBgr:
      narrow ? ResampleRows<std::int32_t, 3, 0, 3>(source, destination, xTaps, yTaps)
             : ResampleRows<std::int64_t, 3, 0, 3>(source, destination, xTaps, yTaps);
      break;
    case ResampleChannels::kAlphaOnly:
      narrow ? ResampleRows<std::int32_t, 4, 3, 1>(source, destination, xTaps, yTaps)
             : ResampleRows<std::int64_t, 4, 3, 1>(source, destination, xTaps, yTaps);
      break;
  }
}
