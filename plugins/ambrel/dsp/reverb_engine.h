#pragma once

#include <vector>

#include "plugins/ambrel/dsp/input_line.h"
#include "plugins/ambrel/dsp/room_state.h"
#include "plugins/ambrel/dsp/tail_network.h"

// Longest crossfade between two rooms, in samples (300 ms at 192 kHz).
inline constexpr int kMaxCrossfade = 57600;

// The reverb's signal processor, in a float and a double variant. Two room
// states let a new room be computed while the other one sounds; a change of
// room is crossfaded over 5, 200 or 300 ms.
//
// Configure allocates everything and computes a room again when its taps
// were computed for another block size; PrepareRoom, ApplyRoom, Process and
// Reset run on the audio thread and allocate nothing. BuildTargetRoom may run
// on another thread while Process runs, as long as no crossfade runs: it
// writes only the target room, which Process then does not read.
template <typename Sample>
class ReverbEngine {
 public:
  ReverbEngine();

  void Configure(int inputCount, int blockSize, float sampleRate);
  // Describes the room of `values` in the spare state; answers whether it
  // differs from the room in use (then BuildTargetRoom is needed).
  bool PrepareRoom(const float* values, float sampleRate);
  void BuildTargetRoom();
  void ApplyRoom(bool crossfadeAllowed, const float* values, float sampleRate);
  // Null inputs are silence; blocks longer than the configured block size are
  // processed in pieces.
  void Process(const Sample* const* inputs, Sample* const* outputs, int n);
  void Reset();

  static void ComputeRoom(RoomState& room) { ::ComputeRoom(room); }

  bool CrossfadeRunning() const { return crossfadeRemaining_ > 0; }
  int CrossfadeRemaining() const { return crossfadeRemaining_; }
  int InputCount() const { return inputCount_; }
  int BlockSize() const { return blockSize_; }
  const RoomState& CurrentRoom() const { return rooms_[current_]; }
  bool TailOn() const { return tailOn_; }
  int CurrentTailDelay() const { return tailDelay_[current_]; }
  const TailNetwork<Sample>& Tail() const { return tail_; }
  const InputLine<Sample>& Line(int index) const { return lines_[index]; }

 private:
  void ProcessBlock(const Sample* const* inputs, Sample* left, Sample* right, int n);
  void WriteDry(const Sample* const* inputs, Sample* left, Sample* right, int n);
  bool RunTail(int n);
  void RenderRoom(RoomState& room, int offset, Sample* tailLeft, Sample* tailRight, Sample* left, Sample* right,
                  int count, bool tailActive, bool linesAudible);
  void ApplyTailSettings(const float* values, float sampleRate);
  Sample LineTap(int line, int delay, int i, int n) const;

  int inputCount_ = 0;
  int blockSize_ = 0;
  float sampleRate_ = 0.0f;
  int current_ = 0;
  int target_ = 0;
  RoomState rooms_[2];
  TailNetwork<Sample> tail_;
  InputLine<Sample> lines_[2];
  const InputLine<Sample>* linePointers_[2] = {&lines_[0], &lines_[1]};
  std::vector<Sample> tailBuffers_[2];
  std::vector<Sample> blendBuffers_[2];
  std::vector<Sample> store_[2];
  int crossfadeRemaining_ = 0;
  Sample crossfadePosition_ = 0;
  Sample crossfadeStep_ = 0;
  Sample dryGain_ = 0;
  int tailDelay_[2] = {-1, -1};
  bool tailOn_ = false;
};

extern template class ReverbEngine<float>;
extern template class ReverbEngine<double>;
