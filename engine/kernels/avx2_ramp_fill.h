#pragma once
// The AVX2 forms of the ramp fills (ramp_fill.h): four frames at a time in
// double lanes, the same bits as the scalar fills for any count. Part of the
// AVX2 table (InstallAvx2Kernels installs them).

#include "engine/kernels/kernel_tables.h"

void InstallAvx2RampFills(SampleConverterTable& table) noexcept;
