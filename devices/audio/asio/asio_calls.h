#pragma once
// The program's calls into one loaded ASIO driver, each traced in the debug
// log with its arguments, result and answers. Without a driver every call
// fails with kAsioNotPresent and zero or empty answers (traced all the
// same). The calls of the buffer switch (sample position, output ready
// while streaming) are not traced.

#include <cstdint>

#include "devices/audio/asio/asio_driver_interface.h"
#include "devices/audio/asio/asio_trace.h"

// What the program asks for and the driver answers at initialisation.
struct AsioDriverInfo {
  std::int32_t asioVersion = 2;
  std::int32_t driverVersion = 0;
  char name[32] = {};
  char errorMessage[124] = {};
  void* systemReference = nullptr;
};

struct AsioBufferSizes {
  std::int32_t smallest = 0;
  std::int32_t largest = 0;
  std::int32_t preferred = 0;
  std::int32_t granularity = 0;
};

// How a channel-information call is traced: while a driver's details are
// read, or for a record of the buffer list.
enum class AsioChannelQuery : std::uint8_t { Details, Buffer };

class AsioCalls {
 public:
  AsioCalls(AsioDriver* driver, const AsioTrace& trace) noexcept : driver_(driver), trace_(trace) {}

  AsioDriver* Driver() const noexcept { return driver_; }
  const AsioTrace& Trace() const noexcept { return trace_; }

  // Initialises the driver with info's system reference and fills the
  // driver's version, name and (on failure) error message.
  AsioError Init(AsioDriverInfo& info) const;
  AsioError GetChannels(std::int32_t& inputs, std::int32_t& outputs) const;
  // info.channel and info.isInput say which channel.
  AsioError GetChannelInfo(AsioChannelInfo& info, AsioChannelQuery query) const;
  // A refused rate is traced only when `traceRefusal` is set.
  AsioError CanSampleRate(double rate, bool traceRefusal) const;
  // At most kMaxAsioClockSources; count is set to the number read.
  AsioError GetClockSources(AsioClockSource* sources, std::int32_t& count) const;
  AsioError SetClockSource(std::int32_t reference) const;
  // 0 selects the external clock.
  AsioError SetSampleRate(double rate) const;
  AsioError GetSampleRate(double& rate) const;
  AsioError GetBufferSize(AsioBufferSizes& sizes) const;
  AsioError OutputReady(bool traced) const noexcept;
  AsioError CreateBuffers(AsioBufferInfo* buffers, std::int32_t count, std::int32_t frames,
                          AsioCallbacks* callbacks) const;
  AsioError GetLatencies(std::int32_t& input, std::int32_t& output) const;
  AsioError Start() const;
  AsioError Stop() const;
  AsioError DisposeBuffers() const;
  AsioError GetSamplePosition(AsioWide& position, AsioWide& systemTime) const noexcept;

 private:
  AsioDriver* driver_;
  AsioTrace trace_;
};
