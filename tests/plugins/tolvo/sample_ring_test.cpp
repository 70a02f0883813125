#include "plugins/tolvo/dsp/sample_ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(SampleRing, ReadsInWriteOrderAcrossTheWrap) {
  SampleRing<float> ring;
  ring.Resize(5);
  EXPECT_EQ(ring.Stored(), 0);
  EXPECT_EQ(ring.Free(), 4);
  float out[3];
  for (int round = 0; round < 4; ++round) {  // passes the wrap several times
    const float in[3] = {1.0f + round, 2.0f + round, 3.0f + round};
    ring.Write(in, 3);
    EXPECT_EQ(ring.Stored(), 3);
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
