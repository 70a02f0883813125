#pragma once
// Finds the tone segments in a mono 16-bit capture and judges them: where
// the sound starts and ends, its frequency (from the rising zero crossings),
// its level, and the silent stretches inside it (dropped audio).

#include <cstdint>
#include <string>
#include <vector>

namespace tone_check {

struct ToneSegment {
  double start = 0.0;    // seconds from the start of the capture
  double seconds = 0.0;  // from the first to the last sound
  double frequency = 0.0;
  double rmsDb = -200.0;  // dB of full scale over the sounding windows
  std::int32_t gaps = 0;  // silent stretches of at least one 2 ms window
  double longestGapMs = 0.0;
};

// Silence of 300 ms or more separates segments; a window of 2 ms whose peak
// is below -30 dBFS is silent.
std::vector<ToneSegment> FindToneSegments(const std::vector<std::int16_t>& samples, std::int32_t rate);

struct ToneExpectation {
  double seconds = 10.0;
  double frequency = 997.0;
  double rmsDb = -9.03;  // a sine of amplitude 0.5
};

// The problems of one segment against the expectation; empty when it holds
// the tone for the whole duration at the right frequency and level.
std::vector<std::string> ToneProblems(const ToneSegment& segment, const ToneExpectation& expected);

// Reads a mono 16-bit capture file, prints one line "capture ... gaps=N"
// per segment with its problems, and gives 0 when there are
// `expectedSegments` segments and none has a problem, else 1. With a
// lead-in, a segment may start that late into the capture and is then
// expected to sound to the capture's end (`seconds` long in all).
int ReportCapture(const char* path, std::int32_t rate, double seconds, std::size_t expectedSegments,
                  double leadInSeconds = 0.0);

}  // namespace tone_check
