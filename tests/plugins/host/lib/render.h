#pragma once

// Runs a clip through a started plug-in, block by block.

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
