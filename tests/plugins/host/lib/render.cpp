/*
 * Pushes a clip through a plug-in block by block and collects the result as doubles in either
 * precision. RenderClip expects a plug-in already started with the same precision, while
 * RenderAcrossResumes creates and starts its own, so that one plug-in taken through several block
 * sizes can be compared with new ones.
 */
#include "tests/plugins/host/lib/render.h"

#include <algorithm>

namespace {

template <class T>
void RenderWith(HostedPlugin& plugin, const AudioClip& input, AudioClip& output, const RenderOptions& options) {
  const int ins = std::max(plugin.Effect()->numInputs, 0);
  const int outs = std::max(plugin.Effect()->numOutputs, 0);
  const std::size_t frames = input.Frames();
  // The 7 matters for block sizes 1 and 2, where three blocks are shorter than the cycle's second
  // step.
  const int longest = std::max(options.blockSize * 3, 7);
  std::vector<std::vector<T>> inBuffers(ins, std::vector<T>(longest)), outBuffers(outs, std::vector<T>(longest));
  std::vector<T*> inPointers(ins), outPointers(outs);
  output.sampleRate = input.sampleRate;
  output.channels.assign(outs, std::vector<double>(frames));
  const int cycle[] = {1, 7, options.blockSize, options.blockSize * 3};
  std::size_t done = 0;
  for (int block = 0; done < frames; ++block) {
    const int wanted = options.variedBlocks ? cycle[block % 4] : options.blockSize;
    // The last block is cut to what is left. For 4096 frames at block size 256, three varied
    // rounds of 1032 frames leave 1000; after 1, 7 and 256 the final 768 shrinks to 736.
    const int n = static_cast<int>(std::min<std::size_t>(wanted, frames - done));
    for (int c = 0; c < ins; ++c) {
      const auto& source = input.channels[std::min<std::size_t>(c, input.channels.size() - 1)];
      for (int i = 0; i < n; ++i) inBuffers[c][i] = static_cast<T>(source[done + i]);
      inPointers[c] = inBuffers[c].data();
    }
    // Set again for every block, since the plug-in receives the pointer array as writable.
    for (int c = 0; c < outs; ++c) outPointers[c] = outBuffers[c].data();
    plugin.Process(inPointers.data(), outPointers.data(), n);
    for (int c = 0; c < outs; ++c)
      for (int i = 0; i < n; ++i) output.channels[c][done + i] = outBuffers[c][i];
    done += n;
  }
}

}  // namespace

AudioClip RenderClip(HostedPlugin& plugin, const AudioClip& input, const RenderOptions& options) {
  AudioClip output;
  // An empty clip must stop here: the channel lookup in RenderWith subtracts 1 from the channel
  // count.
  if (input.channels.empty() || plugin.Effect() == nullptr) return output;
  if (options.doublePrecision) {
    RenderWith<double>(plugin, input, output, options);
  } else {
    RenderWith<float>(plugin, input, output, options);
  }
  return output;
}

ResumeRenders RenderAcrossResumes(const std::function<std::unique_ptr<HostedPlugin>()>& create, float sampleRate,
                                  const std::vector<int>& blockSizes, const AudioClip& input, bool doublePrecision) {
  ResumeRenders renders;
  const auto renderAt = [&](HostedPlugin& plugin, int blockSize, bool first) {
    if (first) {
      plugin.Start(sampleRate, blockSize, doublePrecision);
    } else {
      plugin.Restart(blockSize);
    }
    return RenderClip(plugin, input, {blockSize, doublePrecision, false});
  };
  const std::unique_ptr<HostedPlugin> resumed = create();
  if (resumed == nullptr) return renders;
  for (std::size_t k = 0; k < blockSizes.size(); ++k) {
    renders.resumed.push_back(renderAt(*resumed, blockSizes[k], k == 0));
    const std::unique_ptr<HostedPlugin> fresh = create();
    // Leaves fresh one entry shorter than resumed, which a caller can tell from the sizes.
    if (fresh == nullptr) break;
    // This result is dropped; it only gives the new plug-in a run before the Restart whose output
    // is kept.
    renderAt(*fresh, blockSizes[k], true);
    renders.fresh.push_back(renderAt(*fresh, blockSizes[k], false));
  }
  return renders;
}
