#pragma once
// What the program does with a transport request that a hosted plug-in or
// ReWire device sent from the audio cycle: stop, loop off or on, loop
// start and end, position, then play, each applied to the sequence the
// engine plays or is set to. Runs on the GUI thread under the exclusive
// project lock.

#include <cstdint>
#include <optional>

#include "core/project_lock.h"
#include "devices/hosting/instances/instance_request.h"

class Sequence;

// Quarter notes to ticks (16384 a quarter note), truncated. A value that
// is not a finite number gives nothing; the rest is held within the
// positions the model holds.
std::optional<std::int64_t> QuarterNotesToTicks(double quarterNotes) noexcept;

// How a request reaches the engine and the transport.
class TransportRequestActions {
 public:
  virtual ~TransportRequestActions() = default;
  virtual void PostStop() = 0;
  virtual void SetPosition(Sequence& sequence, std::int64_t ticks) = 0;
  // Starts the sequence from where it stands.
  virtual void StartPlaying(LockToken& token, Sequence& sequence) = 0;
};

// Applies the request's bits in their fixed order to the sequence (none:
// nothing happens). Positions and loop points apply only to a sequence on
// the musical time base.
void ApplyTransportRequest(LockToken& token, const TransportRequest& request, Sequence* sequence,
                           TransportRequestActions& actions);
