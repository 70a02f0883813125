/*
 * Keeps note-off records, controller records and ring nodes for reuse. Rings given back join the
 * end of the retired list, are searched from there, and are trimmed from the front, at most one
 * per idle pass.
 */
#include "engine/playback/render/routing_core.h"

#include <algorithm>

#include "engine/cycle/audio_engine.h"
#include "engine/streams/locked_ring_buffer.h"

RoutingCore::RoutingCore(EngineClock::MillisecondSource clockSource) : RenderCoreBase(clockSource) {}

RoutingCore::~RoutingCore() {
  // Taken once so that nobody still holds it while it goes.
  std::lock_guard<std::mutex> hold(routingLock_);
  DestroyDeviceRecords();
  DestroyRoutes();
}

void RoutingCore::PrefillPools() {
  freeNoteOffs_.FillTo(kNoteOffLow);
  freeControllers_.FillTo(kControllerLow);
}

void RoutingCore::IdleTopUp() {
  freeNoteOffs_.StepTowards(kNoteOffLow, kNoteOffHigh, RecordPool<NoteOffRecord>::Trim::Last);
  freeControllers_.StepTowards(kControllerLow, kControllerHigh, RecordPool<SentControllerRecord>::Trim::Last);
  // The higher bound wins, or idle passes would discard rings PrepareRingNodes made ready: with 64
  // prepared, trimming starts at 65.
  if (retiredRings_.size() > std::max(kRetiredRingsHigh, preparedRings_)) retiredRings_.erase(retiredRings_.begin());
}

std::int32_t RoutingCore::SoundRingFrames() const noexcept {
  const AudioEngine* engine = GetAudioEngine();
  if (engine == nullptr) return 0;
  // Offline with feeding before every cycle, blocks of 512 give 8 * 512 = 4096 frames.
  // AcquireRingNode compares capacities, so rings of another size are not reused.
  if (EngineIndex() != kOffline || !feedingEveryCycle_) return 2 * engine->SampleRate();
  return kOfflineRingBlocks * std::max(engine->BlockSize(), 1);
}

std::unique_ptr<LockedRingBuffer> RoutingCore::AcquireRingNode(ChannelLayout layout, std::int32_t format,
                                                               std::int32_t capacity) {
  for (auto at = retiredRings_.end(); at != retiredRings_.begin();) {
    --at;
    LockedRingBuffer& ring = **at;
    if (ring.Layout() != layout || ring.Format() != format || ring.CapacityFrames() != capacity) continue;
    std::unique_ptr<LockedRingBuffer> found = std::move(*at);
    retiredRings_.erase(at);
    // A reused ring may carry its last user's volume and pan; both return to 1.0 and 0.5.
    found->SetBaseVolume(1.0f);
    found->SetBasePan(0.5f);
    return found;
  }
  auto ring = std::make_unique<LockedRingBuffer>(format, layout, capacity);
  ring->EnsureMessageQueue();
  return ring;
}

void RoutingCore::RetireRingNode(std::unique_ptr<LockedRingBuffer> ring) {
  if (ring != nullptr) retiredRings_.push_back(std::move(ring));
}
