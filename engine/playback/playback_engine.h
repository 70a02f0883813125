#pragma once
// The long-lived engine object of the program and its thread.
//
// Every other thread talks to the engine only by posting an EngineCommand
// and setting the wake event; the engine thread takes the commands one at a
// time and carries them out, and between commands renders the played object
// ahead of the audio (while playing) or tops up the render core's pools
// (while idle). The real-time audio cycle never posts and never waits for
// the engine.
//
// Lock order: the project lock before the command lock; nothing waits for
// the project lock while holding the command lock. The status lock guards
// only the status block.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "core/platform/waitable_event.h"
#include "core/signals/signal.h"
#include "core/threads/thread.h"
#include "engine/playback/engine_device_control.h"
#include "engine/playback/commands/engine_command_queue.h"
#include "engine/playback/engine_status.h"
#include "engine/playback/engine_waits.h"
#include "engine/playback/offline/offline_render_hooks.h"
#include "engine/playback/render/render_core.h"
#include "engine/settings/engine_preferences.h"
#include "engine/settings/interface_settings.h"
#include "engine/settings/metronome_settings.h"
#include "model/engine/engine_link.h"

class BounceRenderJob;
class DatabaseObject;
class Track;

class PlaybackEngine : public Thread, public EngineLink {
 public:
  // Transport steps render this far ahead; the first step after a start
  // renders only a short way.
  static constexpr std::uint32_t kStepIntervalUs = 800000;
  static constexpr std::uint32_t kFirstStepIntervalUs = 100000;
  // The watchers' signal priority.
  static constexpr std::int8_t kWatcherPriority = 31;

  // The clock source (64-bit milliseconds) is the system clock unless a test
  // gives its own.
  explicit PlaybackEngine(EngineClock::MillisecondSource clockSource = nullptr);
  ~PlaybackEngine() override;

  // The engine of the process, or null.
  static PlaybackEngine* Instance() noexcept;

  // Posting, from any thread. Each post takes the command lock, drops the
  // queued kinds of its drop mask, fills a node, and sets the wake event.
  void PostReopenDevices(const InterfaceSettings& settings);
  void PostRecordTarget(DatabaseObject* object);
  void PostMetronomeObject(DatabaseObject* object);
  // Drops queued play requests; one stop stays queued however often it is
  // posted. The stop request flag is set before the wake event.
  void PostStop();
  // The object to play (an arrangement, a sound, or none to deselect), and
  // a start of the played object where it stands.
  void PostPlayedObject(DatabaseObject* object);
  void PostPlayCurrent();
  // Only an arrangement or a sound plays without a target.
  void PostPlay(DatabaseObject* object, std::int64_t startPosition, RefTarget* target, bool barSync,
                std::int32_t gain);
  void PostOfflineRender(Track* track, bool punchRange);
  // Audition of a note on the track's port or device; a queued audition for
  // the same track, port and device is rewritten and moves to the end.
  void PostAuditionNote(const Track* track, std::uint8_t note, std::uint8_t velocity, std::uint8_t releaseVelocity,
                        std::int64_t durationUs);
  void PostAuditionRelease(std::int64_t delayUs);
  // A queued value for the same track, port, device and parameter is
  // rewritten and moves to the end.
  void PostParameter(const Track* track, const DatabaseObject* parameter, std::uint32_t value) override;
  void PostAuditionGain(DatabaseObject* sound, std::int32_t gain);
  void PostMixerLevels() override;
  void PostSettings(const EnginePreferences& preferences, const MetronomeSettings& metronome);
  // The kinds without a post of their own (rebuild routing, reset MIDI, set
  // played object, play current): the caller holds the command lock, fills
  // the node and then calls Wake.
  EngineCommand* PostCommand(EngineCommandKind kind, std::uint32_t dropMask);
  std::mutex& CommandLock() noexcept { return commandLock_; }
  void Wake() noexcept { wake_.Set(); }

  // Copies of the pending settings (command lock).
  InterfaceSettings PendingInterfaceSettings();
  EnginePreferences PendingPreferences();
  MetronomeSettings PendingMetronomeSettings();

  void GetStatus(EngineStatus& status);
  DatabaseObject* RecordTarget() const noexcept { return renderCore_.RecordTarget(); }

  // The object model's side.
  const DatabaseObject* PlayedObject() const noexcept override { return renderCore_.PlayedObject(); }
  std::int64_t Now() const noexcept { return renderCore_.Now(); }
  EngineClock::TimeAndFrames NowAndFrames() const noexcept { return renderCore_.Clock().NowAndFrames(); }
  std::int64_t InputStampToEngineTime(std::int64_t stampMicroseconds) const noexcept {
    return renderCore_.Clock().InputStampToEngineTime(stampMicroseconds);
  }
  void NoteContentEdited() noexcept override { contentEdited_.store(1, std::memory_order_relaxed); }
  std::uint8_t ContentEdited() const noexcept { return contentEdited_.load(std::memory_order_relaxed); }
  void OnEventMoved(LockToken& token, const Event* event) override { renderCore_.OnEventMoved(token, event); }
  void StopPlayersOfEvent(LockToken& token, const Event* event) override {
    renderCore_.StopPlayersOfEvent(token, event);
  }
  void UpdatePlayersOfEvent(LockToken& token, const Event* event) override {
    renderCore_.UpdatePlayersOfEvent(token, event);
  }
  void StopPlayersOfSound(LockToken& token, const Sound* sound) override {
    renderCore_.StopPlayersOfSound(token, sound);
  }

