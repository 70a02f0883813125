// The host tree has no device contexts: the navigator keeps its overview
// images current and draws nothing.
#include "regions/navigator/navigator_region.h"

void NavigatorRegion::Paint(Painter&, const Rect&) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateOverview(token);
}
