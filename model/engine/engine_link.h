#pragma once
// What the object model reaches of the playback engine: the engine of the
// process, the object it plays, and the few requests and notices an edit
// sends it. The playback engine implements it; the model knows nothing else
// of the engine, not even its players.

#include <cstdint>

#include "core/project_lock.h"

class DatabaseObject;
class Sound;
class Track;
struct Event;

class EngineLink {
 public:
  virtual ~EngineLink() = default;

  // The engine of the process, or null before start-up and after exit.
  static EngineLink* Instance() noexcept;
  static void SetInstance(EngineLink* engine) noexcept;

  // Asks the engine thread to apply the tracks' mixer levels.
  virtual void PostMixerLevels() = 0;
  // Sends a value (a fraction of 2^31) of a parameter (none: the track's
  // own) to the device the track plays through.
  virtual void PostParameter(const Track* track, const DatabaseObject* parameter, std::uint32_t value) = 0;
  // An edited sequence changed: a playing engine renders again soon.
  virtual void NoteContentEdited() noexcept = 0;

  // The played object (an arrangement, a sound or none).
  virtual const DatabaseObject* PlayedObject() const noexcept = 0;
  // The end of a sequence or sound event moved.
  virtual void OnEventMoved(LockToken& token, const Event* event) = 0;
  // A source event left its sequence: the players it started stop now and
  // are released.
  virtual void StopPlayersOfEvent(LockToken& token, const Event* event) = 0;
  // A source event's mute, gain or pan changed: the players it started
  // follow (sound players take the gain and pan and re-derive their fades).
  virtual void UpdatePlayersOfEvent(LockToken& token, const Event* event) = 0;
  // A sound's data goes away: the sound players that read it stop for good.
  virtual void StopPlayersOfSound(LockToken& token, const Sound* sound) = 0;
};
