#pragma once
// The audio back-end the engine records and plays through: one opened
// interface in one direction (MME) or both directions of one driver (ASIO).
//
// The engine creates a device through a back-end's factory, selects its
// channels, sets its clock source (ASIO) or buffer size (MME), opens and
// starts it on the playback engine thread; the device's streaming thread
// then runs one audio cycle per device buffer, inside which the engine calls
// ReadInput or SkipInput on the input device and WriteOutput on the output
// device. Failures are results and flags, never exceptions.

#include <cstdint>
#include <string>

#include "devices/audio/channel_mask.h"
#include "engine/kernels/sample_format.h"

struct AudioBlock;

enum class AudioDeviceKind : std::int32_t { None = 0, Asio = 1, Mme = 2 };

// What a device needs of the engine that opens it: the sample rate to open
// at, and the cycle its streaming thread runs once per buffer (the engine's
// audio process cycle). The cycle runs on the streaming thread and must not
// allocate, lock or wait.
struct AudioCycle {
  using Function = void (*)(void* user, std::int32_t frames) noexcept;
  double sampleRate = 44100.0;
  Function process = nullptr;
  void* user = nullptr;

  void Run(std::int32_t frames) const noexcept {
    if (process != nullptr) process(user, frames);
  }
};

class AudioDevice {
 public:
  AudioDevice(std::wstring displayName, std::wstring plainName);

  // The operations in their fixed order; the comments give the base's answer.
  virtual bool Open(const AudioCycle& cycle);              // true
  virtual bool Start();                                    // false
  virtual void Close();                                    // nothing
  virtual bool ReadInput(const AudioBlock& block);         // false
  virtual bool SkipInput();                                // true
  virtual void WriteOutput(const AudioBlock& block);       // nothing
  virtual ~AudioDevice();
  virtual bool SelectChannels(const ChannelMask& inputs, const ChannelMask& outputs);  // false
  virtual bool SetClockSource(std::int32_t index);         // false
  virtual void SetBufferSize(std::int32_t frames);         // nothing
  virtual void UpdateLatencies();                          // nothing

  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  std::wstring displayName;  // the MME name carries " [Input]" or " [Output]"
  std::wstring plainName;
  AudioDeviceKind kind = AudioDeviceKind::None;
  std::int32_t clockSource = 0;
  std::int32_t availableInputs = 0;
  std::int32_t availableOutputs = 0;
  std::int32_t usedInputs = 0;   // highest selected input channel + 1
  std::int32_t usedOutputs = 0;
  ChannelMask inputMask;
  ChannelMask outputMask;
  std::int32_t bufferFrames = 0;  // frames per device buffer = per engine cycle
  std::int32_t leadFrames = 0;
  std::int32_t inputLatency = 0;   // frames
  std::int32_t outputLatency = 0;  // frames
  std::int32_t inputFormat = kInt16;
  std::int32_t outputFormat = kInt16;
  std::int32_t inputBits = 16;   // negative: floating point
  std::int32_t outputBits = 16;
  std::int64_t bufferTime = 0;   // system time of the current buffer, ns
  std::int64_t position = 0;     // frames streamed since open
  double sampleRate = 0.0;
  AudioCycle cycle;              // given to Open
  bool open = false;
  bool resetRequested = false;     // ASIO: the driver asked for a reset
  bool latenciesChanged = false;   // ASIO: the driver reported new latencies
  // A buffer was lost or repeated since the engine last looked: set by the
  // streaming thread, read and cleared by the engine's cycle on that thread.
  bool bufferSkipped = false;

 protected:
  // The shared part of SelectChannels: refused while open or when the
  // direction offers no channel or more than 128; otherwise stores both
  // masks and the used count of `available` channels.
  bool StoreChannels(const ChannelMask& inputs, const ChannelMask& outputs, bool input);
};
