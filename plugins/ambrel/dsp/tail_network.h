#pragma once

#include <vector>

#include "plugins/ambrel/dsp/input_line.h"
#include "plugins/ambrel/dsp/tail_lanes.h"
#include "plugins/ambrel/dsp/tail_moves.h"

inline constexpr int kTailLineCount = 16;

// Reverberation time (seconds) of a W x L x H room whose walls and ceiling
// reflect r and whose floor reflects 0.8 r; 0 when r is 0.0001 or less.
float EstimateDecayTime(double width, double length, double height, float reflection);

// The diffuse tail: sixteen modulated delay lines with absorptive damping and
// Householder feedback, fed with the mono sum of the input.
template <typename Sample>
class TailNetwork {
 public:
  // Makes every line as long as the longest delay any parameter can ask for
  // at this sample rate, so that later setups never allocate; starts the
  // oscillators, clears the lines and leaves the network idle. The line
  // delays of the last setup stay (and with them the shortest delay).
  void Configure(float sampleRate);

  void Setup(Sample gain, float decayTime, float highDecayTime, float width, const float* delays);

  // n samples with the input tapped from the lines at write position +
  // offset - i (one or two lines).
  void RunFromLines(const InputLine<Sample>* const* lines, int lineCount, int offset, Sample* left, Sample* right,
                    int n);
  void RunFromBuffers(const Sample* inputLeft, const Sample* inputRight, Sample* left, Sample* right, int n);
  // False (writing nothing) while idle, or when running n more samples without
  // input would exceed three decay times (then the network clears itself).
  bool RunWithoutInput(Sample* left, Sample* right, int n);
  void Clear();

  // The float network's vector step (tail_lanes.h); null runs the scalar
  // loop. The widest the processor runs unless set.
  void SetStepKernel(TailStepKernel step) { step_ = step; }

  bool Idle() const { return cleared_; }
  double ShortestDelay() const { return shortestDelay_; }
  int LineLength(int line) const { return lines_[line].length; }
  int StopCount() const { return stopCount_; }
  float DampingPole(int line) const { return -lines_[line].a1; }
  float LineGain(int line) const { return lines_[line].b0 / (1.0f - DampingPole(line)); }
  Sample InputGain() const { return inputGain_; }
  float LeftVector(int line) const { return left_[line]; }
  float RightVector(int line) const { return right_[line]; }

 private:
  struct Line {
    std::vector<Sample> data;  // logical slot s at data[s + 2]; see Store
    int length = 0;
    int write = 0;
    int read = 0;
    Sample w0 = 0, w1 = 0, w2 = 0, w3 = 0;
    double delay = 0.0;
    float depth = 0.0f;
    float b0 = 0.0f, a1 = 0.0f;
    Sample damping = 0;
  };

  template <typename Input>
  void Run(Input input, Sample* left, Sample* right, int n);
  template <typename Input>
  void RunInLanes(Input input, Sample* left, Sample* right, int n);
  void ToLanes(TailLanes& lanes, int line) const;
  // The modulated line of the float lanes takes its step from `moves`.
  void TakeMove(TailLanes& lanes, const TailMoves& moves, int line);
  void Modulate(int line);
  // Lays the line out for `delay` samples and clears it.
  void SetDelay(int line, double delay);
  static void PlaceReader(Line& line, float s);
  static void Store(Line& line, Sample value);
  static void ClearLine(Line& line);

  Line lines_[kTailLineCount];
  TailOscillators oscillators_ = {};  // with each line's depth, delay and length
  int capacity_ = 0;
  double longestDelay_ = 0.0;  // the longest the lines hold
  int modulationIndex_ = 0;
  double shortestDelay_ = 0.0;
  float left_[kTailLineCount] = {};
  float right_[kTailLineCount] = {};
  Sample inputGain_ = 0;
  Sample mainGain_ = 0;
  Sample crossGain_ = 0;
  float sampleRate_ = 44100.0f;
  bool cleared_ = true;
  int silence_ = 0;
  int stopCount_ = 0;
  int stagedSamples_ = 1;  // how many rows the vector steps stage
  TailStepKernel step_ = ChosenTailStep();
  TailMoveKernel moves_ = ChosenTailMoves();
};

extern template class TailNetwork<float>;
extern template class TailNetwork<double>;
