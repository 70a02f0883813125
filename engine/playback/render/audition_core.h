#pragma once
// The third level of the render core: the one auditioned note of the
// editors' note preview.

#include <cstdint>

#include "engine/playback/render/routing_core.h"

class AuditionCore : public RoutingCore {
 public:
  explicit AuditionCore(EngineClock::MillisecondSource clockSource = nullptr);
  // The note being auditioned, and the hosted device input it went to
  // (null for a MIDI port).
  struct AuditionedNote {
    StreamBuffer* deviceNode = nullptr;
    std::int32_t portIndex = -1;
    std::uint8_t channel = 0;
    std::uint8_t note = 0;
    bool sounding = false;
  };

  void ForgetDevice(LockToken& token, StreamBuffer* deviceNode) override;

  const AuditionedNote& Audition() const noexcept { return audition_; }

 protected:
  AuditionedNote audition_;
};
