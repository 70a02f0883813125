// The resampler against Anti-Grain Geometry's own affine resampling span
// generators on the same pixels (host tree only, where the library is).
#include <gtest/gtest.h>

#include <agg_image_accessors.h>
#include <agg_image_filters.h>
#include <agg_pixfmt_rgb.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rendering_buffer.h>
#include <agg_span_image_filter_rgb.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "gui/bitmap/image_filter_table.h"
#include "gui/bitmap/image_resampler.h"

namespace {

// One resampling task: the source size, the target size and the blur handed to both
// implementations.
struct Job {
  int sourceWidth, sourceHeight, width, height;
  double blur;
};

// Reductions, enlargements, mixed axes, single pixels and the scale limit.
// (Not a wide blur on a steep reduction: there the library itself reads past
// the source rows it asked for.)
const Job kJobs[] = {
    {37, 23, 11, 7, 0.6},   {20, 20, 64, 48, 0.6}, {100, 60, 33, 59, 0.6}, {1, 1, 5, 3, 0.6},
    {7, 5, 1, 1, 0.6},      {300, 200, 2, 2, 0.6}, {64, 32, 8, 6, 0.6},    {32, 32, 12, 12, 0.6},
    {37, 23, 11, 7, 1.0},   {40, 30, 13, 90, 1.7}, {16, 16, 16, 16, 0.6},  {500, 3, 7, 3, 1.0},
    {192, 108, 48, 27, 0.6},
};

// The plane points into bytes. Moving a Buffer keeps the vector's storage and so the pointer, but
// a copy's plane would still point into the buffer it was copied from.
struct Buffer {
  std::vector<std::uint8_t> bytes;
  PixelPlane plane;
};

// Rows are padded to four bytes: 37 pixels of 3 bytes take 111 and get a stride of 112. Without a
// generator the buffer stays zeroed, as the targets need; with one it is filled with noise.
Buffer MakeBuffer(int width, int height, int bytesPerPixel, std::mt19937* random) {
  Buffer b;
  const std::int64_t stride = (static_cast<std::int64_t>(width) * bytesPerPixel + 3) / 4 * 4;
  b.bytes.assign(static_cast<std::size_t>(stride * height), 0);
  if (random != nullptr) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = &b.bytes[static_cast<std::size_t>(y * stride + x * bytesPerPixel)];
        // Drawn before the colours because it bounds them: the remainder by alpha + 1 lies between
        // 0 and alpha, and an alpha of 0 gives only 0.
        const int alpha = static_cast<int>((*random)() % 256);
        for (int c = 0; c < bytesPerPixel; ++c)
          // Colour never above alpha (premultiplied pixels), where the library
          // clamps; the resampler itself does not.
          p[c] = static_cast<std::uint8_t>(bytesPerPixel == 4 ? (c == 3 ? alpha : (*random)() % (alpha + 1))
                                                              : (*random)() % 256);
      }
  }
  b.plane = {b.bytes.data(), width, height, stride};
  return b;
}

// Computes one target row with the library. The pixel format and the span generator are
// parameters, so the same steps serve three and four channels.
template <class PixelFormat, template <class> class Generator>
std::vector<typename PixelFormat::color_type> AggRow(Buffer& source, const Job& job, int y) {
  agg::rendering_buffer buffer(source.bytes.data(), static_cast<unsigned>(job.sourceWidth),
                               static_cast<unsigned>(job.sourceHeight), static_cast<int>(source.plane.stride));
  PixelFormat format(buffer);
  using Accessor = agg::image_accessor_clone<PixelFormat>;
  // Samples beyond the border repeat the nearest edge pixel.
  Accessor accessor(format);
  // The transform leads from target to source, so the factor is source size over target size: 37 /
  // 11 for the first job.
  agg::trans_affine toSource = agg::trans_affine_scaling(static_cast<double>(job.sourceWidth) / job.width,
                                                         static_cast<double>(job.sourceHeight) / job.height);
  agg::span_interpolator_linear<> interpolator(toSource);
  agg::image_filter_lut filter;
  // The second argument normalises the weights, so that those used together add up to the full
  // scale.
  filter.calculate(agg::image_filter_bilinear(), true);
  Generator<Accessor> generator(accessor, interpolator, filter);
  // The blur has to be set before prepare, which works it into the filter's scale.
  generator.blur(job.blur);
  generator.prepare();
  std::vector<typename PixelFormat::color_type> row(static_cast<std::size_t>(job.width));
  generator.generate(row.data(), 0, y, static_cast<unsigned>(job.width));
  return row;
}

