#pragma once

// The effect tests' check of block-size changes between resumes.

#include <gtest/gtest.h>

#include "tests/plugins/host/lib/render.h"

// Resumes a plug-in from `create` at each of kBlockSizeChanges in turn and
// expects it to sound, each time, exactly as a plug-in new to that size.
inline void ExpectResumesSoundAsIfNew(const std::function<std::unique_ptr<HostedPlugin>()>& create, float sampleRate,
                                      const AudioClip& input, bool doublePrecision) {
  SCOPED_TRACE(testing::Message() << sampleRate << " Hz, " << (doublePrecision ? "double" : "float"));
  const ResumeRenders renders = RenderAcrossResumes(create, sampleRate, kBlockSizeChanges, input, doublePrecision);
  ASSERT_EQ(renders.fresh.size(), kBlockSizeChanges.size());
  for (std::size_t k = 0; k < kBlockSizeChanges.size(); ++k) {
    EXPECT_EQ(renders.resumed[k].channels, renders.fresh[k].channels) << "block " << kBlockSizeChanges[k];
  }
}
