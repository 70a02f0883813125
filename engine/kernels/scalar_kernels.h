#pragma once
// Fills every table with the scalar kernels.

#include "engine/kernels/kernel_tables.h"

void FillScalarKernels(SampleConverterTable& table) noexcept;
