#pragma once
// The render core: the sequencer half of the engine, with its fifth level,
// the capture of MIDI recording. One is embedded in the playback engine
// (engine index 0, real time); an offline render makes another (engine
// index 1).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

struct NoteEvent;

#include "engine/players/player_records.h"
#include "engine/playback/render/metronome_click.h"
#include "engine/playback/render/player_core.h"
#include "engine/playback/render/record_pool.h"
#include "engine/playback/render/recording_capture.h"

class PlayerRoute;
class Recorder;
class SoundPlayer;
struct Event;
struct NoteEvent;
class Track;

class RenderCore : public PlayerCore {
 public:
  // The bounds the idle passes keep each recording pool in.
  static constexpr std::size_t kRecordingLow = 20, kRecordingHigh = 50;

  explicit RenderCore(EngineClock::MillisecondSource clockSource = nullptr);
  ~RenderCore() override;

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

  // The capture and commit of recorded material: the core's own recorder
  // unless another is set (none: nothing is captured).
  void SetRecordingCapture(RecordingCapture* capture) noexcept { capture_ = capture; }
  Recorder& Recording() noexcept { return *recorder_; }
  void CaptureMidi(LockToken& token);
  void UpdateRecordingFlag(LockToken& token, std::int64_t time);
  bool HasDataToCommit() const;
  void CommitRecording(LockToken& token, std::int64_t time);

  // The metronome and the transport information (metronome_output.cpp):
  // the settings reach the click node and the MIDI click port; a click node
  // with the current click sounds; the tempo and signature of the played
  // object while it is stopped go to the audio engine. The routing slots
  // take the click off the master and give it back after a rebuild.
  virtual void ApplySettings(LockToken& token);
  virtual void PublishTransportInfo(LockToken& token);
  std::unique_ptr<SamplePlayerNode> CreateClickNode(ChannelLayout layout) const;
  MetronomeClick& Click() noexcept { return click_; }
  void ClearRouting(LockToken& token) override;
  void Rebuild(LockToken& token) override;
  void Close(LockToken& token) override;
  // A fraction-valued parameter goes out: a plug-in parameter to the
  // track's hosted device, a level, pan or send to the track's route; these
  // three ramp from `value` towards `rampValue` at engine time *rampTime
  // when a player and a ramp are given. Always false: nothing went to a
  // MIDI port.
  virtual bool SendFloatParameter(LockToken& token, std::int64_t time, EventPlayer* player, const Track* track,
                                  const DeviceMap* mapping, const Preset* preset, const Parameter* parameter,
                                  double value, const std::int64_t* rampTime = nullptr, double rampValue = 0.0);
  // Players. A started player registers here once, right before its first
  // schedule: the top-level list, its object's play timeline, its origin
  // sample, its route and, for a sound player, the ring node that carries
  // the sound to the graph, filled for the first time.
  void OnPlayerStarted(LockToken& token, EventPlayer& player);
  // Keeps a sound player's ring filled 7/8 of its capacity ahead of now.
  void FeedSoundPlayer(LockToken& token, EventPlayer& player, std::int64_t now) override;
  // The route of a player on the track: the first track up the effect chain
  // whose route is set in this core; none without a track.
  PlayerRoute* FindPlayerRoute(const Track* track) const;
  // The route of one track in this core (none before the routing is built).
  virtual PlayerRoute* TrackRouteOf(const Track& track) const;
  // The engine's rate (0 without an audio engine).
  std::int32_t EngineRate() const noexcept;
  // A due note-off goes out on its port or device now.
  void SendNoteOff(LockToken& token, EventPlayer& player, NoteOffRecord& record) {
    SendPendingNoteOff(token, player, record);
  }
  // What players hand to the MIDI output at the current time: a note of a
  // sequence (its note-off record back, none when nothing started), a
  // tempo, parameter or SysEx event of an arrangement, a chased value; and
  // the withdrawal of a player's queued notes at or after an engine time.
  virtual NoteOffRecord* PlayNote(LockToken& token, EventPlayer& player, const NoteEvent& note);
  virtual void PlayArrangementEvent(LockToken& token, EventPlayer& player, const Event& event);
  virtual void SendChasedValue(LockToken& token, EventPlayer& player, const ChaseRecord& record);
  virtual void WithdrawNotes(EventPlayer& player, std::int64_t time);
  // MTC and timing clock go out while an open MIDI output asks for them;
  // the MTC rate code: 0 for 24, 1 for 25, 2 for 29.97 (drop frame), 3 for
  // 30 frames per second.
  struct SyncOutputs {
    bool mtc = false;
    bool clock = false;
    std::uint8_t mtcRateCode = 3;
  };
  virtual SyncOutputs SyncOutputState() const;
  // A curve player's value goes to its parameter: integer parameters as
  // controllers, the others as float values, level, pan and send with a
  // ramp towards the target at its engine time (none: no ramp).
  virtual void PlayCurveStep(LockToken& token, EventPlayer& player, std::uint32_t value, std::int64_t rampTime,
                             std::uint32_t rampValue);
  // An arrangement player starts: the MTC full-frame message of its start
  // time goes to the ports with MTC on, at its origin.
  virtual void SendMtcFullFrame(LockToken& token, EventPlayer& player);
  // An arrangement player's sync and metronome actions at the current time.
  virtual void SendMtcQuarterFrame(LockToken& token, EventPlayer& player, std::uint8_t byte);
  virtual void SendMidiClock(LockToken& token, EventPlayer& player);
  // Plays the metronome click of a beat (the downbeat click for beat 0); a
  // MIDI click's note-off record comes back, none without one.
  virtual NoteOffRecord* PlayMetronomeBeat(LockToken& token, EventPlayer& player, std::uint32_t beat);
  // The millisecond clock when a feed last fell behind the present; 0 never.
  std::int64_t LastUnderrunTime() const noexcept { return lastUnderrunMs_; }

 protected:
  // A due note-off record goes out on its port.
  void SendPendingNoteOff(LockToken& token, EventPlayer& player, NoteOffRecord& record) override;

  void RestartClick() override;

  // Recorded data of the pass goes (the capture itself comes with the
  // recording).
  virtual void DiscardRecordedData(LockToken& token);
  void PerformPlayerAction(LockToken& token, EventPlayer& player, DueAction action) override;
  void OnPlayerMuteChanged(LockToken& token, EventPlayer& player) override;
  void RefreshPlayerRoute(LockToken& token, EventPlayer& player) override;

  bool recordingNow_ = false;
  RecordPool<RecordedNote> notePool_;
  RecordPool<RecordedController> controllerPool_;
  RecordPool<RecordedSysEx> sysExPool_;
  std::deque<RecordSpan> recordSpans_;
  std::unique_ptr<Recorder> recorder_;
  RecordingCapture* capture_ = nullptr;
  std::int64_t lastUnderrunMs_ = 0;
  MetronomeClick click_;

 private:
  void ConnectClick();
  void DisconnectClick() noexcept;
  // True when a sound player's track records audio over what it plays (an
  // armed input into the record target in the real-time core, or a bounce
  // being recorded in either core): it then feeds silence.
  bool RecordsOverItsTrack(const EventPlayer& player) const noexcept;
  void SetUpSoundRing(LockToken& token, SoundPlayer& player, PlayerRoute* route);
  void ConnectToMaster(SoundPlayer& player);
};
