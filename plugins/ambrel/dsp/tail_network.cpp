/*
 * Produces a reverb tail from a feedback network of modulated delay lines. For each sample one
 * line's reader is moved by its oscillator, all lines are read and damped, and their outputs are
 * mixed into left and right and fed back with the input. Configure must come first, since it sets
 * the rate, the buffers and the longest delay that Setup relies on. The Run functions share the
 * silence counter and the cleared flag, which decide when a tail without input ends. Float
 * networks with a step kernel work in vector lanes, others in the scalar loop.
 */
#include "plugins/ambrel/dsp/tail_network.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "plugins/ambrel/dsp/reverb_quantities.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Length of a line for delay d: room for the modulation, rounded to 128.
int LineLengthFor(double delay) {
  const float depth = static_cast<float>(delay / 1000.0);
  // Rounds the reach plus 4 slots up to a multiple of 128: delay 1000 gives 1001 + 131 = 1132,
  // masked to 1024.
  return (static_cast<int>(depth + delay) + 131) & ~127;
}

// Flushes values too small to matter to zero, without a branch.
template <typename Sample>
inline Sample Flushed(Sample x) {
  constexpr Sample kOffset = static_cast<Sample>(1e-20);
  // A tiny x is lost in rounding when the offset is added, so the subtraction leaves exactly zero.
  // This depends on the compiler not reassociating the sum.
  return (x + kOffset) - kOffset;
}

}  // namespace

// Eyring's formula in metres and seconds, with the floor reflecting only 0.8 as well as the other
// surfaces. A 10 by 8 by 3 room at reflection 0.9 gives 38.64 / 46.09, about 0.84 s. Reflections
// near zero return early, before the logarithm runs away.
float EstimateDecayTime(double width, double length, double height, float reflection) {
  if (reflection <= 0.0001f) return 0.0f;
  const double volume = width * length * height;
  const double floorArea = width * length;
  const double wallArea = 2.0 * (width * height + length * height);
  const double absorption = floorArea * std::log(0.8f * reflection) + (wallArea + floorArea) * std::log(reflection);
  return static_cast<float>(-0.161 * volume / absorption);
}

// Drops any sounding tail and restarts the oscillators. Buffers are reallocated only when the
// capacity changes; stopCount_ stays 0 until Setup derives it from the decay time.
template <typename Sample>
void TailNetwork<Sample>::Configure(float sampleRate) {
  sampleRate_ = sampleRate;
  longestDelay_ = static_cast<double>(TailDelaySecondsFromValues(1.0f, 1.0f)) * sampleRate;
  const int capacity = LineLengthFor(longestDelay_) + 128;
  const bool reallocate = capacity != capacity_;
  capacity_ = capacity;
  // The angle of one oscillator step. With a step every sixteen samples this makes 4 pi radians a
  // second, or 2 Hz at any sample rate.
  const double w = 64.0 * kPi / sampleRate;
  for (int n = 0; n < kTailLineCount; ++n) {
    Line& line = lines_[n];
    if (reallocate) line.data.assign(static_cast<std::size_t>(capacity_) + 3, Sample{0});
    line.damping = 0;
    const double phase = 22.0 * n * kPi / 180.0;
    oscillators_.coefficient[n] = 2.0 * std::cos(w);
    // The recursion needs its last two values, so it starts from the sines of phase and phase - w.
    // The reset value is the sine one step before the peak, from which a clipped oscillator
    // resumes.
    oscillators_.current[n] = std::sin(phase);
    oscillators_.previous[n] = std::sin(phase - w);
    oscillators_.reset[n] = std::sin(kPi / 2.0 - w);
    // The delays of the last setup stay; at another rate a line may have to
    // be shortened to fit its new buffer.
    if (line.length > capacity_) SetDelay(n, std::min(line.delay, longestDelay_));
  }
  modulationIndex_ = 0;
  silence_ = 0;
  stopCount_ = 0;
  Clear();
}

// Changing a delay silences that line, since its old samples would sit at the wrong distance. The
// copies in oscillators_ must follow the line's fields, because the move kernels read only those.
template <typename Sample>
void TailNetwork<Sample>::SetDelay(int l, double delay) {
  Line& line = lines_[l];
  line.delay = delay;
  line.depth = static_cast<float>(delay / 1000.0);
  const int length = std::clamp(LineLengthFor(delay), 128, capacity_);
  if (length != line.length) {
    line.length = length;
    line.write = line.read = length - 1;
  }
  oscillators_.depth[l] = line.depth;
  oscillators_.delay[l] = line.delay;
  oscillators_.length[l] = line.length;
  ClearLine(line);
  PlaceReader(line, static_cast<float>(oscillators_.current[l]));
}

