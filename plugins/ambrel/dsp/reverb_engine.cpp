/*
 * Renders a two-channel room from delay lines holding the recent input: dry signal, reflections
 * tapped from the lines, a tail network and output filters. Two room states take turns:
 * PrepareRoom fills the spare one, BuildTargetRoom computes it when PrepareRoom returns true, and
 * ApplyRoom makes it current, with a crossfade if allowed. Process gives silence until Configure
 * has set a block size. In each block WriteDry feeds the lines, RunTail fills the tail buffers,
 * then RenderRoom adds the room to the outputs, for both rooms while a crossfade lasts.
 */
#include "plugins/ambrel/dsp/reverb_engine.h"

#include <algorithm>
#include <cmath>

#include "plugins/ambrel/dsp/output_filters.h"
#include "plugins/ambrel/dsp/reverb_parameters.h"
#include "plugins/ambrel/dsp/reverb_quantities.h"
#include "plugins/ambrel/dsp/tap_render.h"

namespace {

// Hosts may announce any rate: keep the lines and filters within what they
// are built for.
float UsableSampleRate(float rate) {
  if (!(rate >= 8000.0f)) return rate < 8000.0f ? 8000.0f : 44100.0f;  // also NaN
  return std::min(rate, 768000.0f);
}

template <typename Sample>
void Zero(Sample* buffer, int n) {
  std::fill(buffer, buffer + n, Sample{0});
}

}  // namespace

template <typename Sample>
ReverbEngine<Sample>::ReverbEngine() = default;

template <typename Sample>
void ReverbEngine<Sample>::Configure(int inputCount, int blockSize, float sampleRate) {
  sampleRate = UsableSampleRate(sampleRate);
  TapRender();  // chosen here, not on the audio thread's first block
  // Two seconds of input: 96000 slots at 48 kHz, with blocks then limited to 24000 samples.
  const int lineLength = static_cast<int>(2.0f * sampleRate);
  inputCount_ = std::clamp(inputCount, 1, 2);
  // Longer host blocks are processed in pieces of this size.
  blockSize_ = std::clamp(blockSize, 1, lineLength / 4);
  sampleRate_ = sampleRate;
  for (auto& store : store_) {
    if (store.empty()) store.assign(kMaxCrossfade, Sample{0});
  }
  for (int k = 0; k < inputCount_; ++k) {
    if (lines_[k].Length() != lineLength) lines_[k].Allocate(lineLength);
    lines_[k].Clear();
  }
  for (int c = 0; c < 2; ++c) {
    if (static_cast<int>(tailBuffers_[c].size()) != blockSize_) {
      tailBuffers_[c].assign(blockSize_, Sample{0});
      blendBuffers_[c].assign(blockSize_, Sample{0});
    }
  }
  for (RoomState& room : rooms_) {
    room.sourceCount = inputCount_;
    bool lineChanged = false;
    for (int k = 0; k < 2; ++k) {
      room.taps[k].SetLine(lineLength, blockSize_);
      lineChanged = lineChanged || room.taps[k].LineChanged();
    }
    // Taps computed for a smaller block would read past the end of the line
    // with a larger one: every room is computed for the block it serves.
    if (lineChanged) ComputeRoom(room);
  }
  tail_.Configure(sampleRate);
  // -1 marks a tail delay not yet set, so that ApplyTailSettings does not leave a fade starting
  // from it.
  tailDelay_[0] = tailDelay_[1] = -1;
  crossfadeRemaining_ = 0;
}

template <typename Sample>
bool ReverbEngine<Sample>::PrepareRoom(const float* values, float sampleRate) {
  sampleRate = UsableSampleRate(sampleRate);
  const int spare = 1 - current_;
  // When SetFromParameters answers false the current room stays the target, and the caller has
  // nothing to build; the dry gain is taken over either way.
  target_ = rooms_[spare].SetFromParameters(values, sampleRate, rooms_[current_]) ? spare : current_;
  dryGain_ = static_cast<Sample>(LevelGainFromValue(values[kReverbDryLevel]));
  return target_ != current_;
}

