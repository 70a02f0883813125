#include "devices/surfaces/surface_key_events.h"

// No system keyboard to reach outside Windows.
SurfaceKeyEvents SystemSurfaceKeyEvents() noexcept { return {[](std::uint8_t) {}, [](std::uint8_t) {}}; }
