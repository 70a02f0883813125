#pragma once
// The few wave-device calls the MME back-end makes, as a table the back-end
// is given: the system's WinMM functions in the windows build, a scripted
// driver in tests. Every call answers true on success (the system's
// MMSYSERR_NOERROR).

#include <cstddef>
#include <cstdint>
#include <string>

class WaitableEvent;

enum class WaveDirection : std::uint8_t { Input, Output };

constexpr std::uint16_t kWaveFormatNone = 0;
constexpr std::uint16_t kWaveFormatPcm = 1;
constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

// An extensible wave format description; the sub-format is always integer
// PCM.
struct WaveFormat {
  std::uint16_t tag = kWaveFormatNone;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint32_t bytesPerSecond = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
  std::uint16_t extraSize = 0;
  std::uint16_t validBits = 0;
  std::uint32_t channelMask = 0;
  friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

struct WaveCaps {
  std::wstring name;
  std::int32_t channels = 0;
};

// One data buffer with the system's header for it. The header lives in
// `native` (the windows driver's WAVEHDR, a test driver's record), so that
// queueing never allocates.
struct WaveBuffer {
  std::uint8_t* data = nullptr;
  std::uint32_t bytes = 0;
  alignas(16) std::byte native[64] = {};
};

using WaveHandle = void*;

class WaveDriver {
 public:
  virtual ~WaveDriver() = default;
  virtual std::uint32_t DeviceCount(WaveDirection direction) = 0;
  virtual bool Capabilities(WaveDirection direction, std::uint32_t device, WaveCaps& caps) = 0;
  virtual bool QueryFormat(WaveDirection direction, std::uint32_t device, const WaveFormat& format) = 0;
  // The output driver signals `doneEvent` whenever it has finished a buffer;
  // the input is opened without a callback.
  virtual bool Open(WaveDirection direction, std::uint32_t device, const WaveFormat& format, WaitableEvent* doneEvent,
                    WaveHandle& handle) = 0;
  virtual bool Close(WaveDirection direction, WaveHandle handle) = 0;
  virtual bool Prepare(WaveDirection direction, WaveHandle handle, WaveBuffer& buffer) = 0;
  virtual bool Unprepare(WaveDirection direction, WaveHandle handle, WaveBuffer& buffer) = 0;
  // Hands a buffer to the device (to fill: input; to play: output). Called on
  // the streaming thread: never allocates or waits.
  virtual bool Queue(WaveDirection direction, WaveHandle handle, WaveBuffer& buffer) = 0;
  // Whether the device has finished the buffer since it was last queued.
  virtual bool IsDone(const WaveBuffer& buffer) = 0;
  // Input: starts recording; output: restarts the paused device.
  virtual bool Start(WaveDirection direction, WaveHandle handle) = 0;
  virtual bool Pause(WaveDirection direction, WaveHandle handle) = 0;
  // Stops and marks every queued buffer done.
  virtual bool Reset(WaveDirection direction, WaveHandle handle) = 0;
};

// The system's wave functions; in the host tree a driver without devices.
WaveDriver& SystemWaveDriver();
