#include <windows.h>

#include "devices/surfaces/surface_key_events.h"

namespace {

void Send(std::uint8_t key, DWORD flags) {
  const auto scan = static_cast<BYTE>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  keybd_event(key, scan, flags, 0);
}

}  // namespace

SurfaceKeyEvents SystemSurfaceKeyEvents() noexcept {
  return {[](std::uint8_t key) { Send(key, 0); }, [](std::uint8_t key) { Send(key, KEYEVENTF_KEYUP); }};
}
