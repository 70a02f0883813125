#pragma once
// The multimedia calls the MIDI ports make, as a table the ports are given:
// the system's WinMM functions in the windows build, a loopback in tests.
// Device calls answer the system's result codes (0 on success); the clock,
// the sleep and the periodic timer are here too, so that a test can drive
// the time the ports and their sender see.

#include <cstddef>
#include <cstdint>
#include <string>

using MidiResult = std::uint32_t;
constexpr MidiResult kMidiNoError = 0;
constexpr MidiResult kMidiErrorStillPlaying = 65;
constexpr MidiResult kMidiErrorNotReady = 67;

// Messages of the input callback.
constexpr std::uint32_t kMidiInputData = 0x3C3;       // param1: packed bytes, param2: ms since start
constexpr std::uint32_t kMidiInputLongData = 0x3C4;   // param1: the MidiBuffer handed back
constexpr std::uint32_t kMidiInputLongError = 0x3C6;  // param1: the MidiBuffer handed back

constexpr std::uint16_t kMidiTechnologySoftwareSynth = 7;

enum class MidiDirection : std::uint8_t { Input, Output };

struct MidiCaps {
  std::wstring name;
  std::uint16_t technology = 0;  // outputs only
};

// One SysEx buffer with the system's header for it. The header lives in
// `native` (the windows driver's MIDIHDR, a test driver's record), so that
// queueing never allocates.
struct MidiBuffer {
  std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  alignas(16) std::byte native[128] = {};
};

using MidiHandle = void*;
using MidiInputProc = void (*)(MidiHandle handle, std::uint32_t message, std::uintptr_t instance,
                               std::uintptr_t param1, std::uintptr_t param2);
using MidiTickProc = void (*)(void* context);

class MidiDriver {
 public:
  virtual ~MidiDriver() = default;

  virtual std::uint32_t DeviceCount(MidiDirection direction) = 0;
  virtual MidiResult Capabilities(MidiDirection direction, std::uint32_t device, MidiCaps& caps) = 0;

  // The callback runs on the driver's thread with `instance` as given.
  virtual MidiResult OpenInput(std::uint32_t device, MidiInputProc callback, std::uintptr_t instance,
                               MidiHandle& handle) = 0;
  virtual MidiResult OpenOutput(std::uint32_t device, MidiHandle& handle) = 0;
  virtual MidiResult Close(MidiDirection direction, MidiHandle handle) = 0;
  // Input: stops and hands back every queued buffer; output: silences the
  // device and marks every long message done.
  virtual MidiResult Reset(MidiDirection direction, MidiHandle handle) = 0;

  // Fills the header from the buffer's data and length, then prepares it.
  virtual MidiResult Prepare(MidiDirection direction, MidiHandle handle, MidiBuffer& buffer) = 0;
  virtual MidiResult Unprepare(MidiDirection direction, MidiHandle handle, MidiBuffer& buffer) = 0;
  // Whether the device has finished with the buffer (it was handed back).
  virtual bool IsDone(const MidiBuffer& buffer) = 0;
  // The bytes the driver says it recorded into a returned input buffer.
  virtual std::uint32_t BytesRecorded(const MidiBuffer& buffer) = 0;

  virtual MidiResult AddInputBuffer(MidiHandle handle, MidiBuffer& buffer) = 0;
  virtual MidiResult StartInput(MidiHandle handle) = 0;
  virtual MidiResult StopInput(MidiHandle handle) = 0;

  virtual MidiResult SendShort(MidiHandle handle, std::uint32_t message) = 0;
  virtual MidiResult SendLong(MidiHandle handle, MidiBuffer& buffer) = 0;

  // The wrapping millisecond clock of the multimedia timer.
  virtual std::uint32_t Milliseconds() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;

  // The one periodic timer of the MIDI output: `tick(context)` every
  // `periodMs` on the timer's thread. StopTimer returns once no tick runs.
  virtual std::uint32_t TimerResolution() = 0;
  virtual bool StartTimer(std::uint32_t periodMs, MidiTickProc tick, void* context) = 0;
  virtual void StopTimer() = 0;
};

// The system's MIDI functions; in the host tree a driver without devices.
MidiDriver& SystemMidiDriver();
