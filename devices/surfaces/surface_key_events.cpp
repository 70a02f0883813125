#include "devices/surfaces/surface_key_events.h"

SurfaceKeyEvents& TheSurfaceKeyEvents() noexcept {
  static SurfaceKeyEvents events = SystemSurfaceKeyEvents();
  return events;
}
