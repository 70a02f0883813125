#pragma once
// The AVX2 forms of the hottest kernels: sixteen-bit samples read as floats
// and sixteen-bit overview scans, put into a table that already holds the
// SSE2 kernels, with the mixing kernels of avx2_mix_kernels.h, and the split of eight-channel sixteen-bit frames. They are compiled for AVX2 one function at a time, so the
// rest of the program still runs on any x86-64 processor; install them only
// where ProcessorHasAvx2Kernels() says so. Each gives the same bits as the
// scalar kernel it replaces, for any frame count and any alignment.

#include "engine/kernels/kernel_tables.h"

// Whether this build has the AVX2 kernels and this processor (and its
// operating system) runs them.
bool ProcessorHasAvx2Kernels() noexcept;

// The first frames of a split (see SplitFrames) that the AVX2 forms do, for
// the shapes that have one, with every destination given; returns how many
// (0 for other shapes). Only where ProcessorHasAvx2Kernels().
std::int32_t SplitFramesAvx2(const std::uint8_t* source, std::int32_t channels, std::int32_t bytesPerSample,
                             std::int32_t frames, std::uint8_t* const* destinations) noexcept;

// False when this build has no AVX2 kernels (the table stays as it is).
bool InstallAvx2Kernels(SampleConverterTable& table) noexcept;
