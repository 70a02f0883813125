#pragma once
// The render core: the sequencer half of the engine, with its fifth level,
// the capture of MIDI recording. One is embedded in the playback engine
// (engine index 0, real time); an offline render makes another (engine
// index 1).

#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/players/player_records.h"
#include "engine/playback/render/player_core.h"
#include "engine/playback/render/record_pool.h"
#include "engine/playback/render/recording_capture.h"

class RenderCore : public PlayerCore {
 public:
  // The bounds the idle passes keep each recording pool in.
  static constexpr std::size_t kRecordingLow = 20, kRecordingHigh = 50;

  explicit RenderCore(EngineClock::MillisecondSource clockSource = nullptr);
  ~RenderCore() override = default;

  void PrefillPools() override;
  void IdleTopUp() override;
  void StopAllPlayers(LockToken& token) override;
  bool IsRecording() const noexcept override { return recordingNow_; }

  RecordPool<RecordedNote>& NotePool() noexcept { return notePool_; }
  RecordPool<RecordedController>& ControllerPool() noexcept { return controllerPool_; }
  RecordPool<RecordedSysEx>& SysExPool() noexcept { return sysExPool_; }

  // The record target and its spans of engine time: a new target opens a
  // span at the core's time, none closes the open one.
  struct RecordSpan {
    ObjectRef object;
    std::int64_t start = 0;
    std::int64_t end = EventPlayer::kNever;
  };
  void SetRecordTarget(LockToken& token, DatabaseObject* object);
  void SetMetronomeObject(LockToken& token, DatabaseObject* object);
  std::deque<RecordSpan>& RecordSpans() noexcept { return recordSpans_; }
  // Spans at the front that lost their object or ended at or before the
  // time go.
  void PruneRecordSpans(std::int64_t time);
  // After a reopen only the newest span is kept, restarted at the time
  // with an open end, and only while there is a record target.
  void RestartRecordSpans(std::int64_t time);

  // The capture and commit of recorded material (none: nothing is captured).
  void SetRecordingCapture(RecordingCapture* capture) noexcept { capture_ = capture; }
  void CaptureMidi(LockToken& token);
  void UpdateRecordingFlag(LockToken& token, std::int64_t time);
  bool HasDataToCommit() const;
  void CommitRecording(LockToken& token, std::int64_t time);

  // What the metronome, routing, audition and controller output add.
  virtual void ApplySettings(LockToken& token) {}
  virtual void PublishTransportInfo(LockToken& token) {}
  virtual void ApplyPresetChanges(LockToken& token) {}
  virtual void ApplyMixerLevels(LockToken& token) {}
  virtual void AuditionNote(LockToken& token, Track* track, DatabaseObject* port, std::uint8_t note,
                            std::uint8_t velocity, std::uint8_t releaseVelocity, std::int64_t durationUs) {}
  virtual void ReleaseAuditionNote(std::int64_t delayUs) {}
  virtual void SendController(LockToken& token, std::int64_t time, Track* track, DatabaseObject* port,
                              DatabaseObject* device, DatabaseObject* parameter, std::int32_t value) {}
  virtual void SendFloatParameter(LockToken& token, std::int64_t time, Track* track, DatabaseObject* port,
                                  DatabaseObject* device, DatabaseObject* parameter, double value) {}

 protected:
  // Recorded data of the pass goes (the capture itself comes with the
  // recording).
  virtual void DiscardRecordedData(LockToken& token) {}

  bool recordingNow_ = false;
  RecordPool<RecordedNote> notePool_;
  RecordPool<RecordedController> controllerPool_;
  RecordPool<RecordedSysEx> sysExPool_;
  std::deque<RecordSpan> recordSpans_;
  RecordingCapture* capture_ = nullptr;
};
