#pragma once
// The meter kernels, one per mode and sample format: peak only for float32,
// float64, int16 and int32, peak and RMS for the two float formats. Other
// entries are null and those blocks are not metered.

#include <cstdint>

class LevelMeter;
struct AudioBlock;

using MeterKernel = void (*)(LevelMeter& meter, AudioBlock& block);

constexpr std::int32_t kMeterKernelCount = 12;  // mode × 6 + format

// The entry of the meter-kernel table for a mode and format (index mode × 6
// + format), or null.
MeterKernel MeterPeakKernels(std::int32_t mode, std::int32_t format) noexcept;

// For the whole process: the scalar float32 peak kernel when the block size
// is not a multiple of 4, else the four-frames-at-a-time one where the
// processor has it (eight at a time for multiples of 8 where it has AVX2).
void SelectFloatPeakKernel(std::int32_t blockSize) noexcept;
bool FloatPeakKernelIsVector() noexcept;