template <typename Sample>
void ReverbEngine<Sample>::BuildTargetRoom() {
  // Meant for after PrepareRoom returned true; otherwise the target is the sounding room and its
  // filter state would be cleared in mid-signal.
  RoomState& target = rooms_[target_];
  ComputeRoom(target);
  target.ClearFilterStates();
}

template <typename Sample>
void ReverbEngine<Sample>::ApplyTailSettings(const float* p, float sampleRate) {
  const RoomState& target = rooms_[target_];
  const float decay = EstimateDecayTime(target.room.width, target.room.length, target.room.height,
                                        WallReflectionFromValue(p[kReverbWallReflection]));
  tailOn_ = LevelIsOn(p[kReverbDiffusionLevel]) && decay != 0.0f;
  if (!tailOn_) return;

  // The tail's input is delayed so that the network's shortest line first sounds about where the
  // reflections end. With a dry signal the reflections are moved earlier by the direct delay, so
  // the tail is too: 3000 - 800 - 200 gives 2000.
  int delay = target.reflectionEnd - static_cast<int>(tail_.ShortestDelay()) -
              (dryGain_ > 0 ? target.directDelay : 0);
  // The upper limit keeps the delay plus a full block within the line, as far as Reader may be
  // read.
  delay = std::clamp(delay, 0, std::max(lines_[0].Length() - blockSize_, 0));
  tailDelay_[target_] = delay;
  // A room without a delay takes this one, so there is nothing to blend between.
  if (tailDelay_[1 - target_] == -1) tailDelay_[1 - target_] = delay;

  // The level drops by what the tail would have lost during the delay: 0.1 s at a decay of 2 s
  // makes -3 dB, a gain of about 0.708 before the level setting.
  const double decibels = -60.0 / decay * delay / sampleRate + LevelDecibelsFromValue(p[kReverbDiffusionLevel]);
  const Sample gain = static_cast<Sample>(std::pow(10.0, decibels / 20.0));
  float delays[kTailLineCount];
  for (int n = 0; n < kTailLineCount; ++n) {
    delays[n] = TailDelaySecondsFromValues(p[kReverbFirstDelay + n], p[kReverbRoomSize]) * sampleRate;
  }
  tail_.Setup(gain, decay, DampingRatioFromValue(p[kReverbDamping]) * decay, UnitValue(p[kReverbStereoWidth]),
              delays);
}

template <typename Sample>
void ReverbEngine<Sample>::ApplyRoom(bool crossfadeAllowed, const float* values, float sampleRate) {
  sampleRate = UsableSampleRate(sampleRate);
  ApplyTailSettings(values, sampleRate);
  // Tail settings apply even when the room stays the same; a running crossfade then goes on.
  if (target_ == current_) return;
  const RoomState& previous = rooms_[current_];
  const RoomState& next = rooms_[target_];
  current_ = target_;
  crossfadeRemaining_ = 0;
  if (!crossfadeAllowed) return;
  // The greater the change, the longer the fade: at 48 kHz 14400, 9600 or 240 samples, before the
  // limit to what store_ holds.
  const double milliseconds = !SameCoordinates(previous, next) ? 300.0 : !SameRoomShape(previous, next) ? 200.0 : 5.0;
  const int length = std::min(static_cast<int>(milliseconds * sampleRate / 1000.0), kMaxCrossfade);
  if (length <= 0) return;
  crossfadeRemaining_ = length;
  crossfadePosition_ = 0;
  crossfadeStep_ = Sample{1} / static_cast<Sample>(length);
}

template <typename Sample>
void ReverbEngine<Sample>::Reset() {
  crossfadeRemaining_ = 0;
  for (int k = 0; k < inputCount_; ++k) lines_[k].Clear();
  rooms_[0].ClearFilterStates();
  rooms_[1].ClearFilterStates();
  tail_.Clear();
}