// Writing runs downwards, so slot write + v holds the sample from v steps ago. The offset is v -
// length, which is not positive, hence one added length is enough to wrap: write 1023 with offset
// -23 reads at 1000, write 10 at 1011.
template <typename Sample>
void TailNetwork<Sample>::PlaceReader(Line& line, float s) {
  const ReaderPlace<Sample> place = PlaceReaderFor<Sample>(s, line.depth, line.delay, line.length);
  int read = line.write + place.offset;
  if (read < 0) read += line.length;
  line.read = read;
  line.w0 = place.w0;
  line.w1 = place.w1;
  line.w2 = place.w2;
  line.w3 = place.w3;
}

// Slots -2, -1 and `length` mirror slots length - 2, length - 1 and 0, so
// that the four-point read around any slot needs no wrapping.
template <typename Sample>
void TailNetwork<Sample>::Store(Line& line, Sample value) {
  const int w = line.write;
  line.data[w + 2] = value;
  if (w == 0) line.data[line.length + 2] = value;
  if (w >= line.length - 2) line.data[w + 2 - line.length] = value;
  line.write = w == 0 ? line.length - 1 : w - 1;
}

// Only the slots in use and their three mirrors are cleared. Stale samples beyond them do no harm,
// because SetDelay clears again after a line grows.
template <typename Sample>
void TailNetwork<Sample>::ClearLine(Line& line) {
  const std::size_t used = std::min(line.data.size(), static_cast<std::size_t>(line.length) + 3);
  std::fill(line.data.begin(), line.data.begin() + used, Sample{0});
  line.damping = 0;
}

// Takes delays in samples and times in seconds, and can be called repeatedly: lines whose delay is
// unchanged keep sounding while gains and damping are renewed. decayTime divides, so it must be
// above zero.
template <typename Sample>
void TailNetwork<Sample>::Setup(Sample gain, float decayTime, float highDecayTime, float width, const float* delays) {
  bool anyChanged = false;
  for (int n = 0; n < kTailLineCount; ++n) {
    Line& line = lines_[n];
    // A host that changes the rate without a new configuration asks for
    // delays longer than the lines were made for.
    const double delay = std::min(static_cast<double>(delays[n]), longestDelay_);
    if (delay == line.delay) continue;
    anyChanged = true;
    SetDelay(n, delay);
  }
  if (anyChanged) {
    double shortest = lines_[0].delay, longest = lines_[0].delay;
    for (const Line& line : lines_) {
      shortest = std::min(shortest, line.delay);
      longest = std::max(longest, line.delay);
    }
    shortestDelay_ = shortest;
    // A line reads slots written at least its delay less the modulation's
    // depth before (a thousandth of it); the staged values are younger.
    stagedSamples_ = shortest * (1.0 - 1.0 / 1000.0) >= kTailStagedSamples + 4 ? kTailStagedSamples : 1;
    double sum = 0.0;
    for (int n = 0; n < kTailLineCount; ++n) {
      // Longer lines weigh more in the output. The differing sign patterns of left and right
      // decorrelate the two channels.
      const float g = static_cast<float>(lines_[n].delay / longest);
      left_[n] = (n % 2 == 0) ? g : -g;
      right_[n] = n < 2 ? g : -g;
      sum += g;
    }
    inputGain_ = static_cast<Sample>(1.0 / sum);
  }
  // Width 1 gives main gain and no cross gain; width 0 gives half of each, so both outputs become
  // the same mono sum.
  mainGain_ = (width / 2 + Sample{0.5}) * gain;
  crossGain_ = (1 - width) / 2 * gain;

  const double gamma = -3.0 / (sampleRate_ * static_cast<double>(decayTime));
  const double alpha = static_cast<double>(highDecayTime) / decayTime;
  const double k = std::log(10.0) / 4.0 * (1.0 - 1.0 / (alpha * alpha));
  for (Line& line : lines_) {
    // The gain per pass that loses 60 dB over decayTime: at 48000 Hz, 2 s and delay 4800 it is
    // 10^-0.15, about 0.708, and 20 passes make 10^-3.
    const double passGain = std::pow(10.0, gamma * line.delay);
    // A highDecayTime shorter than decayTime makes the pole positive, a low-pass; equal times make
    // it 0. For half the time in the example above it is about 0.26. The cap keeps the filter
    // stable, and the factor 1 - pole in b0 keeps the gain at DC equal to passGain.
    const double pole = std::min(0.98, k * std::log10(passGain));
    line.b0 = static_cast<float>((1.0 - pole) * passGain);
    line.a1 = static_cast<float>(-pole);
  }
  // Three decay times, by which the tail has fallen about 180 dB.
  stopCount_ = static_cast<int>(decayTime * 3.0 * sampleRate_);
}