// Allows a difference of one step per channel for rounding, and names the job and the pixel so
// that a failure can be traced within the loops.
void ExpectNear(int ours, int theirs, const Job& job, int x, int y, const char* channel) {
  EXPECT_LE(std::abs(ours - theirs), 1) << job.sourceWidth << "x" << job.sourceHeight << " -> " << job.width << "x"
                                        << job.height << " blur " << job.blur << " at " << x << "," << y << " "
                                        << channel;
}

}  // namespace

// The weights must match exactly, with no tolerance, because every resampled pixel is built from
// them. The second loop pairs the two weights that apply at one subpixel position; their sum must
// be the full scale, or flat areas would change brightness.
TEST(ResamplerAgainstAgg, FilterTableIsTheLibrarysNormalisedBilinearTable) {
  agg::image_filter_lut filter;
  filter.calculate(agg::image_filter_bilinear(), true);
  const ImageFilterTable& ours = ImageFilterTable::Bilinear();
  ASSERT_EQ(ours.Diameter(), static_cast<int>(filter.diameter()));
  for (int i = 0; i < ours.Diameter() * kImageSubpixelScale; ++i)
    EXPECT_EQ(ours.Weights()[i], filter.weight_array()[i]) << i;
  for (int position = 0; position < kImageSubpixelScale; ++position)
    EXPECT_EQ(ours.Weights()[position] + ours.Weights()[position + kImageSubpixelScale], kImageFilterScale);
}

TEST(ResamplerAgainstAgg, FourChannelsAndAlphaOnlyMatchTheLibrary) {
  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (const Job& job : kJobs) {
    Buffer source = MakeBuffer(job.sourceWidth, job.sourceHeight, 4, &random);
    Buffer full = MakeBuffer(job.width, job.height, 4, nullptr);
    Buffer mask = MakeBuffer(job.width, job.height, 4, nullptr);
    ResampleImage(source.plane, full.plane, ResampleChannels::kBgra, job.blur);
    // Resamples the same source again for alpha alone. The result is held against the library's
    // alpha too, and since the target began as zeros, any colour byte that isn't zero was written
    // by mistake.
    ResampleImage(source.plane, mask.plane, ResampleChannels::kAlphaOnly, job.blur);
    for (int y = 0; y < job.height; ++y) {
      // Computed once for each row, as the library fills a whole span at a time.
      const auto expected = AggRow<agg::pixfmt_bgra32, agg::span_image_resample_rgba_affine>(source, job, y);
      for (int x = 0; x < job.width; ++x) {
        const std::uint8_t* p = full.plane.data + y * full.plane.stride + x * 4;
        const std::uint8_t* m = mask.plane.data + y * mask.plane.stride + x * 4;
        const auto& e = expected[static_cast<std::size_t>(x)];
        // The library's colour has named members, while our bytes lie in the order blue, green,
        // red, alpha.
        ExpectNear(p[0], e.b, job, x, y, "blue");
        ExpectNear(p[1], e.g, job, x, y, "green");
        ExpectNear(p[2], e.r, job, x, y, "red");
        ExpectNear(p[3], e.a, job, x, y, "alpha");
        ExpectNear(m[3], e.a, job, x, y, "mask alpha");
        EXPECT_EQ(m[0] | m[1] | m[2], 0) << "mask mode writes only alpha";
      }
    }
  }
}

// The same jobs without alpha, so the colours take the full range from 0 to 255.
TEST(ResamplerAgainstAgg, ThreeChannelsMatchTheLibrary) {
  std::mt19937 random(11);
  for (const Job& job : kJobs) {
    Buffer source = MakeBuffer(job.sourceWidth, job.sourceHeight, 3, &random);
    Buffer out = MakeBuffer(job.width, job.height, 3, nullptr);
    ResampleImage(source.plane, out.plane, ResampleChannels::kBgr, job.blur);
    for (int y = 0; y < job.height; ++y) {
      const auto expected = AggRow<agg::pixfmt_bgr24, agg::span_image_resample_rgb_affine>(source, job, y);
      for (int x = 0; x < job.width; ++x) {
        // Goes by stride, not width times three: a target row of 11 pixels has 33 bytes of colour
        // but takes 36.
        const std::uint8_t* p = out.plane.data + y * out.plane.stride + x * 3;
        const auto& e = expected[static_cast<std::size_t>(x)];
        ExpectNear(p[0], e.b, job, x, y, "blue");
        ExpectNear(p[1], e.g, job, x, y, "green");
        ExpectNear(p[2], e.r, job, x, y, "red");
      }
    }
  }
}