  // One pass of the thread's loop: the commands, the loop publication, then
  // the idle top-up and wait or the transport step and its waits.
  void RunPass(EngineWaiter& waiter);
  // The commands queued now, oldest first, then the flag-driven updates.
  void DispatchCommands();

  // The command execution and the transport step (engine thread).
  void ReopenDevices(bool reload);
  void ApplyRecordTarget(LockToken& token, DatabaseObject* object);
  void StopPlayers(LockToken& token);
  void ResetMidiOutputs();
  void RefreshStatus();
  // The device set and the MIDI input thread the engine works with; none
  // leaves the engine without devices (MIDI and audio parts are skipped).
  void SetDeviceControl(EngineDeviceControl* devices) noexcept { devices_ = devices; }
  EngineDeviceControl* DeviceControl() const noexcept { return devices_; }
  // How the engine thread waits on its stop event for a number of
  // milliseconds (tests advance their clock here); true when it stopped.
  void SetStopWait(std::function<bool(std::uint32_t milliseconds)> wait) { stopWait_ = std::move(wait); }
  // Milliseconds of the system clock (or the test's clock).
  std::int64_t SystemMilliseconds() const noexcept;
  std::int64_t LastCommitTime() const noexcept { return lastCommitTime_; }
  std::uint32_t DeviceResetHoldOff() const noexcept { return deviceResetHoldOff_; }
  bool RoutingChangedFlag() const noexcept { return routingChanged_.load(std::memory_order_acquire) != 0; }

  // The offline render of bounce tracks (command kind 9); takes the project
  // lock itself. The instance reset and the watch are optional.
  void RenderOffline(EngineCommand& command);
  void SetOfflineHooks(OfflineInstanceReset* reset, OfflineRenderWatch* watch) noexcept {
    offlineReset_ = reset;
    offlineWatch_ = watch;
  }

  RenderCore& Core() noexcept { return renderCore_; }

  // The views' meter reads and peak-hold resets of the played object's
  // routes and the device inputs (GUI thread; see RoutingCore).
  bool ReadTrackMeter(const Track& track, std::int32_t channel, ChannelMeterReading& reading) const noexcept {
    return renderCore_.ReadTrackMeter(track, channel, reading);
  }
  void ResetTrackHolds(const Track& track) noexcept { renderCore_.ResetTrackHolds(track); }
  bool ReadInputMeter(std::int32_t channel, ChannelMeterReading& reading) const noexcept {
    return renderCore_.ReadInputMeter(channel, reading);
  }
  void ResetChannelHolds(std::int32_t channel) noexcept { renderCore_.ResetChannelHolds(channel); }
  const EngineCommandQueue& Queue() const noexcept { return queue_; }
  bool IsPlaying() const noexcept { return playing_; }
  const std::atomic<std::uint8_t>& StopRequest() const noexcept { return stopRequested_; }
  std::uint32_t StepInterval() const noexcept { return stepInterval_; }
  std::int64_t RenderedUntil() const noexcept { return renderedUntil_.load(std::memory_order_acquire); }
  bool OfflineCancelled() const noexcept { return offlineCancel_.load(std::memory_order_acquire) != 0; }
  void CancelOffline() noexcept { offlineCancel_.store(1, std::memory_order_release); }
  float OfflineProgress() const noexcept { return offlineProgress_.load(std::memory_order_acquire); }
  // The offline render reports how far it got, 1.0 at its end.
  void SetOfflineProgress(float progress) noexcept { offlineProgress_.store(progress, std::memory_order_release); }
  WaitableEvent& RoutingEvent() noexcept { return routingEvent_; }

  // Watchers: connected by the command execution to the played object's
  // signals.
  SignalCallback routingWatchObject{this, &PlaybackEngine::RoutingWatch};
  SignalCallback routingWatchCore{this, &PlaybackEngine::RoutingWatch};
  SignalCallback presetsWatch{this, &PlaybackEngine::PresetsWatch};
  SignalCallback loopWatch{this, &PlaybackEngine::LoopWatch};
  SignalCallback playStateWatch{this, &PlaybackEngine::PlayStateWatch};
  SignalCallback tempoWatch{this, &PlaybackEngine::TempoWatch};

