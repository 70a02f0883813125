#pragma once
// The fader and meter scale every strip of a panel shares: a cube-root law
// from silence up to a top level (+12 dB, or +3 dB when the faders sit in
// the effect chain), whose top bends so that the steps above 0 dB stay
// readable, over a band of pixels from ScaleTop down.
//
// The dB mark table is computed once per layout so that painting needs no
// powers or logarithms.

#include <array>
#include <cstdint>

struct MixerScale {
  static constexpr int kMarkCount = 93;  // +12 dB down to -80 dB in 1 dB steps
  static constexpr int kZeroMark = 12;

  // The band; a length of 0 means no scale.
  std::int32_t top = 0;
  std::int32_t length = 0;
  // Whether the top is +3 dB rather than +12 dB.
  bool lowTop = false;
  double uiScale = 1.0;
  // y of +12 dB - i dB for i = 0..92 (index 12 is 0 dB).
  std::array<std::int32_t, kMarkCount> markY{};

  // Recomputes the marks for the band (nothing without a scale).
  void Rebuild(std::int32_t scaleTop, std::int32_t scaleLength, bool effectChainTop, double scale);

  std::int32_t LevelToY(float amplitude) const noexcept;
  // A fader position 0..1 (1 = 0 dB) as y.
  std::int32_t FaderFractionToY(float fraction) const noexcept;
  // The inverse of LevelToY for the +12 dB law, snapping to the labelled
  // marks.
  float YToDecibels(std::int32_t y) const noexcept;
  std::int32_t MarkY(int decibels) const noexcept { return markY[std::size_t(kZeroMark - decibels)]; }
};

// What the arrangement's meter scale (0 peak, 1 peak +3 dB, 2 K-12, 3 K-14,
// 4 K-20) puts on the meters: the dB offset of the labels and the linear
// levels of the reference and the warning marks.
struct MeterScaleMarks {
  std::int32_t setting = 0;  // the arrangement's meter scale
  std::int32_t offsetDb = 0;
  float referenceLevel = 1.0f;
  float warningLevel = 1.0f;

  static MeterScaleMarks For(int meterScale) noexcept;
  bool operator==(const MeterScaleMarks&) const = default;
};
