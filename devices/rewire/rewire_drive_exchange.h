#pragma once
// The two halves of a drive that do not call the engine: the transport the
// mixer sends, from the audio engine's time information, and what becomes
// of the events the device returns. Audio thread; nothing here allocates.

#include <cstdint>

#include "devices/hosting/instances/instance_request.h"
#include "devices/rewire/rewire_abi.h"
#include "devices/rewire/rewire_midi_ring.h"
#include "plugins/vst2/vst2.h"

// The time information a drive asks the engine for.
inline constexpr VstInt32 kReWireTimeInfoFlags =
    kVstPpqPosValid | kVstBarsValid | kVstTempoValid | kVstTimeSigValid | kVstCyclePosValid;

// Play mode 1 (keep playing) while the engine plays on from the previous
// drive without moving back, 2 (chase) when it starts or jumps back, 0 when
// stopped. `wasPlaying` and `lastPosition` carry the previous drive.
void FillDriveTransport(ReWireDriveTransport& transport, const VstTimeInfo& time, std::int32_t frames,
                        bool& wasPlaying, std::int32_t& lastPosition) noexcept;

// Quarter notes in 1/15360 steps, bounded to the int32 range.
std::int32_t ReWirePosition(double quarterNotes) noexcept;

// Where the returned events go.
struct ReWireReturnedEventSink {
  ReWireMidiRing& midi;
  TransportRequest& requests;
  bool& devicesChanged;
  std::int64_t blockStart = 0;  // the engine's block start, samples
};

// Handles the first min(reported, capacity) events: a device may report
// more than the buffer it was given holds.
void TakeReturnedEvents(const ReWireEvent* events, std::uint32_t reported, std::uint32_t capacity,
                        ReWireReturnedEventSink& sink) noexcept;
