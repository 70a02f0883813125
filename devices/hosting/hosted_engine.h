#pragma once
// What a hosted device reads of the audio engine it is configured for: the
// rate and block size, the start of the block being rendered, whether it
// renders offline, the tempo map and the transport as VST time information.
// Any thread may ask (a plug-in's editor asks on the GUI thread). The
// engine implements it; tests use a double.

#include <cstddef>
#include <cstdint>
#include <span>

#include "plugins/vst2/vst2.h"

struct TempoMapEntry {
  std::int64_t position = 0;  // samples
  double tempo = 120.0;       // beats per minute
};

class HostedEngine {
 public:
  // The most tempo entries CopyTempoMap gives.
  static constexpr std::size_t kTempoMapCapacity = 64;

  virtual ~HostedEngine() = default;

  virtual std::int32_t SampleRate() const noexcept = 0;
  virtual std::int32_t BlockSize() const noexcept = 0;
  // The stream position of the block being rendered (published each cycle).
  virtual std::int64_t BlockStartPosition() const noexcept = 0;
  // True while the engine renders without an audio device.
  virtual bool RendersOffline() const noexcept = 0;
  // The entries in position order (at most kTempoMapCapacity) copied into
  // `into`; the number copied.
  virtual std::size_t CopyTempoMap(std::span<TempoMapEntry> into) const noexcept = 0;
  // Fills `info` for the requested flags, the position shifted by `offset`
  // samples; sets kVstTransportChanged when playing, cycle or recording
  // changed since the record's previous flags.
  virtual void FillTimeInfo(VstTimeInfo& info, VstInt32 requestedFlags, std::int32_t offset) noexcept = 0;
};
