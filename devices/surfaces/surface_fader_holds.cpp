#include "devices/surfaces/surface_fader_holds.h"

#include <unordered_map>

#include "model/tracks/track.h"

namespace {

std::unordered_map<const Track*, const void*>& Holds() {
  static std::unordered_map<const Track*, const void*> holds;
  return holds;
}

}  // namespace

bool HoldSurfaceFader(Track& track, const void* surface) {
  auto [it, added] = Holds().try_emplace(&track, surface);
  if (added) track.Changed.Emit();
  return it->second == surface;
}

void ReleaseSurfaceFader(Track& track, const void* surface) {
  auto it = Holds().find(&track);
  if (it == Holds().end() || it->second != surface) return;
  Holds().erase(it);
  track.Changed.Emit();
}

const void* SurfaceFaderHolder(const Track& track) {
  auto it = Holds().find(&track);
  return it != Holds().end() ? it->second : nullptr;
}
