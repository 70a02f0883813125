#include "engine/meters/meter_reader.h"

#include <cmath>

#include "engine/meters/level_meter.h"

bool MeterReader::ReadChannel(const LevelMeter* meter, std::int32_t channel, ChannelMeterReading& reading) noexcept {
  reading = {};
  if (meter == nullptr || channel < 0 || channel >= meter->ChannelCount()) return false;
  const LevelMeterChannel& record = meter->Channel(channel);
  reading.peak = record.peak;
  const std::int32_t hold = meter->ClipHoldBlocks();
  reading.overload = hold > 0 && record.clipCountdown > 0 ? float(record.clipCountdown) / float(hold) : 0.0f;
  float sum = 0.0f;
  for (const float meanSquare : record.rmsWindows) sum += meanSquare;
  reading.rms = std::sqrt(std::fmax(sum, 0.0f) / float(kRmsWindowSlots));
  return true;
}
