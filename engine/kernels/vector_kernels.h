#pragma once
// Puts the SSE2 forms of the kernels that have one into a table filled with
// the scalar kernels. Each gives the same bits as the scalar kernel it
// replaces, for any frame count and any alignment.

#include "engine/kernels/kernel_tables.h"

// False when this build has no vector kernels (the table stays as it is).
bool InstallVectorKernels(SampleConverterTable& table) noexcept;