template <typename Sample>
void ReverbEngine<Sample>::Process(const Sample* const* inputs, Sample* const* outputs, int n) {
  if (outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || n <= 0) return;
  if (blockSize_ == 0) {
    Zero(outputs[0], n);
    Zero(outputs[1], n);
    return;
  }
  // 1200 samples with a block size of 512 run as 512, 512 and 176.
  for (int done = 0; done < n; done += blockSize_) {
    const int count = std::min(blockSize_, n - done);
    const Sample* chunk[2] = {nullptr, nullptr};
    if (inputs != nullptr) {
      for (int c = 0; c < inputCount_; ++c) chunk[c] = inputs[c] != nullptr ? inputs[c] + done : nullptr;
    }
    ProcessBlock(inputs != nullptr ? chunk : nullptr, outputs[0] + done, outputs[1] + done, count);
  }
}

template <typename Sample>
void ReverbEngine<Sample>::WriteDry(const Sample* const* inputs, Sample* left, Sample* right, int n) {
  if (inputs == nullptr || (inputCount_ == 1 && inputs[0] == nullptr)) {
    for (int k = 0; k < inputCount_; ++k) lines_[k].AdvanceSilent(n);
    Zero(left, n);
    Zero(right, n);
    return;
  }
  for (int c = 0; c < inputCount_; ++c) {
    InputLine<Sample>& line = lines_[c];
    const Sample* in = inputs[c];
    Sample* out = c == 0 ? left : right;
    if (in == nullptr) {
      line.AdvanceSilent(n);
      Zero(out, n);
      continue;
    }
    double sum = 0.0;
    if (inputCount_ == 1) {
      for (int i = 0; i < n; ++i) {
        const Sample x = in[i];
        line.Write(x);
        sum += std::abs(x);
        left[i] = right[i] = x * dryGain_;
      }
    } else {
      for (int i = 0; i < n; ++i) {
        const Sample x = in[i];
        line.Write(x);
        sum += std::abs(x);
        out[i] = x * dryGain_;
      }
    }
    // One NaN or infinity makes the sum non-finite, so a single test covers the block. The line is
    // mended, and 1.0 marks it as sounding.
    if (!std::isfinite(sum)) {
      line.SanitizeNewest(n);
      sum = 1.0;
    }
    line.NoteBlock(sum, n);
  }
}

template <typename Sample>
Sample ReverbEngine<Sample>::LineTap(int line, int delay, int i, int n) const {
  // After a block of n, sample i lies n - i slots above the write position: with n = 4, sample 3
  // is at slot 1, the newest.
  return lines_[line].Reader()[delay + n - i];
}

template <typename Sample>
bool ReverbEngine<Sample>::RunTail(int n) {
  Sample* tailLeft = tailBuffers_[0].data();
  Sample* tailRight = tailBuffers_[1].data();
  if (!tailOn_) {
    Zero(tailLeft, n);
    Zero(tailRight, n);
    return false;
  }
  const int currentDelay = std::max(tailDelay_[current_], 0);
  const InputLine<Sample>& last = lines_[inputCount_ - 1];
  if (crossfadeRemaining_ == 0 || tailDelay_[0] == tailDelay_[1]) {
    const int offset = currentDelay + n;
    // The network reads the lines only if sound lies within the reach of this read; otherwise it
    // rings out alone until RunWithoutInput returns false.
    if (lines_[0].SilentCount() < offset || last.SilentCount() < offset) {
      tail_.RunFromLines(linePointers_, inputCount_, offset, tailLeft, tailRight, n);
      return true;
    }
    if (tail_.RunWithoutInput(tailLeft, tailRight, n)) return true;
    Zero(tailLeft, n);
    Zero(tailRight, n);
    return false;
  }
  // The tail delays of the two rooms differ: blend the network's input from
  // one delay to the other along the crossfade.
  const int k = std::min(crossfadeRemaining_, n);
  const int oldDelay = std::max(tailDelay_[1 - current_], 0);
  for (int c = 0; c < 2; ++c) {
    Sample* blend = blendBuffers_[c].data();
    if (c >= inputCount_) {
      Zero(blend, k);
      continue;
    }
    // The position is only read here; ProcessBlock advances it, so the tail's input and the rooms
    // fade on the same ramp.
    Sample p = crossfadePosition_;
    for (int i = 0; i < k; ++i, p += crossfadeStep_) {
      blend[i] = (1 - p) * LineTap(c, oldDelay, i, n) + p * LineTap(c, currentDelay, i, n);
    }
  }
  tail_.RunFromBuffers(blendBuffers_[0].data(), blendBuffers_[1].data(), tailLeft, tailRight, k);
  // The rest of the block takes the new delay: with n = 512 and k = 100 it starts at currentDelay
  // + 412.
  if (k < n) tail_.RunFromLines(linePointers_, inputCount_, currentDelay + n - k, tailLeft + k, tailRight + k, n - k);
  return true;
}

