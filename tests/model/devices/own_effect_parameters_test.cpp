#include "model/devices/own_effect_parameters.h"

#include <gtest/gtest.h>

namespace {

TEST(OwnEffectParameters, DefaultTables) {
  EXPECT_NEAR(GetParameterDefault(kOwnEqualizerId, 2), 1.0f / 3.0f, 1e-6f);  // band 1 at 200 Hz
  EXPECT_NEAR(GetParameterDefault(kOwnEqualizerId, 27), 0.835050f, 1e-5f);  // band 6 at 6400 Hz
  EXPECT_FLOAT_EQ(GetParameterDefault(kOwnEqualizerId, 4), 0.6666666f);
  EXPECT_NEAR(GetParameterDefault(kOwnEqualizerId, 9), 2.0f / 3.0f, 1e-6f);
  EXPECT_FLOAT_EQ(GetParameterDefault(kOwnEqualizerId, 6), 2.0f / 15.0f);
  EXPECT_FLOAT_EQ(GetParameterDefault(kOwnEqualizerId, 26), 1.0f / 15.0f);
  EXPECT_FLOAT_EQ(GetParameterDefault(kOwnEqualizerId, 8), 0.5f);
  EXPECT_FLOAT_EQ(GetParameterDefault(kOwnPitchId, 1), 1.0f);
  EXPECT_NEAR(GetParameterDefault(kOwnReverbId, 0), 0.3160854f, 1e-7f);
  EXPECT_NEAR(GetParameterDefault(kOwnReverbId, 2), 0.5602121f, 1e-7f);
  EXPECT_FLOAT_EQ(GetParameterDefault(kOwnReverbId, 34), 0.9884622f);
}

TEST(OwnEffectParameters, UnknownPluginsAndIndexesGiveZero) {
  for (std::int32_t index : {-1, 30, 1000}) EXPECT_EQ(GetParameterDefault(kOwnEqualizerId, index), 0.0f);
  EXPECT_EQ(GetParameterDefault(kOwnPitchId, 2), 0.0f);
  EXPECT_EQ(GetParameterDefault(kOwnReverbId, 35), 0.0f);
  EXPECT_EQ(GetParameterDefault(0x12345678, 0), 0.0f);
  EXPECT_EQ(GetParameterOrigin(0x12345678, 3), 0.0f);
  EXPECT_FALSE(IsOwnEffect(0x12345678));
  EXPECT_TRUE(IsOwnEffect(kOwnReverbId));
  EXPECT_FALSE(IsOwnEqualizer(kOwnPitchId));
}

TEST(OwnEffectParameters, Origins) {
  for (std::int32_t i = 0; i < 30; ++i)
    EXPECT_EQ(GetParameterOrigin(kOwnEqualizerId, i), i % 5 == 3 ? 0.5f : 0.0f) << i;
  EXPECT_EQ(GetParameterOrigin(kOwnEqualizerId, 33), 0.0f);
  EXPECT_EQ(GetParameterOrigin(kOwnPitchId, 0), 0.5f);
  EXPECT_EQ(GetParameterOrigin(kOwnPitchId, 1), 0.0f);
  for (std::int32_t i : {4, 6, 8, 10}) EXPECT_EQ(GetParameterOrigin(kOwnReverbId, i), 0.5f);
  EXPECT_EQ(GetParameterOrigin(kOwnReverbId, 15), 1.0f);
  EXPECT_EQ(GetParameterOrigin(kOwnReverbId, 5), 0.0f);
}

}  // namespace
