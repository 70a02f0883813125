#pragma once
// The AVX2 forms of the mixing kernels a render spends its time in: sound
// rings of sixteen-bit or float samples read at a gain (constant, per frame
// or scaled per frame), one channel of them into its side at per-frame pans,
// and float blocks added into float blocks. Part of the
// AVX2 table (InstallAvx2Kernels installs them); each gives the same bits
// as the scalar kernel it replaces.

#include "engine/kernels/kernel_tables.h"

void InstallAvx2MixKernels(SampleConverterTable& table) noexcept;
