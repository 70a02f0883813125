#pragma once
// The third level of the render core: the one auditioned note of the
// editors' note preview.

#include <cstdint>

#include "engine/playback/render/routing_core.h"

class DeviceMap;
class HostedDevice;
class Track;

class AuditionCore : public RoutingCore {
 public:
  explicit AuditionCore(EngineClock::MillisecondSource clockSource = nullptr);
  // The note being auditioned, and the hosted device input it went to
  // (null for a MIDI port).
  struct AuditionedNote {
    std::int64_t noteOnTime = 0;
    StreamBuffer* deviceNode = nullptr;
    std::int32_t portIndex = -1;
    std::uint8_t cable = 0;
    std::uint8_t channel = 0;
    std::uint8_t note = 0;
    std::uint8_t releaseVelocity = 64;
    bool held = false;  // its note-off is still to be sent
    std::int64_t noteOffTime = 0;  // of the scheduled note-off
    std::uint32_t noteOnId = 0;
    std::uint32_t noteOffId = 0;  // port queue slot or message id
  };

  void ForgetDevice(LockToken& token, StreamBuffer* deviceNode) override;

  // Plays a note of the track on its port or hosted device (after the
  // previous auditioned note ended); a duration of 0 holds it until
  // ReleaseAuditionNote.
  void AuditionNote(LockToken& token, const Track& track, const DeviceMap& mapping, std::uint8_t note,
                    std::uint8_t velocity, std::uint8_t releaseVelocity, std::int64_t durationUs);
  // Ends the auditioned note at its note-on time + delay, withdrawing a
  // note-off that was scheduled later.
  void ReleaseAuditionNote(std::int64_t delayUs);

  const AuditionedNote& Audition() const noexcept { return audition_; }

 protected:
  AuditionedNote audition_;

 private:
  // Posts the auditioned note's note-off to its device at an engine time.
  std::uint32_t PostAuditionNoteOff(const HostedDevice& device, std::int64_t time);
};
