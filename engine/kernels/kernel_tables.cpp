/*
 * Builds the kernel tables in layers and picks one for this processor: scalar kernels first, then
 * SSE2 and AVX2 ones installed over them where supported. Each table is built on first request and
 * kept in a function-local static.
 */
#include "engine/kernels/kernel_tables.h"

#include "engine/kernels/avx2_kernels.h"
#include "engine/kernels/scalar_kernels.h"
#include "engine/kernels/vector_kernels.h"

namespace {

SampleConverterTable MakeScalar() {
  SampleConverterTable table;
  FillScalarKernels(table);
  return table;
}

SampleConverterTable MakeVector() {
  SampleConverterTable table;
  FillScalarKernels(table);
  if (ProcessorHasVectorKernels()) InstallVectorKernels(table);
  return table;
}

SampleConverterTable MakeAvx2() {
  // Copies the vector table, so installing AVX2 kernels leaves the shared one as it was.
  SampleConverterTable table = VectorSampleKernels();
  if (ProcessorHasAvx2Kernels()) InstallAvx2Kernels(table);
  return table;
}

}  // namespace

bool ProcessorHasVectorKernels() noexcept {
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
  return __builtin_cpu_supports("sse2");
#else
  return false;
#endif
}

const SampleConverterTable& ScalarSampleKernels() noexcept {
  static const SampleConverterTable table = MakeScalar();
  return table;
}

const SampleConverterTable& VectorSampleKernels() noexcept {
  static const SampleConverterTable table = MakeVector();
  return table;
}

const SampleConverterTable& Avx2SampleKernels() noexcept {
  static const SampleConverterTable table = MakeAvx2();
  return table;
}

// Null before any dynamic initialisation runs, so even an early SampleKernels call falls through
// to ChooseSampleKernels.
std::atomic<const SampleConverterTable*> gChosenSampleKernels{nullptr};

const SampleConverterTable& ChooseSampleKernels() noexcept {
  static const SampleConverterTable& chosen = ProcessorHasAvx2Kernels()     ? Avx2SampleKernels()
                                              : ProcessorHasVectorKernels() ? VectorSampleKernels()
                                                                            : ScalarSampleKernels();
  // Pairs with the acquire load in SampleKernels: whoever sees the pointer sees the filled table.
  // Racing first calls store the same address.
  gChosenSampleKernels.store(&chosen, std::memory_order_release);
  return chosen;
}
