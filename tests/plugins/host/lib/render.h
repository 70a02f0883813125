#pragma once

// Runs a clip through a started plug-in, block by block.

#include <functional>
#include <memory>
#include <vector>

#include "tests/plugins/host/lib/hosted_plugin.h"
#include "tests/plugins/host/lib/wav_file.h"

struct RenderOptions {
  int blockSize = 512;
  bool doublePrecision = false;
  // Block lengths cycle through 1, 7, blockSize and 3 × blockSize (more
  // than announced) instead of staying at blockSize.
  bool variedBlocks = false;
};

// Input channel c of the plug-in reads clip channel min(c, channels - 1).
// Returns the plug-in's outputs, as many channels as it has.
AudioClip RenderClip(HostedPlugin& plugin, const AudioClip& input, const RenderOptions& options);

// Block sizes a host may step through between resumes: small, far larger,
// smaller again.
inline const std::vector<int> kBlockSizeChanges = {64, 8192, 32};

// What a plug-in renders after each of a row of resumes at different block
// sizes (`resumed`), and what new plug-ins render that have only ever run at
// each of those sizes (`fresh`): each is resumed twice at its size, so that
// whatever a resume keeps from the one before is alike. Between resumes the
// plug-in is stopped and suspended; `input` is rendered in blocks of the
// announced size each time.
struct ResumeRenders {
  std::vector<AudioClip> resumed, fresh;
};
ResumeRenders RenderAcrossResumes(const std::function<std::unique_ptr<HostedPlugin>()>& create, float sampleRate,
                                  const std::vector<int>& blockSizes, const AudioClip& input, bool doublePrecision);
