#pragma once
// The filter weight table of image resampling: the weights of a filter
// function sampled at 256 sub-pixel positions per pixel of its diameter, in
// units of 1/16384, normalised so that the weights of every sub-pixel
// position add up to exactly 16384.

#include <cstdint>
#include <vector>

inline constexpr int kImageSubpixelShift = 8;
inline constexpr int kImageSubpixelScale = 1 << kImageSubpixelShift;
inline constexpr int kImageSubpixelMask = kImageSubpixelScale - 1;
inline constexpr int kImageFilterShift = 14;
inline constexpr int kImageFilterScale = 1 << kImageFilterShift;

class ImageFilterTable {
 public:
  // weight(distance) for distances 0..radius (in pixels), symmetric around 0.
  ImageFilterTable(double radius, double (*weight)(double distance));

  int Diameter() const { return diameter_; }
  // diameter * 256 weights, index 0 the far left of the footprint.
  const std::int16_t* Weights() const { return weights_.data(); }

  // The bilinear (tent, radius 1) table every bitmap resampling uses; built
  // on first use, read-only afterwards.
  static const ImageFilterTable& Bilinear();

 private:
  void Normalize();
  void MirrorAroundPivot();

  int diameter_ = 0;
  std::vector<std::int16_t> weights_;
};
