/*
 * Provides the wave driver of a platform without wave devices: a stub that counts zero devices and
 * answers false to every other request, leaving the capability and handle arguments untouched.
 */
#include "devices/audio/wave_driver.h"

namespace {

// Outside Windows there are no wave devices.
class NoWaveDevices final : public WaveDriver {
 public:
  std::uint32_t DeviceCount(WaveDirection) override { return 0; }
  bool Capabilities(WaveDirection, std::uint32_t, WaveCaps&) override { return false; }
  bool QueryFormat(WaveDirection, std::uint32_t, const WaveFormat&) override { return false; }
  bool Open(WaveDirection, std::uint32_t, const WaveFormat&, WaitableEvent*, WaveHandle&) override { return false; }
  bool Close(WaveDirection, WaveHandle) override { return false; }
  bool Prepare(WaveDirection, WaveHandle, WaveBuffer&) override { return false; }
  bool Unprepare(WaveDirection, WaveHandle, WaveBuffer&) override { return false; }
  bool Queue(WaveDirection, WaveHandle, WaveBuffer&) override { return false; }
  bool IsDone(const WaveBuffer&) override { return false; }
  bool Start(WaveDirection, WaveHandle) override { return false; }
  bool Pause(WaveDirection, WaveHandle) override { return false; }
  bool Reset(WaveDirection, WaveHandle) override { return false; }
};

}  // namespace

// The one stub is built on the first call and lives until the program ends; callers share it and
// must not delete it.
WaveDriver& SystemWaveDriver() {
  static NoWaveDevices driver;
  return driver;
}
