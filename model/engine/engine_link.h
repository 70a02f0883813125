#pragma once
// What the object model reaches of the playback engine: the engine of the
// process, the object it plays, its active players, and the few requests
// and notices an edit sends it. The playback engine implements it; the
// model knows nothing else of the engine.

#include <cstdint>

#include "core/lists/intrusive_list.h"
#include "core/project_lock.h"
#include "engine/players/event_player.h"

class DatabaseObject;
class Track;
struct Event;

class EngineLink {
 public:
  using PlayerList = CountedIntrusiveList<EventPlayer, PlayerPoolTag>;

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
  // The real-time render core's players and its clock; engine thread or
  // the project lock's holder.
  virtual const PlayerList& ActivePlayers() const noexcept = 0;
  virtual std::int64_t Now() const noexcept = 0;
  // The end of a sequence or sound event moved.
  virtual void OnEventMoved(LockToken& token, const Event* event) = 0;
  // A player's parent event changed: its mute state follows.
  virtual void RefreshPlayerMute(LockToken& token, EventPlayer* player) = 0;
};
