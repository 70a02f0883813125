/*
 * Turns a raw 16-bit capture into measured tone segments and checks them against an expected tone.
 * ReportCapture loads the whole file, FindToneSegments cuts it at long silences and measures each
 * piece, with CrossingFrequency supplying the pitch, and ToneProblems words each deviation as a
 * line of text. Nothing is kept between calls.
 */
#include "tests/devices/audio/real/tone_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tone_check {

namespace {

constexpr double kSilentPeak = 32768.0 * 0.0316;  // -30 dBFS
constexpr double kSegmentBreakSeconds = 0.3;

// The frequency from the intervals between rising zero crossings (linearly
// interpolated), ignoring intervals that span a gap.
double CrossingFrequency(const std::vector<std::int16_t>& s, std::size_t first, std::size_t end, std::int32_t rate) {
  std::vector<double> crossings;
  for (std::size_t i = first + 1; i < end; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      // a is below zero and b is not, so b - a is positive; -100 followed by 300 puts the crossing
      // a quarter of the way from i - 1 to i.
      const double a = s[i - 1], b = s[i];
      crossings.push_back(double(i - 1) + (-a) / (b - a));
    }
  }
  if (crossings.size() < 3) return 0.0;
  std::vector<double> periods;
  for (std::size_t i = 1; i < crossings.size(); ++i) periods.push_back(crossings[i] - crossings[i - 1]);
  std::vector<double> sorted = periods;
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  double sum = 0.0;
  std::size_t n = 0;
  // 997 Hz at a rate of 48000 has a median near 48.14 samples, so intervals from about 43.3 to
  // 53.0 are averaged. The median itself qualifies, so n is at least 1.
  for (double p : periods)
    if (std::fabs(p - median) < 0.1 * median) {
      sum += p;
      ++n;
    }
  return n > 0 ? double(rate) * double(n) / sum : 0.0;
}

}  // namespace

std::vector<ToneSegment> FindToneSegments(const std::vector<std::int16_t>& s, std::int32_t rate) {
  const std::size_t window = std::size_t(rate) / 500;  // 2 ms
  // Samples after the last full window are ignored, and a rate below 500 gives a window of 0 and
  // so no segments.
  const std::size_t windows = window > 0 ? s.size() / window : 0;
  std::vector<bool> sounding(windows);
  for (std::size_t w = 0; w < windows; ++w) {
    int peak = 0;
    for (std::size_t i = w * window; i < (w + 1) * window; ++i) peak = std::max(peak, std::abs(int(s[i])));
    sounding[w] = peak >= kSilentPeak;
  }
  // This is 150 windows: 149 silent ones in a row are still a gap inside the segment, one more
  // ends it.
  const std::size_t breakWindows = std::size_t(kSegmentBreakSeconds * 500.0);
  std::vector<ToneSegment> segments;
  std::size_t w = 0;
  while (w < windows) {
    while (w < windows && !sounding[w]) ++w;
    if (w == windows) break;
    const std::size_t first = w;
    std::size_t last = w;
    ToneSegment seg;
    std::size_t silentRun = 0;
    double squares = 0.0;
    std::size_t squared = 0;
    // A silent run becomes a gap when sound returns, so trailing silence is neither a gap nor part
    // of the length: last moves on sounding windows alone.
    for (; w < windows; ++w) {
      if (sounding[w]) {
        if (silentRun > 0) {
          ++seg.gaps;
          seg.longestGapMs = std::max(seg.longestGapMs, double(silentRun) * 2.0);
        }
        silentRun = 0;
        last = w;
        for (std::size_t i = w * window; i < (w + 1) * window; ++i) squares += double(s[i]) * double(s[i]);
        squared += window;
      } else if (++silentRun >= breakWindows) {
        break;
      }
    }
    seg.start = double(first * window) / rate;
    seg.seconds = double((last + 1 - first) * window) / rate;
    seg.frequency = CrossingFrequency(s, first * window, (last + 1) * window, rate);
    // Silent windows enter neither sum, so dropped audio does not lower the level. A sine of
    // amplitude 0.5 has a mean square of 0.125, which gives -9.03 dB.
    if (squared > 0) seg.rmsDb = 10.0 * std::log10(squares / double(squared) / (32768.0 * 32768.0) + 1e-20);
    segments.push_back(seg);
  }
  return segments;
}

// The checks are independent, so one segment can collect up to three problems. With 10 s expected,
// 9.9 to 10.5 s passes.
std::vector<std::string> ToneProblems(const ToneSegment& seg, const ToneExpectation& e) {
  std::vector<std::string> problems;
  char line[160];
  // Stretches that Wine drops come back as silence, so the tone may sound
  // a little longer than it was, never shorter.
  if (seg.seconds < e.seconds - 0.1 || seg.seconds > e.seconds + 0.5) {
    std::snprintf(line, sizeof line, "sounds for %.3f s instead of %.3f s", seg.seconds, e.seconds);
    problems.push_back(line);
  }
  if (std::fabs(seg.frequency - e.frequency) > 2.0) {
    std::snprintf(line, sizeof line, "frequency %.2f Hz instead of %.2f Hz", seg.frequency, e.frequency);
    problems.push_back(line);
  }
  if (std::fabs(seg.rmsDb - e.rmsDb) > 1.0) {
    std::snprintf(line, sizeof line, "level %.2f dBFS instead of %.2f dBFS", seg.rmsDb, e.rmsDb);
    problems.push_back(line);
  }
  return problems;
}

int ReportCapture(const char* path, std::int32_t rate, double seconds, std::size_t expectedSegments,
                  double leadInSeconds) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The division drops an odd last byte. A file that cannot be opened leaves bytes empty and so
  // yields no segments.
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const auto segments = FindToneSegments(samples, rate);
  ToneExpectation expected;
  expected.seconds = seconds;
  int failures = 0;
  for (const auto& s : segments) {
    std::printf("capture %.3f s: %.3f s, %.2f Hz, %.2f dBFS, gaps=%d (longest %.0f ms)\n", s.start, s.seconds,
                s.frequency, s.rmsDb, s.gaps, s.longestGapMs);
    if (leadInSeconds > 0.0) {
      // With seconds at 10 and a start at 0.4 s, 9.6 s of sound is expected.
      expected.seconds = seconds - s.start;
      if (s.start > leadInSeconds) {
        std::printf("  problem: starts %.3f s into the capture\n", s.start);
        ++failures;
      }
    }
    for (const auto& p : ToneProblems(s, expected)) {
      std::printf("  problem: %s\n", p.c_str());
      ++failures;
    }
  }
  if (segments.size() != expectedSegments) {
    std::printf("problem: %zu tone segments instead of %zu\n", segments.size(), expectedSegments);
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace tone_check
