#pragma once
// The program's one link between its controls and the engine: what the
// control surfaces (and the editors' transport buttons, meters and
// indicators) read of the playback engine and its transport controller,
// and the requests they make, always on the engine's current object. The
// application owns the link and hands it to whatever needs it.
//
// GUI thread. Meters and loads come from the engine's routing and audio
// engine, which the engine thread changes only under its own hold of the
// project lock: the link reads them under an exclusive hold that it only
// tries to take, so it never waits. While the engine is busy a meter reads
// as none and the load keeps its last reading.

#include <cstdint>
#include <vector>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "devices/surfaces/surface_engine_link.h"
#include "engine/meters/meter_reader.h"

class LevelMeter;
class PlaybackEngine;
class Project;
class TransportController;

class ProgramEngineLink final : public SurfaceEngineLink {
 public:
  ProgramEngineLink(PlaybackEngine& engine, TransportController& transport);
  ~ProgramEngineLink() override;
  ProgramEngineLink(const ProgramEngineLink&) = delete;
  ProgramEngineLink& operator=(const ProgramEngineLink&) = delete;

  // The project whose arrangements the controls offer to play (the one the
  // main window shows); none offers none. A project that goes is dropped.
  void SetShownProject(Project* project);
  Project* ShownProject() const noexcept;

  Sequence* CurrentObject() override;
  Sequence* RecordingObject() override;
  Sequence* MetronomeObject() override;
  Signal& ObjectsChanged() override { return objectsChanged_; }

  std::int64_t PlayPosition() override;
  bool FollowsPlayCursor() override;
  bool HoldsPositions() override;

  void SetPosition(std::int64_t position) override;
  void Stop() override;
  // With the metronome's roll-back, as the toolbar's Play button starts.
  void TogglePlay() override;
  void MoveToPrevious(bool markerMode) override;
  void MoveToNext(bool markerMode) override;
  void HoldPositions() override;
  void ReleaseEditCursor() override;
  void PostRecordObject(Sequence* object) override;
  void PostMetronomeObject(Sequence* object) override;
  void AddMarkerAt(std::int64_t position) override;
  void SetLoopBoundary(std::int64_t position, bool aroundSelection) override;
  void SetPunchIn(std::int64_t position, bool aroundSelection) override;
  void SetPunchOut(std::int64_t position, bool aroundSelection) override;
  void SelectPlayTarget(Arrangement* arrangement) override;
  void StopObject(Sequence* object, TransportView* view) override;
  void TogglePlayObject(Sequence* object) override;
  void TogglePlayTarget(Sequence* object) override;
  void SetObjectLoopBoundary(Sequence* object, std::int64_t position, bool fromSelection,
                             TransportView* view) override;
  void SetObjectPunchIn(Sequence* object, std::int64_t position, bool fromSelection, TransportView* view) override;
  void SetObjectPunchOut(Sequence* object, std::int64_t position, bool fromSelection, TransportView* view) override;

  std::vector<Arrangement*> ShownArrangements() override;
  Signal& ShownArrangementsChanged() override { return shownChanged_; }
  // The peak of the track's metered node (its output, else its fader, else
  // its mix) over its channels, and how many channels hold a clip.
  bool ReadMeter(const Track& track, float& peak, int& clips) override;
  // One channel of the meter the track's route shows (the engine's read).
  bool ReadTrackMeter(const Track& track, std::int32_t channel, ChannelMeterReading& reading) const noexcept;
  // Clears the held peaks of that meter.
  void ResetTrackHolds(const Track& track) noexcept;
  // One channel of the device inputs' meter, and the held peaks of one
  // input channel (all with -1).
  bool ReadInputMeter(std::int32_t channel, ChannelMeterReading& reading) const noexcept;
  void ResetChannelHolds(std::int32_t channel) noexcept;
  // The audio engine's load; the peak is the engine thread's held load of
  // feeding sound data, with the time it was taken.
  double ProcessorLoad() override;
  bool LoadPeak(double& peak, std::uint32_t& timeMs) override;
  // The monotonic clock the load peak is stamped with.
  std::uint32_t Milliseconds() override;

 private:
  static void OnShownProjectChanged(void* self);
  // Listens to the shown project's tree and to its arrangements' names.
  void FollowShownProject();

  PlaybackEngine& engine_;
  TransportController& transport_;
  Signal objectsChanged_;
  Signal shownChanged_;
  SignalCallback shownWatch_{this, &OnShownProjectChanged};
  ObjectRef shownProject_;
  double lastLoad_ = 0.0;
};
