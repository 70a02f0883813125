// The two threads of a surface at once: the MIDI thread fills the input
// ring and sends while the GUI thread's update parses and changes the
// output state. Whatever the interleaving, the device ends up showing the
// surface's last state.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "devices/surfaces/surface_button_table.h"
#include "tests/devices/surfaces/surface_fixture.h"

namespace tarvik_test {
namespace {

// Keeps the LEDs as the device would show them.
class LedMirror final : public SurfaceMidiOutput {
 public:
  const std::wstring& InterfaceName() const noexcept override { return name_; }
  void QueueShort(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void QueueBytes(std::unique_ptr<std::uint8_t[]> data, std::uint32_t length) override {
    if (data[0] != 0x90) return;
    for (std::uint32_t i = 1; i + 1 < length; i += 2) leds[data[i]] = data[i + 1];
  }
  std::array<std::uint8_t, 128> leds{};

 private:
  std::wstring name_ = L"Loop A";
};

using SurfaceThreadsTest = MackieSurfaceTest;

TEST_F(SurfaceThreadsTest, DeviceShowsTheLastStateAfterConcurrentSends) {
  AddMixerTracks(2);
  MackieControlSurface& surface = MakeSurface();
  PlayArrangement();
  LedMirror device;
  std::atomic<bool> done{false};
  std::thread midi([&] {
    const std::uint8_t press[] = {0x90, std::uint8_t(surface_note::kMarker), 127};
    const std::uint8_t release[] = {0x90, std::uint8_t(surface_note::kMarker), 0};
    for (int i = 0; i < 2000; ++i) {
      surface.ReceiveMidi(press, 3);
      surface.ReceiveMidi(release, 3);
      if (surface.OutputPending()) surface.SendOutput(device);
    }
    done = true;
  });
  while (!done) surface.Update();
  midi.join();
  surface.Update();
  surface.SendOutput(device);
  EXPECT_EQ(device.leds[surface_note::kMarker], surface.Output().Led(surface_note::kMarker));
}

}  // namespace
}  // namespace tarvik_test