template <typename Sample>
void ReverbEngine<Sample>::RenderRoom(RoomState& room, int offset, Sample* tailLeft, Sample* tailRight, Sample* left,
                                      Sample* right, int count, bool tailActive, bool linesAudible) {
  if (linesAudible && room.reflectionsGain > 0.0f) {
    for (int s = 0; s < room.sourceCount; ++s) {
      // With a dry signal the direct sound is already heard at no delay, so the taps move earlier
      // by the direct path.
      const int sourceOffset = offset - (dryGain_ > 0 ? room.taps[s].DirectDelay() : 0);
      room.taps[s].Render(lines_[s], sourceOffset, tailLeft, tailRight, left, right, count);
    }
  } else if (!tailActive && !room.filtersActive) {
    // Nothing to add: no reflections, no tail and settled filters. Active filters still run on
    // silence to die away.
    return;
  }
  FilterChannels({room.lowCutLeft, room.highCutLeft, room.lowCutRight, room.highCutRight}, tailLeft, tailRight, left,
                 right, count);
  room.filtersActive = room.FilterStatesActive();
}

template <typename Sample>
void ReverbEngine<Sample>::ProcessBlock(const Sample* const* inputs, Sample* left, Sample* right, int n) {
  WriteDry(inputs, left, right, n);
  const bool tailActive = RunTail(n);
  const bool linesAudible = !lines_[0].FullySilent() || !lines_[inputCount_ - 1].FullySilent();
  Sample* tailLeft = tailBuffers_[0].data();
  Sample* tailRight = tailBuffers_[1].data();
  RoomState& current = rooms_[current_];
  if (crossfadeRemaining_ == 0) {
    RenderRoom(current, n, tailLeft, tailRight, left, right, n, tailActive, linesAudible);
    return;
  }

  const int k = std::min(crossfadeRemaining_, n);
  Sample* blendLeft = blendBuffers_[0].data();
  Sample* blendRight = blendBuffers_[1].data();
  Sample* storeLeft = store_[0].data();
  Sample* storeRight = store_[1].data();
  // RenderRoom takes the tail writable, so each room gets its own copy; RunTail has finished with
  // the blend buffers.
  std::copy(tailLeft, tailLeft + k, blendLeft);
  std::copy(tailRight, tailRight + k, blendRight);
  if (inputs != nullptr && dryGain_ > 0) {
    std::copy(left, left + k, storeLeft);
    std::copy(right, right + k, storeRight);
  } else {
    Zero(storeLeft, k);
    Zero(storeRight, k);
  }
  // The old room renders into the store, the new one into the outputs; both
  // carry the same dry signal.
  RenderRoom(rooms_[1 - current_], n, blendLeft, blendRight, storeLeft, storeRight, k, tailActive, linesAudible);
  RenderRoom(current, n, tailLeft, tailRight, left, right, k, tailActive, linesAudible);
  Sample* outputs[2] = {left, right};
  const Sample* stores[2] = {storeLeft, storeRight};
  for (int c = 0; c < 2; ++c) {
    Sample p = crossfadePosition_;
    for (int i = 0; i < k; ++i, p += crossfadeStep_) outputs[c][i] = (1 - p) * stores[c][i] + p * outputs[c][i];
  }
  // Both advance together, so the next block takes up the ramp where this one left it.
  crossfadeRemaining_ -= k;
  crossfadePosition_ += crossfadeStep_ * static_cast<Sample>(k);
  if (k < n) {
    // Sample k lies n - k slots above the write position, hence the shorter offset.
    RenderRoom(current, n - k, tailLeft + k, tailRight + k, left + k, right + k, n - k, tailActive, linesAudible);
  }
}

template class ReverbEngine<float>;
template class ReverbEngine<double>;
