/*
 * Checks SampleRing, the ring buffer of samples: order across the wrap, reads past the stored
 * data, the count of newest samples known to be zero, and the cleaning of unusable values. Each
 * ring must be given a size with Resize before use. The last test compares the block moves with
 * single Push and Pop calls on a second pair of rings.
 */
#include "plugins/tolvo/dsp/sample_ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

TEST(SampleRing, ReadsInWriteOrderAcrossTheWrap) {
  SampleRing<float> ring;
  ring.Resize(5);
  EXPECT_EQ(ring.Stored(), 0);
  // A ring of size 5 takes 4 samples: one slot stays free, so that a full ring can be told from an
  // empty one.
  EXPECT_EQ(ring.Free(), 4);
  float out[3];
  for (int round = 0; round < 4; ++round) {  // passes the wrap several times
    const float in[3] = {1.0f + round, 2.0f + round, 3.0f + round};
    ring.Write(in, 3);
    EXPECT_EQ(ring.Stored(), 3);
    // Written counts back from the newest sample, which has age 1, and still finds samples after
    // they are read.
    EXPECT_EQ(ring.Written(1), in[2]);
    EXPECT_EQ(ring.Written(3), in[0]);
    ring.Read(out, 3);
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[2], in[2]);
    EXPECT_EQ(ring.Stored(), 0);
  }
}

TEST(SampleRing, ReadingMoreThanStoredGivesZeros) {
  SampleRing<double> ring;
  ring.Resize(8);
  ring.Push(0.25);
  double out[3] = {9, 9, 9};
  ring.Read(out, 3);
  EXPECT_EQ(out[0], 0.25);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_EQ(out[2], 0.0);
}

TEST(SampleRing, SetReadDistanceReadsThatFarBack) {
  SampleRing<float> ring;
  ring.Resize(16);
  for (int i = 1; i <= 10; ++i) ring.Push(static_cast<float>(i));
  ring.SetReadDistance(4);
  EXPECT_EQ(ring.Stored(), 4);
  // Of 1 to 10, the last four are 7, 8, 9 and 10, so the oldest of them comes out first.
  EXPECT_EQ(ring.Pop(), 7.0f);
}

TEST(SampleRing, KnownZeroCountNeverClaimsMoreThanIsZero) {
  SampleRing<float> ring;
  ring.Resize(10);
  EXPECT_EQ(ring.KnownZero(), 10);
  const float loud[4] = {0.5f, 0.0f, 0.25f, 0.0f};
  ring.Write(loud, 4);
  EXPECT_EQ(ring.KnownZero(), 1);  // only the newest sample is zero
  ring.WriteZeros(3);
  EXPECT_EQ(ring.KnownZero(), 4);
  ring.WriteZeros(30);
  EXPECT_EQ(ring.KnownZero(), 10);  // at most the size
  // Tiny but normal floats are stored as they are, so only the zero after this one counts.
  const float quiet[2] = {1e-25f, 0.0f};  // below the noise floor, but not zero
  ring.Write(quiet, 2);
  EXPECT_EQ(ring.KnownZero(), 1);
  ring.Clear();
  EXPECT_EQ(ring.KnownZero(), 10);
  for (int age = 1; age < 10; ++age) EXPECT_EQ(ring.Written(age), 0.0f);
}

TEST(SampleRing, ZerosWrittenOverASilentRingStillReadAsZero) {
  SampleRing<float> ring;
  ring.Resize(6);
  ring.WriteZeros(4);
  // The ring already holds zeros, yet the write must still advance the stored count.
  EXPECT_EQ(ring.Stored(), 4);
  float out[4] = {1, 1, 1, 1};
  ring.Read(out, 4);
  for (float sample : out) EXPECT_EQ(sample, 0.0f);
}

TEST(SampleRing, StoresNaNInfinityAndDenormalsAsZero) {
  SampleRing<float> ring;
  ring.Resize(8);
  const float bad[4] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::denorm_min(), -0.75f};
  ring.Write(bad, 4);
  float out[4];
  ring.Read(out, 4);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 0.0f);
  EXPECT_EQ(out[3], -0.75f);
}

// The stretch-at-a-time moves leave both rings as the sample-at-a-time
// Pops and Pushes do, for runs that end before, at and across the wrap and
// runs longer than the ring.
TEST(SampleRing, RunsOfPopsAndPushesMatchSingleOnes) {
  constexpr int kSize = 7;
  SampleRing<float> a, b, aOut, bOut;
  for (SampleRing<float>* r : {&a, &b, &aOut, &bOut}) r->Resize(kSize);
  // Rising values that do not repeat, so a sample in the wrong place cannot pass unnoticed.
  float next = 1.0f;
  for (int count : {3, 1, 4, 7, 2, 9, 6, 5, 13}) {
    std::vector<float> in(static_cast<size_t>(count));
    for (float& v : in) v = next++;
    a.PushFrom(in.data(), count);
    for (float v : in) b.Push(v);
    // Half of each run moves to the other ring and the rest is popped, so a run of 13 splits into
    // 6 and 7. Each round takes out as many as it put in.
    const int moved = count / 2;
    a.MoveTo(aOut, moved);
    for (int i = 0; i < moved; ++i) bOut.Push(b.Pop());
    std::vector<float> fromA(static_cast<size_t>(count - moved)), fromB(fromA.size());
    a.PopInto(fromA.data(), count - moved);
    for (float& v : fromB) v = b.Pop();
    ASSERT_EQ(fromA, fromB) << count;
    for (auto [x, y] : {std::pair{&a, &b}, std::pair{&aOut, &bOut}}) {
      ASSERT_EQ(x->Stored(), y->Stored()) << count;
      ASSERT_EQ(x->KnownZero(), y->KnownZero()) << count;
      for (int age = 1; age < kSize; ++age) ASSERT_EQ(x->Written(age), y->Written(age)) << count << " " << age;
    }
  }
}
