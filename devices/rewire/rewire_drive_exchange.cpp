/*
 * Translates between the audio engine's values and ReWire's for one drive. On the way out,
 * FillDriveTransport scales time and tempo to integers and derives the play mode from state the
 * caller keeps between drives. On the way back, TakeReturnedEvents walks the device's events,
 * pushes MIDI into the ring and gathers transport requests as values plus bits. A later event of
 * the same kind in a block overwrites the values of an earlier one.
 */
#include "devices/rewire/rewire_drive_exchange.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tr = transport_request;

namespace {

// Copies the bytes into the typed event instead of casting the pointer, which would break the
// aliasing rules. The assertion stops the build if an event type has a different size.
template <typename Event>
Event As(const ReWireEvent& event) noexcept {
  static_assert(sizeof(Event) == sizeof(ReWireEvent));
  Event typed;
  std::memcpy(&typed, &event, sizeof typed);
  return typed;
}

// Sets bit and drops clear in one step, so opposite requests such as play and stop do not stand
// together; the last one wins.
void Set(TransportRequest& r, std::uint32_t bit, std::uint32_t clear = 0) noexcept {
  r.bits = (r.bits | bit) & ~clear;
}

}  // namespace

std::int32_t ReWirePosition(double quarterNotes) noexcept {
  const double scaled = std::round(quarterNotes * kReWirePositionScale);
  // Written as a negated comparison so that NaN also lands here and does not reach the cast, which
  // would be undefined. In range, 1.5 quarter notes become 23040.
  if (!(scaled > double(std::numeric_limits<std::int32_t>::min()))) return std::numeric_limits<std::int32_t>::min();
  if (scaled >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(scaled);
}

void FillDriveTransport(ReWireDriveTransport& transport, const VstTimeInfo& time, std::int32_t frames,
                        bool& wasPlaying, std::int32_t& lastPosition) noexcept {
  const bool playing = (time.flags & kVstTransportPlaying) != 0;
  const std::int32_t position = ReWirePosition(time.ppqPos);
  // If the last drive was playing at 15360, position 15400 gives mode 1 and 15000 gives mode 2. A
  // start after a stop gives 2 whatever the position, because wasPlaying is false.
  transport.playMode = !playing ? 0 : (wasPlaying && position >= lastPosition ? 1 : 2);
  transport.position = position;
  transport.frames = frames;
  // The upper bound of 2.0e9 stays below the int32 maximum, so the cast cannot overflow for large
  // tempos.
  transport.tempo = static_cast<std::int32_t>(std::clamp(std::round(time.tempo * kReWireTempoScale), 0.0, 2.0e9));
  transport.numerator = time.timeSigNumerator;
  transport.denominator = time.timeSigDenominator;
  transport.loopStart = ReWirePosition(time.cycleStartPos);
  transport.loopEnd = ReWirePosition(time.cycleEndPos);
  transport.loopOn = (time.flags & kVstTransportCycleActive) != 0 ? 1 : 0;
  wasPlaying = playing;
  lastPosition = position;
}

void TakeReturnedEvents(const ReWireEvent* events, std::uint32_t reported, std::uint32_t capacity,
                        ReWireReturnedEventSink& sink) noexcept {
  const std::uint32_t count = std::min(reported, capacity);
  TransportRequest& r = sink.requests;
  for (std::uint32_t i = 0; i < count; ++i) {
    const ReWireEvent& event = events[i];
    switch (event.type) {
      case kReWireMidiEvent: {
        const auto midi = As<ReWireMidiEvent>(event);
        ReWireMidiCell cell;
        // The device counts samples from the block start; adding blockStart puts the event on the
        // engine's timeline.
        cell.time = sink.blockStart + midi.samplePosition;
        cell.bus = static_cast<std::uint8_t>(midi.target.bus);
        // Joins type and channel into one status byte: type 0x90 on channel 3 becomes 0x93.
        cell.status = static_cast<std::uint8_t>((midi.midiType & 0xF0) | (midi.target.channel & 0x0F));
        cell.data1 = static_cast<std::uint8_t>(midi.data1);
        cell.data2 = static_cast<std::uint8_t>(midi.data2);
        sink.midi.Push(cell);
        break;
      }
      case kReWireRepositionRequest:
        r.position = As<ReWireRepositionEvent>(event).position / kReWirePositionScale;
        Set(r, tr::kReposition);
        break;
      case kReWireSignatureRequest: {
        const auto signature = As<ReWireSignatureEvent>(event);
        r.numerator = static_cast<std::uint8_t>(signature.numerator);
        r.denominator = static_cast<std::uint8_t>(signature.denominator);
        Set(r, tr::kSignature);
        break;
      }
      case kReWireTempoRequest:
        r.tempo = As<ReWireTempoEvent>(event).tempo / kReWireTempoScale;
        Set(r, tr::kTempo);
        break;
      case kReWireLoopRequest: {
        const auto loop = As<ReWireLoopEvent>(event);
        r.loopStart = loop.start / kReWirePositionScale;
        r.loopEnd = loop.end / kReWirePositionScale;
        Set(r, tr::kLoopStart | tr::kLoopEnd);
        if (loop.on != 0)
          Set(r, tr::kLoopOn, tr::kLoopOff);
        else
          Set(r, tr::kLoopOff, tr::kLoopOn);
        break;
      }
      case kReWirePlayRequest:
        Set(r, tr::kPlay, tr::kStop);
        break;
      case kReWireStopRequest:
        Set(r, tr::kStop, tr::kPlay);
        break;
      case kReWireFurtherRequest: {
        const auto further = As<ReWireFurtherEvent>(event);
        r.further[0] = further.values[0];
        r.further[1] = further.values[1];
        Set(r, tr::kFurther);
        break;
      }
      case kReWireDevicesChanged:
        sink.devicesChanged = true;
        break;
      default:
        break;
    }
  }
}
