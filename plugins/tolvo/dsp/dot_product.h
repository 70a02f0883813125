#pragma once

// Sum of a[i] x b[i] for i < n, accumulated in Accumulator with four partial
// sums so the additions do not wait on each other.
template <typename Accumulator, typename T>
inline Accumulator DotProduct(const T* a, const T* b, int n) {
  Accumulator s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += static_cast<Accumulator>(a[i]) * static_cast<Accumulator>(b[i]);
    s1 += static_cast<Accumulator>(a[i + 1]) * static_cast<Accumulator>(b[i + 1]);
    s2 += static_cast<Accumulator>(a[i + 2]) * static_cast<Accumulator>(b[i + 2]);
    s3 += static_cast<Accumulator>(a[i + 3]) * static_cast<Accumulator>(b[i + 3]);
  }
  for (; i < n; ++i) s0 += static_cast<Accumulator>(a[i]) * static_cast<Accumulator>(b[i]);
  return (s0 + s1) + (s2 + s3);
}