template <typename Sample>
void TailNetwork<Sample>::Modulate(int l) {
  const double s = StepOscillator(oscillators_.coefficient[l], oscillators_.current[l], oscillators_.previous[l],
                                  oscillators_.reset[l]);
  PlaceReader(lines_[l], static_cast<float>(s));
}

template <typename Sample>
void TailNetwork<Sample>::ToLanes(TailLanes& lanes, int l) const {
  const Line& line = lines_[l];
  lanes.w0[l] = static_cast<float>(line.w0);
  lanes.w1[l] = static_cast<float>(line.w1);
  lanes.w2[l] = static_cast<float>(line.w2);
  lanes.w3[l] = static_cast<float>(line.w3);
  lanes.read[l] = line.read;
}

// The oscillator advances only here, on the line's turn. The offset is relative to the write
// position, so a move computed up to fifteen samples earlier still lands correctly.
template <typename Sample>
void TailNetwork<Sample>::TakeMove(TailLanes& lanes, const TailMoves& moves, int l) {
  oscillators_.current[l] = moves.current[l];
  oscillators_.previous[l] = moves.previous[l];
  int read = lanes.write[l] + moves.offset[l];
  if (read < 0) read += lanes.length[l];
  lanes.read[l] = read;
  lanes.w0[l] = moves.w0[l];
  lanes.w1[l] = moves.w1[l];
  lanes.w2[l] = moves.w2[l];
  lanes.w3[l] = moves.w3[l];
}

// The scalar loop below with the lines in lanes, for float: the sixteen
// oscillators step together whenever the last such steps are used up, each
// line takes its own on its turn, and the rest of a sample is the step
// kernel's.
template <typename Sample>
template <typename Input>
void TailNetwork<Sample>::RunInLanes(Input input, Sample* left, Sample* right, int n) {
  if constexpr (std::is_same_v<Sample, float>) {
    TailLanes lanes;
    for (int l = 0; l < kTailLineCount; ++l) {
      Line& line = lines_[l];
      ToLanes(lanes, l);
      lanes.b0[l] = line.b0;
      lanes.a1[l] = line.a1;
      lanes.damping[l] = line.damping;
      lanes.left[l] = left_[l];
      lanes.right[l] = right_[l];
      lanes.write[l] = line.write;
      lanes.length[l] = line.length;
      // The sample buffers are shared with the lanes, not copied, so they must not be reallocated
      // during the run.
      lanes.data[l] = line.data.data();
    }
    lanes.stage.limit = stagedSamples_;
    lanes.inputGain = inputGain_;
    lanes.mainGain = mainGain_;
    lanes.crossGain = crossGain_;
    TailMoves moves;
    int movesLeft = 0;
    for (int i = 0; i < n; ++i) {
      if (movesLeft == 0) {
        // A block of 20 samples computes moves at samples 0 and 16; the 12 left over are discarded
        // and computed again by the next call.
        moves_(oscillators_, moves);
        movesLeft = kTailLineCount;
      }
      TakeMove(lanes, moves, modulationIndex_);
      --movesLeft;
      modulationIndex_ = modulationIndex_ == 0 ? kTailLineCount - 1 : modulationIndex_ - 1;
      step_(lanes, input(i), left + i, right + i);
    }
    // The stage is local to this call, so rows still waiting in it have to reach the line buffers
    // before the state is copied back.
    if (lanes.stage.count > 0) FlushStaged(lanes);
    for (int l = 0; l < kTailLineCount; ++l) {
      Line& line = lines_[l];
      line.read = lanes.read[l];
      line.write = lanes.write[l];
      line.damping = lanes.damping[l];
      line.w0 = lanes.w0[l];
      line.w1 = lanes.w1[l];
      line.w2 = lanes.w2[l];
      line.w3 = lanes.w3[l];
    }
  }
}

