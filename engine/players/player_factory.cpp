/*
 * Turns a kind number into a newly allocated player bound to the given render core; the caller
 * takes ownership, and gets null for an unknown kind.
 */
#include "engine/players/player_factory.h"

#include "engine/players/arrangement_player.h"
#include "engine/players/curve_player.h"
#include "engine/players/sequence_player.h"
#include "engine/players/sound_player.h"

EventPlayer* StandardPlayerFactory::NewPlayer(std::int32_t kind, RenderCore& core) {
  switch (kind) {
    case EventPlayer::kArrangementPlayer:
      return new ArrangementPlayer(&core);
    case EventPlayer::kSequencePlayer:
      return new SequencePlayer(&core);
    case EventPlayer::kCurvePlayer:
      return new CurvePlayer(&core);
    case EventPlayer::kSoundPlayer:
      return new SoundPlayer(&core);
    default:
      return nullptr;
  }
}

EventPlayerFactory& DefaultPlayerFactory() noexcept {
  // Built on the first call, and once only even if several threads arrive together.
  static StandardPlayerFactory factory;
  return factory;
}