  // Relay signals.
  Signal DevicesChanged;
  Signal StatusChanged;
  Signal PlayedObjectChanged;
  SignalCallback recordTargetWatch{this, &PlaybackEngine::RecordTargetWatch};
  Signal MetronomeObjectChanged;
  Signal TransportStateChanged;
  Signal RenderProgress;
  Signal Rebuilt;

 protected:
  void Run() override;

  // What the command execution adds: the device checks before the queue
  // is read, one command carried out (without the command lock), and the
  // updates after a change of routing, presets or tempo.
  virtual void CheckDevices();
  virtual void ExecuteCommand(EngineCommand& command);
  virtual void ApplyPlayedObject(LockToken& token);
  virtual void ApplyPresetChanges(LockToken& token);
  virtual void PublishTransportInfo(LockToken& token);
  // One transport step while playing.
  virtual void TransportStep();
  // The record target's capture flag of the MIDI input.
  virtual void ApplyRecordCaptureFlag(bool capturing);
  // The played arrangement's play state, or its tempo map or position,
  // changed (GUI thread).
  virtual void OnPlayStateChanged();
  virtual void OnTempoChanged();
  // The audio engine's last overload (system milliseconds), none without
  // an audio engine.
  virtual std::optional<std::int64_t> LastAudioOverloadMs() const;
  // The transport information goes to the audio engine at the next pass.
  void RaiseTempoChanged() noexcept;

  bool playing_ = false;
  std::uint32_t stepInterval_ = kStepIntervalUs;
  std::atomic<std::int64_t> renderedUntil_{0};
  std::int64_t lastCommitTime_ = 0;
  std::int32_t playedObjectRate_ = 0;
  std::uint32_t deviceResetHoldOff_ = 0;

 private:
  // The kinds of ExecuteCommand that take more than a line.
  void ExecuteSetPlayedObject(LockToken& token, EngineCommand& command);
  void ExecutePlay(LockToken& token, EngineCommand& command);
  // Waits while the audio engine reported an overload in the last second;
  // false when the start is abandoned.
  bool WaitForQuietAudio();
  void ExecuteSendParameter(LockToken& token, EngineCommand& command);
  void ExecuteSetAuditionGain(EngineCommand& command);
  void ExecuteApplySettings();
  void ExecuteRebuildRouting(LockToken& token);
  // The offline render from its start to its end on the offline core;
  // true when it was cancelled.
  bool RunOfflineRender(ProjectLockGuard& hold, RenderCore& offline, BounceRenderJob& job,
                        OfflineInstanceReset& reset, std::int32_t block);
  void ReconnectObjectWatches(DatabaseObject* object);
  // The device reports' reposts: stop, the kind, and play again.
  void RepostAfterDeviceReport(EngineCommandKind kind);
  // The transport step's commit of recorded material; false when it was
  // skipped for now.
  bool CommitIfDue(ProjectLockGuard& hold, std::int64_t t);
  bool WaitOnStop(std::uint32_t milliseconds);
  void SetMidiFast(bool fast) noexcept;

  static void RoutingWatch(void* self);
  static void PresetsWatch(void* self);
  static void LoopWatch(void* self);
  static void PlayStateWatch(void* self);
  static void TempoWatch(void* self);
  static void RecordTargetWatch(void* self);

  // The node for a kind 10 or 12 post: a queued one that matches is
  // rewritten in place and moved to the end, else a new one is appended.
  EngineCommand* PostMerging(EngineCommandKind kind, const Track* track, const DatabaseObject* parameter);
  // Head of the queue (command lock); with an empty queue the stop request
  // is cleared instead.
  EngineCommand* TakeNextCommand();
  void ApplyFlagUpdates();

  RenderCore renderCore_;
  EngineClock::MillisecondSource clockSource_ = nullptr;
  EngineDeviceControl* devices_ = nullptr;
  std::function<bool(std::uint32_t)> stopWait_;
  std::mutex commandLock_;
  EngineCommandQueue queue_;  // and the free list
  InterfaceSettings pendingInterfaces_;
  EnginePreferences pendingPreferences_;
  MetronomeSettings pendingMetronome_;
  std::atomic<std::uint8_t> stopRequested_{0};
  std::atomic<std::uint8_t> offlineCancel_{0};
  std::atomic<float> offlineProgress_{0.0f};
  OfflineInstanceReset* offlineReset_ = nullptr;
  OfflineRenderWatch* offlineWatch_ = nullptr;
  // Set by the watchers on the GUI thread, consumed by the engine thread.
  std::atomic<std::uint8_t> routingChanged_{0};
  std::atomic<std::uint8_t> presetsChanged_{0};
  std::atomic<std::uint8_t> loopChanged_{0};
  std::atomic<std::uint8_t> tempoChanged_{0};
  std::atomic<std::uint8_t> contentEdited_{0};
  std::mutex statusLock_;
  EngineStatus status_;
  WaitableEvent wake_{WaitableEvent::ResetMode::Auto};
  WaitableEvent routingEvent_{WaitableEvent::ResetMode::Manual};
};
