// The engine operations that the commands share: the device reports read
// before every dispatch, reopening the devices with the MIDI input's pause
// handshake, a new played object or record target, stopping the players,
// resetting the MIDI outputs, the status block and the two watchers of the
// played arrangement.

#include <algorithm>
#include <cwchar>
#include <string>

#include "core/platform/thread_services.h"
#include "devices/audio/audio_device.h"
#include "engine/cycle/audio_engine.h"
#include "engine/meters/level_meter.h"
#include "engine/midi/midi_port_queue.h"
#include "engine/playback/playback_engine.h"
#include "engine/playback/played_objects.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"

namespace {

// The first reset report is served at once and arms a hold-off of 500 ms. A report that comes
// before the hold-off has run out waits for its end and then arms 10000 ms, so a driver that keeps
// asking cannot make the engine reopen its devices in a tight loop.
constexpr std::uint32_t kResetHoldOffMs = 500;
constexpr std::uint32_t kRepeatedResetHoldOffMs = 10000;

// A null object, one of another type and a playing arrangement all give null.
Arrangement* StoppedArrangement(DatabaseObject* object) noexcept {
  auto* arrangement = dynamic_cast<Arrangement*>(object);
  return arrangement != nullptr && !arrangement->IsPlaying() ? arrangement : nullptr;
}

}  // namespace

void PlaybackEngine::CheckDevices() {
  EngineDeviceSet* set = devices_ != nullptr ? devices_ : renderCore_.DeviceSet();
  if (set == nullptr) return;
  bool reset = false, latency = false;
  for (AudioDevice* device : set->AudioDevices()) {
    if (device == nullptr || !device->open) continue;
    if (device->resetRequested) {
      reset = true;  // the reopen makes the device anew
    } else if (device->latenciesChanged) {
      device->latenciesChanged = false;
      latency = true;
    }
  }
  if (reset) {
    RepostAfterDeviceReport(EngineCommandKind::ReopenDevices);
    const std::uint32_t t = std::uint32_t(SystemMilliseconds());
    // The difference is taken in 32 bits and read as signed, so the test holds when the
    // millisecond count wraps: with a hold-off of 404 and t at 4294967200 the result is 500 ms
    // still to wait.
    const std::int32_t ahead = std::int32_t(deviceResetHoldOff_ - t);
    if (ahead > 0) {
      {
        // The players are stopped here because the queued Stop is dispatched only after the wait.
        // The inner block gives this lock back before the thread starts waiting.
        ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
        StopPlayers(token);
      }
      if (!StopRequested()) WaitOnStop(std::uint32_t(ahead));
      deviceResetHoldOff_ = std::uint32_t(SystemMilliseconds()) + kRepeatedResetHoldOffMs;
    } else {
      deviceResetHoldOff_ = t + kResetHoldOffMs;
    }
  } else if (latency) {
    RepostAfterDeviceReport(EngineCommandKind::RebuildRouting);
  }
}

// Queues Stop, then the device command, then a PlayObject for the sequence that was playing, so
// that it starts again on the new devices or routing. Whether it plays is read before the stop is
// queued.
void PlaybackEngine::RepostAfterDeviceReport(EngineCommandKind kind) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  DatabaseObject* replay = nullptr;
  if (auto* played = dynamic_cast<Sequence*>(renderCore_.PlayedObject()); played && played->IsPlaying())
    replay = played;
  // PostStop locks commandLock_ itself, so it must come before the block below: a std::mutex
  // cannot be locked twice by one thread.
  PostStop();
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    PostCommand(kind, CommandBit(kind));
    if (PlaysAlone(replay)) {
      EngineCommand* play =
          PostCommand(EngineCommandKind::PlayObject, CommandBit(EngineCommandKind::PlayObject));
      play->object.Set(replay);
      play->startPosition = -1;
    }
  }
  Wake();
}

// Without a device set only the render core's players are stopped.
void PlaybackEngine::StopPlayers(LockToken& token) {
  renderCore_.StopAllPlayers(token);
  if (devices_ == nullptr) return;
  devices_->DropUnreadInput();
  for (MidiPortQueue* queue : devices_->PortQueues()) queue->ResetChannels();
}

void PlaybackEngine::ResetMidiOutputs() {
  if (devices_ == nullptr) return;
  constexpr std::uint8_t kAllNotesOff = 123, kResetAllControllers = 121, kAllSoundOff = 120;
  // Each channel in use gets three control changes (status 0xB0), so a port with two used channels
  // is sent six messages.
  for (MidiPortQueue* queue : devices_->PortQueues())
    for (std::uint8_t channel = 0; channel < MidiPortQueue::kChannels; ++channel) {
      MidiPortChannelState& state = queue->Channel(channel);
      state.Forget();
      if (state.used == 0) continue;
      for (std::uint8_t controller : {kAllNotesOff, kResetAllControllers, kAllSoundOff})
        queue->PushMessage(0, channel, 0xB0, controller, 0);
    }
}

