#include "devices/surfaces/surface_fader_holds.h"

#include <unordered_map>

#include "model/tracks/track.h"

namespace {

struct Hold {
  const void* surface;
  float value;
};

std::unordered_map<const Track*, Hold>& Holds() {
  static std::unordered_map<const Track*, Hold> holds;
  return holds;
}

}  // namespace

bool HoldSurfaceFader(Track& track, const void* surface) {
  auto [it, added] = Holds().try_emplace(&track, Hold{surface, 0.0f});
  if (added) track.Changed.Emit();
  return it->second.surface == surface;
}

void ReleaseSurfaceFader(Track& track, const void* surface) {
  auto it = Holds().find(&track);
  if (it == Holds().end() || it->second.surface != surface) return;
  Holds().erase(it);
  track.Changed.Emit();
}

const void* SurfaceFaderHolder(const Track& track) {
  auto it = Holds().find(&track);
  return it != Holds().end() ? it->second.surface : nullptr;
}

void SetSurfaceHeldValue(const Track& track, float value) {
  auto it = Holds().find(&track);
  if (it != Holds().end()) it->second.value = value;
}

float SurfaceHeldValue(const Track& track) {
  auto it = Holds().find(&track);
  return it != Holds().end() ? it->second.value : 0.0f;
}
