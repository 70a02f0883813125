/*
 * Opens, times and tears down the audio side of a render core, on devices or offline. Both opens
 * first close what was there; once they have made an engine they publish it under the routing
 * lock, then give it its master node, and drop it all again on failure. The engine index they set
 * decides later whether time comes from rendered frames or from the clock, and which delay values
 * a new played object resets. Loop state is sent from the opens and from SetObject, since engine
 * and played object may arrive in either order.
 */
#include "engine/playback/render/render_core_base.h"

#include "core/platform/thread_services.h"
#include "devices/audio/audio_device.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/streams/locked_ring_buffer.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

constexpr std::uint32_t kStartWaitMs = 100;
constexpr int kStartWaits = 50;  // the 50th sleep gives up (about 5 s)

// The master node's settings: a block, no meter, the engine's rate and
// block size, no delay, centre gain 1.0.
StreamBufferSettings MasterSettings(const AudioEngine& engine) {
  StreamBufferSettings settings;
  settings.hasBlock = true;
  settings.hasMeter = false;
  settings.meterMode = 0;
  settings.sampleRate = engine.SampleRate();
  settings.blockSize = engine.BlockSize();
  settings.delay = 0;
  settings.panLawCentreGain = 1.0f;
  return settings;
}

}  // namespace

RenderCoreBase::RenderCoreBase(EngineClock::MillisecondSource clockSource) : clock_(clockSource) {}

// Close is not called here: the virtual ClearRouting would reach only this class's empty version,
// as the derived parts are already gone.
RenderCoreBase::~RenderCoreBase() { CloseAudio(); }

void RenderCoreBase::Close(LockToken& token) {
  ClearRouting(token);
  CloseAudio();
}

void RenderCoreBase::DropAudio() noexcept {
  // The clock goes first because OpenDevices attached it to the engine's own position, which dies
  // with the engine.
  clock_.Detach();
  // Each pointer is cleared before its object goes; the engine first, as it
  // stops its devices and waits for its cycle.
  std::unique_ptr<AudioEngine> engine;
  {
    const std::lock_guard<std::mutex> hold(routingLock_);
    // The lock covers only the move; the engine is destroyed after its release, so the wait for
    // the cycle does not hold up the routing lock.
    engine = std::move(audioEngine_);
  }
  engine.reset();
  std::unique_ptr<LockedRingBuffer> ring = std::move(inputRing_);
  ring.reset();
  std::unique_ptr<StreamBuffer> master = std::move(masterNode_);
  master.reset();
}

void RenderCoreBase::PublishAudioEngine(std::unique_ptr<AudioEngine> engine) noexcept {
  const std::lock_guard<std::mutex> hold(routingLock_);
  audioEngine_ = std::move(engine);
}

void RenderCoreBase::CloseAudio() noexcept {
  // DropAudio alone leaves the device set in place, so after a failed OpenDevices DeviceSet()
  // still returns the set that was passed.
  deviceSet_ = nullptr;
  DropAudio();
}

bool RenderCoreBase::OpenDevices(LockToken& token, EngineDeviceSet* deviceSet, std::int32_t sampleRate) {
  CloseAudio();
  engineIndex_ = kRealTime;
  deviceSet_ = deviceSet;
  AudioDevice* input = nullptr;
  AudioDevice* output = nullptr;
  if (deviceSet != nullptr)
    for (AudioDevice* device : deviceSet->AudioDevices()) {
      if (device == nullptr) continue;
      // The last match wins: with used inputs on devices 0 and 2, device 2 is taken. One device
      // may serve as both input and output.
      if (device->usedInputs > 0) input = device;
      if (device->usedOutputs > 0) output = device;
    }
  if (output == nullptr) return true;  // MIDI only

  auto engine = std::make_unique<AudioEngine>();
  const bool opened = engine->OpenDevicePair(input, output, sampleRate, preferences.multiprocessing);
  PublishAudioEngine(std::move(engine));
  if (!opened) {
    DropAudio();
    return false;
  }
  audioEngine_->SetBypassOnOverload(preferences.bypassOnOverload);
  if (playedObject_.Get() != nullptr) PublishLoopState(token);

  if (input != nullptr && input->usedInputs > 0) {
    const std::int32_t format = input->inputFormat == kInt24 ? kInt32 : input->inputFormat;
    // Two seconds at the requested rate, so 96000 frames at 48000; 24-bit input is carried as
    // 32-bit. The channel count sits from bit 24 of the layout up.
    inputRing_ = std::make_unique<LockedRingBuffer>(format, ChannelLayout(input->usedInputs) << 24, 2 * sampleRate);
    audioEngine_->SetInputRing(inputRing_.get());
  }
  masterNode_ = std::make_unique<StreamBuffer>(preferences.engineSampleFormat, ChannelLayout(output->usedOutputs) << 24);
  masterNode_->Configure(MasterSettings(*audioEngine_));
  audioEngine_->SetMaster(masterNode_.get());

  bool started = input == nullptr || input->Start();
  if (started && output != input) started = output->Start();
  if (!started) {
    output->Close();
    if (input != nullptr && input != output) input->Close();
    DropAudio();
    return false;
  }
  clock_.Attach(&audioEngine_->Position(), audioEngine_->SampleRate());

  // The devices run: the core waits until the engine has streamed its
  // output latency.
  for (int sleeps = 0; audioEngine_->StreamPosition() < audioEngine_->OutputLatency(); ++sleeps) {
    // Checked before sleeping: at sleeps = 49 it gives up, after 49 sleeps of 100 ms, about 4.9 s.
    // An engine already past its latency never sleeps.
    if (sleeps + 1 >= kStartWaits) {
      DropAudio();
      return false;
    }
    if (startWaitSleep_) startWaitSleep_(kStartWaitMs);
    else SleepMilliseconds(kStartWaitMs);
  }
  return true;
}

