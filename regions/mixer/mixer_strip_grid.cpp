// The fader/meter grid box of a strip: one row a chain level (the strip's
// track at the bottom, its chain hosts above), a fader column and a meter
// column. A click moves the meter between pre-fader and post-fader; with
// Shift it puts the fader (left column) or the meter (right column) at the
// clicked row's track.
#include <algorithm>

#include "editor/tracks/track_assignment_commands.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip.h"

namespace {

// The host above a track in its chain (none at the chain's top).
Track* HostOf(Track* track) noexcept { return track != nullptr && track->IsChainChild() ? track->GetChainHost() : nullptr; }

bool IsBusReturnHost(const Track& track) noexcept {
  const auto* map = dynamic_cast<const DeviceMap*>(track.FindDeviceMap());
  return map != nullptr && map->IsBusWithAudioOutput();
}

}  // namespace

std::int32_t MixerStrip::GridRowAt(Point p) const noexcept {
  const std::int32_t rows = (gridRect_.height - 4) / 6;
  return p.y > gridRect_.y + 2 ? std::min(rows, (p.y - gridRect_.y - 1) / 6) : 0;
}

Track* MixerStrip::GridRowTrack(std::int32_t row) const noexcept {
  Track* t = GetTrack();
  for (int up = (gridRect_.height - 4) / 6 - row; up > 0 && t != nullptr; --up) t = HostOf(t);
  return t;
}

Track* MixerStrip::OtherMeterPlace() const noexcept {
  Track* track = GetTrack();
  Track* meter = GetMeterTrack();
  if (track == nullptr) return nullptr;
  if (meter != track) return track;
  Track* fader = GetFaderTrack();
  if (fader != nullptr && fader != meter) return fader;
  // Up to the bus return's host: the track just below it, else the top.
  Track* below = track;
  for (Track* host = HostOf(track); host != nullptr; below = host, host = HostOf(host))
    if (IsBusReturnHost(*host)) return below;
  return below;
}

void MixerStrip::PressGridBox(LockToken& token, Point p, bool shift) {
  Track* track = GetTrack();
  if (track == nullptr || gridRect_.IsEmpty()) return;
  if (shift) {
    Track* target = GridRowTrack(GridRowAt(p));
    if (target == nullptr) return;
    if (p.x >= gridRect_.x + gridRect_.width / 2)
      SetMeterTrack(token, *track, target);
    else
      SetFaderTrack(token, *track, target);
    return;
  }
  Track* meter = GetMeterTrack();
  Track* target = OtherMeterPlace();
  if (target != nullptr && target != meter && !target->HasMeter()) SetMeterTrack(token, *track, target);
}
