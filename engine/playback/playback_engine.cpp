/*
 * Ties the engine to its render core's signals and turns model changes into work for the engine
 * thread. The routing, preset and loop watchers, like the tempo raise, only set a flag and then
 * the wake event, while the play state, tempo and record target watchers call virtual hooks
 * directly. Pending settings and the status are handed out as copies made under their locks.
 */
#include "engine/playback/playback_engine.h"

PlaybackEngine::PlaybackEngine(EngineClock::MillisecondSource clockSource)
    : renderCore_(clockSource), clockSource_(clockSource) {
  renderCore_.PrefillPools();
  for (SignalCallback* watcher :
       {&routingWatchObject, &routingWatchCore, &presetsWatch, &loopWatch, &playStateWatch, &tempoWatch})
    watcher->SetPriority(kWatcherPriority);
  routingWatchCore.ConnectTo(renderCore_.RoutingChanged);
  presetsWatch.ConnectTo(renderCore_.PresetsChanged);
  PlayedObjectChanged.ConnectTo(renderCore_.PlayedObjectChanged);
  recordTargetWatch.ConnectTo(renderCore_.RecordTargetChanged);
  MetronomeObjectChanged.ConnectTo(renderCore_.MetronomeObjectChanged);
  Rebuilt.ConnectTo(renderCore_.Rebuilt);
  renderCore_.SetRebuildEvent(&routingEvent_);
  // Starts out set, as no routing change is pending until the routing watcher resets it.
  routingEvent_.Set();
}

PlaybackEngine::~PlaybackEngine() {
  // The thread goes first; queued commands that never ran go with the queue.
  Stop();
  if (EngineLink::Instance() == this) EngineLink::SetInstance(nullptr);
  // The event is declared after the core and so destroyed before it; the core must not keep the
  // pointer.
  renderCore_.SetRebuildEvent(nullptr);
}

// Null as well when the registered link is not a playback engine.
PlaybackEngine* PlaybackEngine::Instance() noexcept { return dynamic_cast<PlaybackEngine*>(EngineLink::Instance()); }

InterfaceSettings PlaybackEngine::PendingInterfaceSettings() {
  std::lock_guard<std::mutex> hold(commandLock_);
  return pendingInterfaces_;
}

EnginePreferences PlaybackEngine::PendingPreferences() {
  std::lock_guard<std::mutex> hold(commandLock_);
  return pendingPreferences_;
}

MetronomeSettings PlaybackEngine::PendingMetronomeSettings() {
  std::lock_guard<std::mutex> hold(commandLock_);
  return pendingMetronome_;
}

void PlaybackEngine::GetStatus(EngineStatus& status) {
  std::lock_guard<std::mutex> hold(statusLock_);
  status = status_;
}

void PlaybackEngine::RoutingWatch(void* self) {
  auto* engine = static_cast<PlaybackEngine*>(self);
  engine->routingChanged_.store(1, std::memory_order_release);
  // Reset before the wake, so that it cannot undo a set made by the woken thread.
  engine->routingEvent_.Reset();
  engine->wake_.Set();
}

void PlaybackEngine::PresetsWatch(void* self) {
  auto* engine = static_cast<PlaybackEngine*>(self);
  engine->presetsChanged_.store(1, std::memory_order_relaxed);
  engine->wake_.Set();
}

void PlaybackEngine::LoopWatch(void* self) {
  auto* engine = static_cast<PlaybackEngine*>(self);
  engine->loopChanged_.store(1, std::memory_order_relaxed);
  engine->wake_.Set();
}

void PlaybackEngine::PlayStateWatch(void* self) { static_cast<PlaybackEngine*>(self)->OnPlayStateChanged(); }

void PlaybackEngine::TempoWatch(void* self) { static_cast<PlaybackEngine*>(self)->OnTempoChanged(); }

void PlaybackEngine::RaiseTempoChanged() noexcept {
  tempoChanged_.store(1, std::memory_order_relaxed);
  wake_.Set();
}

void PlaybackEngine::RecordTargetWatch(void* self) {
  auto* engine = static_cast<PlaybackEngine*>(self);
  // Losing the record target turns the capture flag off.
  engine->ApplyRecordCaptureFlag(engine->renderCore_.RecordTarget() != nullptr);
}
