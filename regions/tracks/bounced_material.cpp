/*
 * Climbs from a track through its chain hosts, passing hidden ones whose bounce is off, until a
 * host decides which bounced audio is shown.
 */
#include "regions/tracks/bounced_material.h"

#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

std::optional<BouncedMaterial> BouncedMaterialOf(const Track& track, const Sequence* engineObject) {
  for (const Track* t = &track; t->IsChainChild();) {
    const Track* host = t->GetChainHost();
    if (host == nullptr || !host->hidden) return std::nullopt;
    if (!host->IsBounceEnabled()) {
      t = host;
      continue;
    }
    const TrackProperties& p = host->Properties();
    if (p.bouncePlayback) return BouncedMaterial{host, false};
    // Playback has already won if both apply. The null test keeps a missing arrangement from
    // equalling a null engineObject.
    const Arrangement* arrangement = host->GetArrangement();
    if (p.realtimeBounce && p.bounceRecord && arrangement != nullptr &&
        static_cast<const Sequence*>(arrangement) == engineObject)
      return BouncedMaterial{host, true};
    return std::nullopt;
  }
  return std::nullopt;
}
