#pragma once
// What a control surface needs of the engine and its transport: the
// current object, the play position, and the requests its buttons and jog
// wheel make. The application connects the engine's transport controller
// behind it; reads are made under the caller's hold of the project lock.

#include <cstdint>
#include <vector>

class Arrangement;
class Sequence;
class Signal;
class Track;
class TransportView;

class SurfaceEngineLink {
 public:
  virtual ~SurfaceEngineLink() = default;

  // The object the engine plays or would play (an arrangement or a sound),
  // none when there is none.
  virtual Sequence* CurrentObject() = 0;
  virtual Sequence* RecordingObject() = 0;
  virtual Sequence* MetronomeObject() = 0;
  // Emitted when one of the three objects changes.
  virtual Signal& ObjectsChanged() = 0;

  // The transport's play position; whether it follows the play cursor and
  // whether it holds positions (edit cursor grabbed).
  virtual std::int64_t PlayPosition() = 0;
  virtual bool FollowsPlayCursor() = 0;
  virtual bool HoldsPositions() = 0;

  // Requests.
  virtual void SetPosition(std::int64_t position) = 0;
  virtual void Stop() = 0;
  virtual void TogglePlay() = 0;
  virtual void MoveToPrevious(bool markerMode) = 0;
  virtual void MoveToNext(bool markerMode) = 0;
  virtual void HoldPositions() = 0;
  virtual void ReleaseEditCursor() = 0;
  virtual void PostRecordObject(Sequence* object) = 0;
  virtual void PostMetronomeObject(Sequence* object) = 0;
  // Markers, loop and punch at a position (already snapped as the surface
  // wants), or around the selection or markers when `aroundSelection`.
  virtual void AddMarkerAt(std::int64_t position) = 0;
  virtual void SetLoopBoundary(std::int64_t position, bool aroundSelection) = 0;
  virtual void SetPunchIn(std::int64_t position, bool aroundSelection) = 0;
  virtual void SetPunchOut(std::int64_t position, bool aroundSelection) = 0;
  // Switches the play target off, or makes the arrangement the play target.
  virtual void SelectPlayTarget(Arrangement* arrangement) = 0;

  // The same requests on a given object, as an editor's transport buttons
  // make them: stopping (a stopped object goes back to its start and the
  // view with it), playing or stopping with the metronome's roll-back, the
  // object made the play target or, when it is one, switched off; loop and
  // punch boundaries at a position or from the view's selection.
  virtual void StopObject(Sequence* object, TransportView* view) = 0;
  virtual void TogglePlayObject(Sequence* object) = 0;
  virtual void TogglePlayTarget(Sequence* object) = 0;
  virtual void SetObjectLoopBoundary(Sequence* object, std::int64_t position, bool fromSelection,
                                     TransportView* view) = 0;
  virtual void SetObjectPunchIn(Sequence* object, std::int64_t position, bool fromSelection, TransportView* view) = 0;
  virtual void SetObjectPunchOut(Sequence* object, std::int64_t position, bool fromSelection, TransportView* view) = 0;

  // The arrangements of the project the main window shows, in tree order,
  // and the signal emitted when that project, its arrangements or their
  // names change.
  virtual std::vector<Arrangement*> ShownArrangements() = 0;
  virtual Signal& ShownArrangementsChanged() = 0;
  // The peak (1.0 full scale) and clip count the engine measured for the
  // track's meter; false when it has none.
  virtual bool ReadMeter(const Track& track, float& peak, int& clips) = 0;
  // The processor load, 0..1, and the last load peak with the time it was
  // reached (system milliseconds); false when there was no peak.
  virtual double ProcessorLoad() = 0;
  virtual bool LoadPeak(double& peak, std::uint32_t& timeMs) = 0;
  // The system millisecond clock.
  virtual std::uint32_t Milliseconds() = 0;
};