// With reload the interfaces are closed and opened again from the pending settings. Without it
// they stay as they are and only the render core's audio is reopened, which is enough for a new
// sample rate.
void PlaybackEngine::ReopenDevices(bool reload) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    StopPlayers(token);
  }
  // On this return the players stay stopped and nothing is closed. ResumeInput is skipped too, as
  // it answers only a pause that was reached.
  if (devices_ != nullptr && !devices_->PauseInput()) return;  // the engine is stopping
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // Routing and audio are taken down before the interfaces beneath them are closed. The rebuild
    // further down runs even when the open fails.
    renderCore_.ClearRouting(token);
    renderCore_.CloseAudio();
    if (devices_ != nullptr) {
      if (reload) {
        devices_->CloseAll();
        devices_->AssignSettings(PendingInterfaceSettings());
        if (devices_->MayOpen()) devices_->Open();
      }
      // A nonzero rate of the played object wins: 48000 there against 44100 in the settings opens
      // at 48000, while 0 falls back to 44100.
      const std::int32_t rate = playedObjectRate_ != 0 ? playedObjectRate_ : devices_->ConfiguredSampleRate();
      if (!renderCore_.OpenDevices(token, devices_, rate))
        devices_->ReportMessage(L"Could not initialize audio interface at " + std::to_wstring(rate) +
                                L" Hz sample rate.");
    }
    renderCore_.Rebuild(token);
    lastCommitTime_ = Now();
    renderCore_.RestartRecordSpans(Now());
    RefreshStatus();
  }
  if (devices_ != nullptr) devices_->ResumeInput();
}

void PlaybackEngine::ApplyPlayedObject(LockToken& token) {
  auto* played = dynamic_cast<Sequence*>(renderCore_.PlayedObject());
  if (played != nullptr && played->GetSampleRate() != playedObjectRate_) {
    // The rate is stored first because ReopenDevices reads it to choose the device rate. That call
    // ends with its own rebuild, so only the other branch asks for one.
    playedObjectRate_ = played->GetSampleRate();
    ReopenDevices(false);
  } else {
    renderCore_.Rebuild(token);
  }
  // The product needs 64 bits, as 50000 times 48000 already exceeds a signed 32-bit value. A
  // window of 160 at 48000 gives 480, and a quotient of 0 is raised to 1.
  if (auto* arrangement = dynamic_cast<Arrangement*>(played))
    SetRmsWindowLength(
        std::max<std::int32_t>(1, std::int32_t(std::int64_t(arrangement->GetRmsMeterWindow()) *
                                               arrangement->EffectiveSampleRate() / 16000)));
  SetProcessPriorityAboveNormal(played != nullptr && renderCore_.GetAudioEngine() != nullptr);
}

void PlaybackEngine::ApplyPresetChanges(LockToken& token) { renderCore_.ApplyPresetChanges(token); }

void PlaybackEngine::PublishTransportInfo(LockToken& token) { renderCore_.PublishTransportInfo(token); }

void PlaybackEngine::ApplyRecordTarget(LockToken& token, DatabaseObject* object) {
  if (object == RecordTarget()) return;
  DatabaseObject* metronome = renderCore_.MetronomeObject();
  // A metronome object other than the new target is cleared before the target is set; a null
  // target leaves the metronome alone.
  if (object != nullptr && metronome != nullptr && metronome != object) renderCore_.SetMetronomeObject(token, nullptr);
  renderCore_.SetRecordTarget(token, object);
  ApplyRecordCaptureFlag(object != nullptr);
}

void PlaybackEngine::ApplyRecordCaptureFlag(bool capturing) {
  if (devices_ != nullptr) devices_->SetInputCapture(capturing);
}

void PlaybackEngine::RefreshStatus() {
  {
    std::lock_guard<std::mutex> hold(statusLock_);
    // The zeroed block also supplies the end of the name: at most 255 characters are copied into
    // the 256, without a terminator.
    status_ = EngineStatus{};
    if (const AudioEngine* audio = renderCore_.GetAudioEngine()) {
      const AudioDevice* input = audio->InputDevice();
      const AudioDevice* output = audio->OutputDevice();
      if (output != nullptr) status_.outputDeviceKind = std::uint32_t(output->kind);
      std::wstring names = output != nullptr ? output->displayName : std::wstring();
      if (input != nullptr) names = input->displayName + L"/" + names;
      names.resize(std::min<std::size_t>(names.size(), EngineStatus::kNameCapacity - 1));
      std::wmemcpy(status_.deviceNames, names.data(), names.size());
      status_.inputBits = input != nullptr ? input->inputBits : 0;
      status_.outputBits = output != nullptr ? output->outputBits : 0;
      status_.inputLatency = input != nullptr ? input->inputLatency : -1;
      status_.outputLatency = output != nullptr ? output->outputLatency : -1;
      status_.sampleRate = audio->SampleRate();
      status_.blockSize = audio->BlockSize();
      status_.engineFormat = renderCore_.preferences.engineSampleFormat;
    }
  }
  // Emitted after statusLock_ is released, so a handler may take that lock to read the block.
  StatusChanged.Emit();
}

void PlaybackEngine::OnPlayStateChanged() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // Dropping the old connections first keeps repeated state changes from connecting twice, and
  // leaves a playing arrangement unwatched.
  tempoWatch.DisconnectFromAll();
  if (Arrangement* arrangement = StoppedArrangement(renderCore_.PlayedObject())) {
    tempoWatch.ConnectTo(arrangement->TempoMapChanged);
    tempoWatch.ConnectTo(arrangement->PlayPositionChanged);
    RaiseTempoChanged();
  }
}

void PlaybackEngine::OnTempoChanged() {
  if (renderCore_.GetAudioEngine() == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (StoppedArrangement(renderCore_.PlayedObject()) != nullptr) RaiseTempoChanged();
}
