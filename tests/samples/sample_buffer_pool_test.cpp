// Sample memory used again: a buffer given back comes back for the next
// request of its size, within the bound on what is kept, and every buffer
// is aligned for the kernels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "samples/sample_buffer_pool.h"

namespace {

bool Aligned(const std::uint8_t* p) { return reinterpret_cast<std::uintptr_t>(p) % SampleBufferPool::kAlignment == 0; }

TEST(SampleBufferPoolTest, AGivenBackBufferServesTheNextRequestOfItsSizeOnly) {
  SampleBufferPool pool(1 << 20);
  std::uint8_t* first = pool.Take(65536);
  ASSERT_TRUE(Aligned(first));
  std::memset(first, 0x5A, 65536);  // the whole buffer is the caller's
  pool.Give(first);
  EXPECT_EQ(pool.KeptBytes(), 65536u);
  std::uint8_t* other = pool.Take(4096);
  EXPECT_NE(other, first) << "another size takes a new buffer";
  EXPECT_TRUE(Aligned(other));
  std::uint8_t* again = pool.Take(65536);
  EXPECT_EQ(again, first) << "the kept buffer, its pages already mapped";
  EXPECT_EQ(pool.KeptBytes(), 0u);
  pool.Give(again);
  pool.Give(other);
  pool.Give(nullptr);
  EXPECT_EQ(pool.KeptBytes(), 65536u + 4096u);
}

TEST(SampleBufferPoolTest, WhatIsKeptStaysWithinTheBoundAndTheSizesKept) {
  SampleBufferPool pool(3 * 4096);
  std::vector<std::uint8_t*> taken;
  for (int i = 0; i < 5; ++i) taken.push_back(pool.Take(4096));
  for (std::uint8_t* b : taken) pool.Give(b);
  EXPECT_EQ(pool.KeptBytes(), 3u * 4096u) << "the rest are freed";

  SampleBufferPool sizes(std::size_t(1) << 30);
  for (std::size_t n = 1; n <= SampleBufferPool::kMostSizes + 2; ++n) sizes.Give(sizes.Take(n * 64));
  EXPECT_EQ(sizes.KeptBytes(), 64u * (SampleBufferPool::kMostSizes * (SampleBufferPool::kMostSizes + 1) / 2))
      << "only the first sizes find a shelf";

  SampleBufferPool none(0);
  none.Give(none.Take(128));
  EXPECT_EQ(none.KeptBytes(), 0u);
}

}  // namespace
