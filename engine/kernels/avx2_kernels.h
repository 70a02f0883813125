#pragma once
// Puts the AVX2 forms of the hottest kernels (sixteen-bit samples read as
// floats, sixteen-bit overview scans) into a table that already holds the
// SSE2 kernels. They are compiled for AVX2 one function at a time, so the
// rest of the program still runs on any x86-64 processor; install them only
// where ProcessorHasAvx2Kernels() says so. Each gives the same bits as the
// scalar kernel it replaces, for any frame count and any alignment.

#include "engine/kernels/kernel_tables.h"

// Whether this build has the AVX2 kernels and this processor (and its
// operating system) runs them.
bool ProcessorHasAvx2Kernels() noexcept;

// False when this build has no AVX2 kernels (the table stays as it is).
bool InstallAvx2Kernels(SampleConverterTable& table) noexcept;
