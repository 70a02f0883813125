#pragma once
// What a meter view shows of one channel of a level meter: its peak, how
// much of the overload hold is left, and the RMS of the stored windows.
// Read from the GUI without locks while the audio thread writes the
// records (a torn float is harmless); the mixer's strips and the track
// headers share it.

#include <cstdint>

class LevelMeter;

struct ChannelMeterReading {
  float peak = 0.0f;      // linear, full scale 1.0
  float overload = 0.0f;  // 1 just after a clip, falling to 0 as the hold runs out
  std::int32_t state = 0;
  float rms = 0.0f;       // the square root of the mean of the 16 window mean squares
};

class MeterReader {
 public:
  // One channel of the meter; all 0 and false without a meter or for a
  // channel beyond its count.
  static bool ReadChannel(const LevelMeter* meter, std::int32_t channel, ChannelMeterReading& reading) noexcept;
};
