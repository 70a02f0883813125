/*
 * Copies one channel's meter state into a plain reading for display and clears held maxima on
 * request, without taking a lock.
 */
#include "engine/meters/meter_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/meters/level_meter.h"

bool MeterReader::ReadChannel(const LevelMeter* meter, std::int32_t channel, ChannelMeterReading& reading) noexcept {
  reading = {};
  if (meter == nullptr || channel < 0 || channel >= meter->ChannelCount()) return false;
  const LevelMeterChannel& record = meter->Channel(channel);
  reading.peak = ReadShared(record.peak);
  reading.held = ReadShared(record.maximum);
  const std::int32_t hold = meter->ClipHoldBlocks();
  const std::int32_t clip = ReadShared(record.clipCountdown);
  // A hold of 0 blocks would divide by zero. With 140 of 281 blocks left, the result is about 0.5.
  reading.overload = hold > 0 && clip > 0 ? float(clip) / float(hold) : 0.0f;
  float sum = 0.0f;
  for (const float& meanSquare : record.rmsWindows) sum += ReadShared(meanSquare);
  // The windows hold mean squares, so they are averaged before the root. The fmax turns a negative
  // or NaN sum into 0.
  reading.rms = std::sqrt(std::fmax(sum, 0.0f) * (1.0f / float(kRmsWindowSlots)));
  return true;
}

void MeterReader::ResetHolds(LevelMeter& meter, std::int32_t count) noexcept {
  const std::int32_t channels = std::min(count, meter.ChannelCount());
  for (std::int32_t c = 0; c < channels; ++c) WriteShared(meter.MutableChannel(c).maximum, 0.0f);
}
