// The ring nodes made ready when the routing is built: one per track and
// shape (layout, format) of the sounds the arrangement's sound events play
// on it, so that sound players starting while the arrangement plays reuse
// them instead of making rings, faulting in their pages and zeroing them.

#include <algorithm>
#include <vector>

#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/routing_core.h"
#include "engine/streams/locked_ring_buffer.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"

namespace {

// Enough for a project of a few hundred tracks; a player beyond them makes
// its own ring.
constexpr std::size_t kMostPreparedRings = 256;

struct RingShape {
  ChannelLayout layout;
  std::int32_t format;
  bool operator==(const RingShape&) const = default;
};

struct TrackShape {
  const TrackEventList* track;
  RingShape shape;
  bool operator==(const TrackShape&) const = default;
};

}  // namespace

StreamBufferSettings RoutingCore::SoundRingSettings(std::int32_t rate, std::int32_t blockSize) noexcept {
  StreamBufferSettings settings;
  settings.hasBlock = false;
  settings.hasMeter = false;
  settings.meterMode = 0;
  settings.sampleRate = rate;
  settings.blockSize = blockSize;
  settings.delay = 0;
  settings.panLawCentreGain = 1.0f;
  return settings;
}

void RoutingCore::PrepareRingNodes(LockToken&, Arrangement& arrangement) {
  const AudioEngine* engine = GetAudioEngine();
  if (engine == nullptr || engine->SampleRate() <= 0) return;
  const std::int32_t rate = engine->SampleRate();
  const std::int32_t capacity = SoundRingFrames();
  // The shapes each track plays, once per track.
  std::vector<TrackShape> wanted;
  for (const Event* e = arrangement.FirstEvent(); e != nullptr && wanted.size() < kMostPreparedRings;
       e = arrangement.NextEvent(e)) {
    if (e->Kind() != EventKind::Sound) continue;
    const auto& event = static_cast<const SoundEvent&>(*e);
    const auto* sound = dynamic_cast<const Sound*>(event.Source());
    if (sound == nullptr || sound->GetChannelCount() <= 0) continue;
    // int8 sounds are carried in int16 rings.
    const std::int32_t format = sound->GetSampleFormat() == kInt8 ? kInt16 : sound->GetSampleFormat();
    const TrackShape entry{event.track, {sound->GetLayout(), format}};
    if (std::find(wanted.begin(), wanted.end(), entry) == wanted.end()) wanted.push_back(entry);
  }
  preparedRings_ = wanted.size();
  // Per shape, as many retired rings as tracks play it.
  std::vector<RingShape> shapes;
  for (const TrackShape& entry : wanted)
    if (std::find(shapes.begin(), shapes.end(), entry.shape) == shapes.end()) shapes.push_back(entry.shape);
  for (const RingShape& shape : shapes) {
    const auto needed = std::count_if(wanted.begin(), wanted.end(), [&](const TrackShape& t) { return t.shape == shape; });
    const auto held = std::count_if(retiredRings_.begin(), retiredRings_.end(), [&](const auto& ring) {
      return ring->Layout() == shape.layout && ring->Format() == shape.format && ring->CapacityFrames() == capacity;
    });
    for (auto k = held; k < needed; ++k) {
      auto ring = std::make_unique<LockedRingBuffer>(shape.format, shape.layout, capacity);
      ring->EnsureMessageQueue();
      ring->Configure(SoundRingSettings(rate, engine->BlockSize()));
      retiredRings_.insert(retiredRings_.begin(), std::move(ring));
    }
  }
}
