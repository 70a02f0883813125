/*
 * Supplies a MidiDriver for platforms without MIDI hardware support, so the same client code runs
 * there and simply finds nothing to open. Queries about a device and attempts to open one answer
 * kBadDevice; calls that need a handle answer kBadHandle, since no open here gives one out. The
 * clock and sleep calls still work, as they forward to the platform functions.
 */
#include "core/platform/clock.h"
#include "core/platform/thread_services.h"
#include "devices/midi/midi_driver.h"

namespace {

// Outside Windows there are no MIDI devices; the clock and the sleep are
// the system's, and there is no multimedia timer.
class NoMidiDevices final : public MidiDriver {
 public:
  std::uint32_t DeviceCount(MidiDirection) override { return 0; }
  MidiResult Capabilities(MidiDirection, std::uint32_t, MidiCaps&) override { return kBadDevice; }
  MidiResult OpenInput(std::uint32_t, MidiInputProc, std::uintptr_t, MidiHandle&) override { return kBadDevice; }
  MidiResult OpenOutput(std::uint32_t, MidiHandle&) override { return kBadDevice; }
  MidiResult Close(MidiDirection, MidiHandle) override { return kBadHandle; }
  MidiResult Reset(MidiDirection, MidiHandle) override { return kBadHandle; }
  MidiResult Prepare(MidiDirection, MidiHandle, MidiBuffer&) override { return kBadHandle; }
  MidiResult Unprepare(MidiDirection, MidiHandle, MidiBuffer&) override { return kBadHandle; }
  // Prepare and SendLong both fail here, so no buffer can complete and a caller must not wait for
  // true.
  bool IsDone(const MidiBuffer&) override { return false; }
  std::uint32_t BytesRecorded(const MidiBuffer&) override { return 0; }
  MidiResult AddInputBuffer(MidiHandle, MidiBuffer&) override { return kBadHandle; }
  MidiResult StartInput(MidiHandle) override { return kBadHandle; }
  MidiResult StopInput(MidiHandle) override { return kBadHandle; }
  MidiResult SendShort(MidiHandle, std::uint32_t) override { return kBadHandle; }
  MidiResult SendLong(MidiHandle, MidiBuffer&) override { return kBadHandle; }
  std::uint32_t Milliseconds() override { return MillisecondTime(); }
  void Sleep(std::uint32_t milliseconds) override { SleepMilliseconds(milliseconds); }
  // This is the smallest period MidiOutputSender::Start uses, though StartTimer then answers false
  // and no tick follows.
  std::uint32_t TimerResolution() override { return 1; }
  bool StartTimer(std::uint32_t, MidiTickProc, void*) override { return false; }
  void StopTimer() override {}

 private:
  static constexpr MidiResult kBadDevice = 2;  // the system's MMSYSERR_BADDEVICEID
  static constexpr MidiResult kBadHandle = 5;  // MMSYSERR_INVALHANDLE
};

}  // namespace

MidiDriver& SystemMidiDriver() {
  // Built on the first call, which the language makes thread-safe, and shared afterwards.
  static NoMidiDevices driver;
  return driver;
}