bool RenderCoreBase::OpenOffline(LockToken& token, std::int32_t sampleRate, std::int32_t blockSize) {
  CloseAudio();
  engineIndex_ = kOffline;
  auto engine = std::make_unique<AudioEngine>();
  const bool opened = engine->OpenOffline(sampleRate, blockSize, preferences.multiprocessing);
  PublishAudioEngine(std::move(engine));
  if (!opened) {
    DropAudio();
    return false;
  }
  PublishLoopState(token);
  masterNode_ = std::make_unique<StreamBuffer>(preferences.engineSampleFormat, ChannelLayout(128) << 24);
  masterNode_->Configure(MasterSettings(*audioEngine_));
  audioEngine_->SetMaster(masterNode_.get());
  return true;
}

std::int64_t RenderCoreBase::Now() const noexcept {
  // Offline time follows the rendered frames: 24000 frames at 48000 give 500000 microseconds, with
  // fractions cut off.
  if (audioEngine_ != nullptr && engineIndex_ == kOffline)
    return audioEngine_->Position().Read().frames * 1000000 / audioEngine_->SampleRate();
  return clock_.Now();
}

std::int64_t RenderCoreBase::NowInFrames() const noexcept {
  if (audioEngine_ == nullptr) return 0;
  if (engineIndex_ == kOffline) return audioEngine_->Position().Read().frames;
  return clock_.NowAndFrames().frames;
}

DatabaseObject* RenderCoreBase::PlayedObject() const noexcept {
  return static_cast<DatabaseObject*>(playedObject_.Get());
}
DatabaseObject* RenderCoreBase::RecordTarget() const noexcept {
  return static_cast<DatabaseObject*>(recordTarget_.Get());
}
DatabaseObject* RenderCoreBase::MetronomeObject() const noexcept {
  return static_cast<DatabaseObject*>(metronomeObject_.Get());
}

void RenderCoreBase::PublishLoopState(LockToken& token) {
  auto* sequence = dynamic_cast<Sequence*>(PlayedObject());
  if (audioEngine_ == nullptr || sequence == nullptr) return;
  constexpr double kTicksToQuarterNotes = 1.0 / 16384.0;
  // 16384 ticks make a quarter note, so a loop start at tick 40960 is sent as 2.5. Other sequences
  // send -1.0 for both ends.
  if (sequence->IsTickBased())
    audioEngine_->SetLoop(sequence->IsLoopEnabled(), double(sequence->GetLoopStart()) * kTicksToQuarterNotes,
                          double(sequence->GetLoopEnd()) * kTicksToQuarterNotes);
  else
    audioEngine_->SetLoop(sequence->IsLoopEnabled(), -1.0, -1.0);
}

void RenderCoreBase::SetObject(LockToken& token, DatabaseObject* object) {
  if (object == PlayedObject()) return;
  playedObject_.Set(object);
  PlayedObjectChanged.Emit();
  if (object == nullptr) return;
  PublishLoopState(token);
  auto* arrangement = dynamic_cast<Arrangement*>(object);
  if (arrangement == nullptr) return;
  for (Track* track = arrangement->FirstListedTrack(); track != nullptr; track = arrangement->TrackAfter(track)) {
    bool changed = false;
    // Every value must be exchanged, so the flag uses |= and not a short-circuiting ||; the signal
    // then goes out only for tracks that had a nonzero delay.
    for (std::atomic<std::int32_t>& value : track->delayValues[engineIndex_])
      changed |= value.exchange(0, std::memory_order_acq_rel) != 0;
    if (changed) track->DelayChanged.Emit();
  }
}
