#pragma once
// The one parameter record of every sample kernel.
//
// Blocks are planar: channel c starts at pointer + c × channel stride and its
// frames are consecutive. Only the strided half of the file-conversion table
// reads or writes interleaved data, where a sample step above 1 means that
// consecutive samples of one channel are step samples apart.

#include <cstdint>

struct KernelArgs {
  std::int32_t frames = 0;
  std::int32_t channels = 1;
  const void* source = nullptr;
  void* destination = nullptr;
  std::int32_t sourceFormat = 0;
  std::int32_t destinationFormat = 0;
  std::uint32_t sourceStride = 0;       // bytes between channels
  std::uint32_t destinationStride = 0;  // bytes between channels
  float gain = 1.0f;
  const float* gains = nullptr;  // one value per frame
  // File conversion only: the valid bits of source and destination (planar
  // half) or their sample steps (strided half). 0 means the full container
  // (planar) or a step of 1 (strided).
  std::int32_t sourceExtra = 0;
  std::int32_t destinationExtra = 0;
  // Pan kernels only: the per-frame pan (0 left, 0.5 centre, 1 right), and
  // for the mono pan-law kernels the destination's pan-law coefficient.
  const float* pans = nullptr;
  float panLaw = 0.0f;
  // Gain kernels into float32 samples that take peaks (the table says
  // which), where set: one value per channel, raised to the largest
  // magnitude of the products source × gain (NaNs passed over), as a peak
  // meter would take it of the samples a replacing kernel writes. Kernels
  // that do not take peaks leave it as it was.
  float* peaks = nullptr;
};

// Kernels neither fail nor return a result; they never allocate or lock.
using SampleKernel = void (*)(const KernelArgs& args);
