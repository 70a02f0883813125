/*
 * Serves level readings and hold resets for track meters and the engine's input meter. The four
 * methods only try the routing lock, so a caller does not wait for it: when it is taken, a read
 * returns true with the reading left as it was, and a reset does nothing. The meter is looked up
 * and used under the lock, because an update can replace a route's nodes.
 */
#include <mutex>

#include "engine/cycle/audio_engine.h"
#include "engine/meters/level_meter.h"
#include "engine/meters/meter_reader.h"
#include "engine/playback/render/routing_core.h"
#include "engine/playback/routing/track_route.h"
#include "engine/streams/stream_buffer.h"
#include "model/devices/channel_layout.h"
#include "model/tracks/track.h"

namespace {

// The meter a track's route shows: its output's, else its fader's, else
// its mix's (a route that feeds no parent meters its mix).
LevelMeter* MeterOf(const TrackRoute& route) noexcept {
  // In bounce mode a route without a parent has neither an output nor a fader node, so the search
  // ends at its mix.
  for (StreamBuffer* node : {route.OutputNode(), route.FaderNode(), route.MixNode()})
    if (node != nullptr && node->Meter() != nullptr) return node->Meter();
  return nullptr;
}

}  // namespace

bool RoutingCore::ReadTrackMeter(const Track& track, std::int32_t channel, ChannelMeterReading& reading) const noexcept {
  const std::unique_lock<std::mutex> hold(routingLock_, std::try_to_lock);
  if (!hold.owns_lock()) return true;  // a rebuild runs: the last values stay
  const TrackRoute* route = RouteOf(track);
  return MeterReader::ReadChannel(route != nullptr ? MeterOf(*route) : nullptr, channel, reading);
}

void RoutingCore::ResetTrackHolds(const Track& track) noexcept {
  const std::unique_lock<std::mutex> hold(routingLock_, std::try_to_lock);
  if (!hold.owns_lock()) return;
  const TrackRoute* route = RouteOf(track);
  if (LevelMeter* meter = route != nullptr ? MeterOf(*route) : nullptr)
    MeterReader::ResetHolds(*meter, channel_layout::ChannelCount(track.Derived().outputLayout));
}

bool RoutingCore::ReadInputMeter(std::int32_t channel, ChannelMeterReading& reading) const noexcept {
  const std::unique_lock<std::mutex> hold(routingLock_, std::try_to_lock);
  if (!hold.owns_lock()) return true;  // a device change runs: the last values stay
  return MeterReader::ReadChannel(audioEngine_ != nullptr ? audioEngine_->InputMeter() : nullptr, channel, reading);
}

void RoutingCore::ResetChannelHolds(std::int32_t channel) noexcept {
  const std::unique_lock<std::mutex> hold(routingLock_, std::try_to_lock);
  if (!hold.owns_lock() || audioEngine_ == nullptr) return;
  LevelMeter* meter = audioEngine_->InputMeter();
  if (meter == nullptr) return;
  // A negative channel resets the whole input meter. With two channels, -1 resets both, 1 clears
  // the second one's maximum and 2 does nothing.
  if (channel < 0) {
    MeterReader::ResetHolds(*meter, meter->ChannelCount());
  } else if (channel < meter->ChannelCount()) {
    WriteShared(meter->MutableChannel(channel).maximum, 0.0f);
  }
}
