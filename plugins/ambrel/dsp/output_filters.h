#pragma once

#include "plugins/ambrel/dsp/output_filter.h"

// The room's low cut and high cut in series, their output added to `out`:
// one channel, and both channels side by side (on x86-64 in the two lanes
// of SSE2 registers, with the same double operations as one channel's).
template <typename Sample>
void FilterChannel(OutputFilter& lowCut, OutputFilter& highCut, const Sample* in, Sample* out, int n) {
  for (int i = 0; i < n; ++i) {
    const Sample low = FilterOutput<Sample>(lowCut.Process(in[i]));
    out[i] += FilterOutput<Sample>(highCut.Process(low));
  }
}

struct OutputFilterPair {
  OutputFilter& lowCutLeft;
  OutputFilter& highCutLeft;
  OutputFilter& lowCutRight;
  OutputFilter& highCutRight;
};

template <typename Sample>
void FilterChannels(const OutputFilterPair& filters, const Sample* inLeft, const Sample* inRight, Sample* left,
                    Sample* right, int n);

extern template void FilterChannels<float>(const OutputFilterPair&, const float*, const float*, float*, float*, int);
extern template void FilterChannels<double>(const OutputFilterPair&, const double*, const double*, double*, double*,
                                            int);
