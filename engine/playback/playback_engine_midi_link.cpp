/*
 * Forwards every call to the one PlaybackEngine behind the reference, adding only the horizon test
 * and the locking around a posted command, so the link holds no state of its own.
 */
#include "engine/playback/playback_engine_midi_link.h"

#include <mutex>

#include "engine/devices/midi_input_thread.h"
#include "engine/playback/playback_engine.h"

EngineClock::TimeAndFrames PlaybackEngineMidiLink::NowAndFrames() const noexcept { return engine_.NowAndFrames(); }

std::int64_t PlaybackEngineMidiLink::InputStampToEngineTime(std::int64_t stamp) const noexcept {
  return engine_.InputStampToEngineTime(stamp);
}

std::int64_t PlaybackEngineMidiLink::EngineToPortClock() const noexcept {
  return engine_.Core().Clock().EngineToStampOffset();
}

bool PlaybackEngineMidiLink::RenderedHorizonShort(std::int64_t now) const noexcept {
  // Reaching the rendered end exactly already counts as short.
  return now + engine_.Core().Lead() + MidiInputThread::kWakeHorizonMicros >= engine_.RenderedUntil();
}

void PlaybackEngineMidiLink::PostPlayCurrent() {
  {
    // The lock covers the posting alone and is released before Wake, so the woken thread does not
    // run straight into it.
    std::lock_guard<std::mutex> hold(engine_.CommandLock());
    engine_.PostCommand(EngineCommandKind::PlayCurrent, CommandBit(EngineCommandKind::PlayCurrent));
  }
  engine_.Wake();
}

void PlaybackEngineMidiLink::PostStop() { engine_.PostStop(); }

void PlaybackEngineMidiLink::WakeEngine() { engine_.Wake(); }
