#pragma once
// Which bounced audio a row of the Tracks pane shows: the sound events of a
// hidden bounce track above the row's track in its effect chain, while that
// track plays its bounce, or records a realtime bounce of the arrangement
// the engine plays.

#include <optional>

class Sequence;
class Track;

struct BouncedMaterial {
  const Track* host = nullptr;
  // A realtime bounce being recorded (else a bounce played back).
  bool recording = false;
};

// Up the chain from the track, the first host decides when it is hidden; a
// host that is shown, or a chain that ends first, shows nothing.
// engineObject is what the engine plays (none: nothing).
std::optional<BouncedMaterial> BouncedMaterialOf(const Track& track, const Sequence* engineObject);
