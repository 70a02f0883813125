/*
 * Answers a surface's questions from plain fields and turns its requests into short strings, with
 * no engine running behind it. A test sets the fields and then emits the matching signal itself,
 * because assigning a field notifies no one. Except for SetPosition, which also moves
 * `playPosition`, a request leaves the fields the surface reads as they were. A test that wants
 * "play" or "record on" to take effect must therefore set the result by hand.
 */
#pragma once
// An engine link for surface tests: the current object and positions the
// test sets, and a log of the requests the surface made.

#include <cstdint>
#include <string>
#include <vector>

#include "core/signals/signal.h"
#include "devices/surfaces/surface_engine_link.h"

namespace tarvik_test {

// The object pointers are borrowed, so the test keeps the objects alive while a surface may ask
// for them. The logs have no lock and must not be used from two threads at once.
class RecordingEngineLink final : public SurfaceEngineLink {
 public:
  Sequence* current = nullptr;
  Sequence* recording = nullptr;
  Sequence* metronome = nullptr;
  Signal objectsChanged;
  std::int64_t playPosition = 0;
  bool followsPlayCursor = true;
  bool holdsPositions = false;
  std::vector<Arrangement*> arrangements;
  Signal arrangementsChanged;
  float peak = 0.0f;
  int clips = 0;
  bool hasMeter = false;
  double load = 0.0;
  double loadPeak = 0.0;
  std::uint32_t loadPeakMs = 0;
  // Time stands still until a test adds to it, which makes meter decay and peak ageing repeatable.
  std::uint32_t nowMs = 1000;

  std::vector<std::string> requests;
  // Kept apart from `requests`, so the order between a position change and another request is not
  // recorded.
  std::vector<std::int64_t> positions;  // of SetPosition, in order

  Sequence* CurrentObject() override { return current; }
  Sequence* RecordingObject() override { return recording; }
  Sequence* MetronomeObject() override { return metronome; }
  Signal& ObjectsChanged() override { return objectsChanged; }
  std::int64_t PlayPosition() override { return playPosition; }
  bool FollowsPlayCursor() override { return followsPlayCursor; }
  bool HoldsPositions() override { return holdsPositions; }

  void SetPosition(std::int64_t position) override {
    positions.push_back(position);
    playPosition = position;
  }
  void Stop() override { requests.push_back("stop"); }
  void TogglePlay() override { requests.push_back("play"); }
  void MoveToPrevious(bool markerMode) override { requests.push_back(markerMode ? "previous marker" : "previous"); }
  void MoveToNext(bool markerMode) override { requests.push_back(markerMode ? "next marker" : "next"); }
  void HoldPositions() override { requests.push_back("hold"); }
  void ReleaseEditCursor() override { requests.push_back("release cursor"); }
  // A null object is logged as switching off; which object was switched on is not logged.
  void PostRecordObject(Sequence* object) override { requests.push_back(object ? "record on" : "record off"); }
  void PostMetronomeObject(Sequence* object) override {
    requests.push_back(object ? "metronome on" : "metronome off");
  }
  void AddMarkerAt(std::int64_t position) override { requests.push_back("marker " + std::to_string(position)); }
  void SetLoopBoundary(std::int64_t position, bool around) override {
    requests.push_back(around ? "loop around" : "loop edge " + std::to_string(position));
  }
  // With `around` the position is dropped, and SetPunchOut logs the same text, so the log cannot
  // tell the two calls apart.
  void SetPunchIn(std::int64_t position, bool around) override {
    requests.push_back(around ? "punch around" : "punch in " + std::to_string(position));
  }
  void SetPunchOut(std::int64_t position, bool around) override {
    requests.push_back(around ? "punch around" : "punch out " + std::to_string(position));
  }
  void SelectPlayTarget(Arrangement* arrangement) override {
    requests.push_back(arrangement ? "power on" : "power off");
  }
  // The requests on a given object, logged with the object as "@<n>" in
  // the order the test names objects (0 for none).
  std::vector<const Sequence*> objects;
  void StopObject(Sequence* object, TransportView*) override { requests.push_back("stop " + Name(object)); }
  void TogglePlayObject(Sequence* object) override { requests.push_back("play " + Name(object)); }
  void TogglePlayTarget(Sequence* object) override { requests.push_back("power " + Name(object)); }
  void SetObjectLoopBoundary(Sequence* object, std::int64_t position, bool fromSelection, TransportView*) override {
    requests.push_back(Boundary("loop", object, position, fromSelection));
  }
  void SetObjectPunchIn(Sequence* object, std::int64_t position, bool fromSelection, TransportView*) override {
    requests.push_back(Boundary("punch in", object, position, fromSelection));
  }
  void SetObjectPunchOut(Sequence* object, std::int64_t position, bool fromSelection, TransportView*) override {
    requests.push_back(Boundary("punch out", object, position, fromSelection));
  }
  // Numbers start at 1, so the second entry of `objects` is "@2". An object the test did not list
  // gives "@?", which shows up as a mismatch instead of passing for null.
  std::string Name(const Sequence* object) const {
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (objects[i] == object) return "@" + std::to_string(i + 1);
    return object != nullptr ? "@?" : "@0";
  }
  // With the second object and position 4800, "punch in" becomes "punch in @2 4800", or "punch in
  // @2 selection" when the range comes from the selection.
  std::string Boundary(const char* what, const Sequence* object, std::int64_t position, bool fromSelection) const {
    return std::string(what) + " " + Name(object) + (fromSelection ? " selection" : " " + std::to_string(position));
  }
  std::vector<Arrangement*> ShownArrangements() override { return arrangements; }
  Signal& ShownArrangementsChanged() override { return arrangementsChanged; }
  // The values are the same for every track, and they are written even when the result is false.
  bool ReadMeter(const Track&, float& p, int& c) override {
    p = peak;
    c = clips;
    return hasMeter;
  }
  double ProcessorLoad() override { return load; }
  // A peak of zero counts as no peak, though both outputs are still filled in.
  bool LoadPeak(double& p, std::uint32_t& timeMs) override {
    p = loadPeak;
    timeMs = loadPeakMs;
    return loadPeak > 0.0;
  }
  std::uint32_t Milliseconds() override { return nowMs; }
};

}  // namespace tarvik_test
