// Track::GetFlattenedCurves: the engine thread and the GUI thread may both
// ask for the cache while holding the project lock shared; the rebuild runs
// under the arrangement's curve lock and only when a stamp moved.
#include <mutex>

#include "model/arrangement/arrangement.h"
#include "model/curves/flatten_curves.h"
#include "model/tracks/track.h"

const CurveCache& Track::GetFlattenedCurves(LockToken& token) {
  auto current = [this] {
    return curvesListStamp_.load(std::memory_order_acquire) == eventListStamp &&
           curvesContentStamp_.load(std::memory_order_acquire) == eventContentStamp;
  };
  if (current()) return flattenedCurves_;
  std::unique_lock<std::mutex> lock;
  if (arrangement_ != nullptr) lock = std::unique_lock<std::mutex>(arrangement_->curveLock);
  if (!current()) {
    // Marked stale first so that no reader takes a half-built cache.
    curvesListStamp_.store(kCurvesNeverBuilt, std::memory_order_release);
    FlattenCurves(flattenedCurves_, token, *this);
    curvesContentStamp_.store(eventContentStamp, std::memory_order_release);
    curvesListStamp_.store(eventListStamp, std::memory_order_release);
  }
  return flattenedCurves_;
}