template <typename Sample>
template <typename Input>
void TailNetwork<Sample>::Run(Input input, Sample* left, Sample* right, int n) {
  if constexpr (std::is_same_v<Sample, float>) {
    if (step_ != nullptr) {
      RunInLanes(input, left, right, n);
      return;
    }
  }
  for (int i = 0; i < n; ++i) {
    Modulate(modulationIndex_);
    modulationIndex_ = modulationIndex_ == 0 ? kTailLineCount - 1 : modulationIndex_ - 1;

    Sample y[kTailLineCount];
    for (int l = 0; l < kTailLineCount; ++l) {
      Line& line = lines_[l];
      const Sample* p = line.data.data() + line.read;  // logical slot read - 2
      // p[3] is the oldest of the four samples, p[0] the newest. At fraction 0 only w1 is nonzero,
      // which picks slot read itself.
      const Sample x = line.w0 * p[3] + line.w1 * p[2] + line.w2 * p[1] + line.w3 * p[0];
      line.read = line.read == 0 ? line.length - 1 : line.read - 1;
      const Sample out = Flushed<Sample>(line.b0 * x - line.a1 * line.damping);
      line.damping = out;
      y[l] = out;
    }
    // Four partial sums each, so that the additions do not wait on each other.
    Sample sums[4] = {}, lefts[4] = {}, rights[4] = {};
    for (int l = 0; l < kTailLineCount; l += 4) {
      for (int j = 0; j < 4; ++j) {
        sums[j] += y[l + j];
        lefts[j] += left_[l + j] * y[l + j];
        rights[j] += right_[l + j] * y[l + j];
      }
    }
    const Sample sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    const Sample sumLeft = (lefts[0] + lefts[1]) + (lefts[2] + lefts[3]);
    const Sample sumRight = (rights[0] + rights[1]) + (rights[2] + rights[3]);
    // Subtracting 2/16 of the sum reflects the sixteen outputs without changing their energy: a
    // lone 1 becomes 0.875 in its own line and -0.125 in fifteen others, whose squares add up to
    // 1.
    const Sample feed = Sample{-0.125} * sum + input(i) * inputGain_;
    for (int l = 0; l < kTailLineCount; ++l) Store(lines_[l], y[l] + feed);
    left[i] = mainGain_ * sumLeft + crossGain_ * sumRight;
    right[i] = mainGain_ * sumRight + crossGain_ * sumLeft;
  }
}

// The input runs backwards in memory, later samples at lower addresses. Two lines are summed; any
// other count uses the first alone, so lines[0] must exist.
template <typename Sample>
void TailNetwork<Sample>::RunFromLines(const InputLine<Sample>* const* lines, int lineCount, int offset, Sample* left,
                                       Sample* right, int n) {
  cleared_ = false;
  silence_ = 0;
  const Sample* first = lines[0]->Reader() + offset;
  if (lineCount == 2) {
    const Sample* second = lines[1]->Reader() + offset;
    Run([first, second](int i) { return first[-i] + second[-i]; }, left, right, n);
  } else {
    Run([first](int i) { return first[-i]; }, left, right, n);
  }
}

// Both inputs of a sample are read before its outputs are written, so the outputs may be the input
// buffers.
template <typename Sample>
void TailNetwork<Sample>::RunFromBuffers(const Sample* inputLeft, const Sample* inputRight, Sample* left,
                                         Sample* right, int n) {
  cleared_ = false;
  silence_ = 0;
  Run([inputLeft, inputRight](int i) { return inputLeft[i] + inputRight[i]; }, left, right, n);
}

// Returns false without writing to left or right, so the caller has to treat the block as silent
// itself. With stopCount_ 288000 and blocks of 512, the 563rd silent block clears the network.
template <typename Sample>
bool TailNetwork<Sample>::RunWithoutInput(Sample* left, Sample* right, int n) {
  if (cleared_) return false;
  silence_ += n;
  if (silence_ > stopCount_) {
    Clear();
    return false;
  }
  Run([](int) { return Sample{0}; }, left, right, n);
  return true;
}

// Empties the lines but keeps delays, gains and oscillator phases, so the next input can start
// without a new Setup.
template <typename Sample>
void TailNetwork<Sample>::Clear() {
  for (Line& line : lines_) ClearLine(line);
  cleared_ = true;
}

template class TailNetwork<float>;
template class TailNetwork<double>;
