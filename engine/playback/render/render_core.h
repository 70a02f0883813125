#pragma once
// The render core: the sequencer half of the engine, with its fifth level,
// the capture of MIDI recording. One is embedded in the playback engine
// (engine index 0, real time); an offline render makes another (engine
// index 1).

#include <cstddef>

struct NoteEvent;

#include "engine/players/player_records.h"
#include "engine/playback/render/player_core.h"
#include "engine/playback/render/record_pool.h"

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

  // Plays a note event of a sequence player through its track's effect
  // chain on the track's port; its note-off record back (the player keeps
  // it until the note-off is due), none when nothing started.
  virtual NoteOffRecord* PlayNote(LockToken& token, EventPlayer& player, const NoteEvent& event);

 protected:
  // A due note-off record goes out on its port.
  void SendPendingNoteOff(LockToken& token, EventPlayer& player, NoteOffRecord& record) override;

  // Recorded data of the pass goes (the capture itself comes with the
  // recording).
  virtual void DiscardRecordedData(LockToken& token) {}

  bool recordingNow_ = false;
  RecordPool<RecordedNote> notePool_;
  RecordPool<RecordedController> controllerPool_;
  RecordPool<RecordedSysEx> sysExPool_;
};
