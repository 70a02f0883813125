#pragma once

// What the processor runs beyond the x86-64 baseline, for the effects'
// vector paths: each effect asks once, on first use, and keeps its choice.
// SSE2 is part of the baseline, so its paths need no question.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MORBRIX_X86_VECTOR_PATHS 1
#endif

inline bool ProcessorRunsAvx2() noexcept {
#if defined(MORBRIX_X86_VECTOR_PATHS)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}
