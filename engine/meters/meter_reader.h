#pragma once
// What a meter view shows of one channel of a level meter: its peak, the
// largest peak since the last reset, how much of the overload hold is left
// and the RMS of the stored windows. The fields are read as the audio
// thread writes them (relaxed, so a reading may mix two blocks); the mixer's
// strips, the track headers and the control surfaces share it.

#include <cstdint>

class LevelMeter;
struct LevelMeterChannel;

struct ChannelMeterReading {
  float peak = 0.0f;      // linear, full scale 1.0
  float overload = 0.0f;  // 1 just after a clip, falling to 0 as the hold runs out
  float held = 0.0f;      // the largest peak since the last hold reset, linear
  float rms = 0.0f;       // the square root of the mean of the 16 window mean squares

  bool operator==(const ChannelMeterReading&) const = default;
};

class MeterReader {
 public:
  // One channel of the meter; all 0 and false without a meter or for a
  // channel beyond its count. The meter must stay alive for the call.
  static bool ReadChannel(const LevelMeter* meter, std::int32_t channel, ChannelMeterReading& reading) noexcept;
  // Clears the held peak of the first `count` channels (no more than the
  // meter has).
  static void ResetHolds(LevelMeter& meter, std::int32_t count) noexcept;
};
