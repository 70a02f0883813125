#pragma once
// Makes the players of each kind: arrangement, sequence, curve and sound.

#include "engine/players/event_player.h"

class StandardPlayerFactory : public EventPlayerFactory {
 public:
  EventPlayer* NewPlayer(std::int32_t kind, RenderCore& core) override;
};

// One factory for every render core of the process.
EventPlayerFactory& DefaultPlayerFactory() noexcept;
