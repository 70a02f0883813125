/*
 * Moves the rows waiting in the stage into the lines' circular buffers, keeping the mirrored slots
 * at both ends in step.
 */
#include "plugins/ambrel/dsp/tail_lanes.h"

void FlushStagedLine(TailLanes& t, int l) noexcept {
  const int count = t.stage.count;
  float* data = t.data[l];
  const int length = t.length[l];
  const int first = FirstStagedSlot(t, l);
  if (StagedRunIsPlain(t, l, first)) {
    for (int k = 0; k < count; ++k) data[first - k + 2] = t.stage.rows[k][l];
    return;
  }
  // Slots run downwards and wrap: with first = 1, three rows and length 100, they go to slots 1, 0
  // and 99.
  for (int k = 0; k < count; ++k) {
    const int w = first - k < 0 ? first - k + length : first - k;
    const float value = t.stage.rows[k][l];
    data[w + 2] = value;
    if (w == 0) data[length + 2] = value;
    if (w >= length - 2) data[w + 2 - length] = value;
  }
}

void FlushStaged(TailLanes& t) noexcept {
  for (int l = 0; l < kTailLanes; ++l) FlushStagedLine(t, l);
  t.stage.count = 0;
}
