#pragma once
// The player of a plain sequence's notes: a note-off or the event under its
// cursor, whichever comes first.

#include "engine/players/timed_player.h"

class SequencePlayer : public TimedPlayer {
 public:
  explicit SequencePlayer(RenderCore* core) noexcept : TimedPlayer(kSequencePlayer, core) {}
  void ScheduleNext(LockToken& token) override;
};
