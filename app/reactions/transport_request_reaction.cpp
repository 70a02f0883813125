#include "app/reactions/transport_request_reaction.h"

#include <cmath>

#include "model/sequences/position_limit.h"
#include "model/sequences/sequence.h"

namespace {

constexpr double kTicksPerQuarterNote = 16384.0;

}  // namespace

std::optional<std::int64_t> QuarterNotesToTicks(double quarterNotes) noexcept {
  if (!std::isfinite(quarterNotes)) return std::nullopt;
  // Clamped before the conversion: a product beyond the 64-bit range has
  // no integer value to truncate to.
  const double ticks = std::trunc(quarterNotes * kTicksPerQuarterNote);
  const double limit = static_cast<double>(kMaxPosition);
  if (ticks >= limit) return kMaxPosition;
  if (ticks <= -limit) return -kMaxPosition;
  return static_cast<std::int64_t>(ticks);
}

void ApplyTransportRequest(LockToken& token, const TransportRequest& request, Sequence* sequence,
                           TransportRequestActions& actions) {
  using namespace transport_request;
  if (sequence == nullptr || request.bits == 0) return;
  const std::uint32_t bits = request.bits;
  const bool playing = sequence->IsPlaying();
  if ((bits & kStop) != 0 && playing) actions.PostStop();
  // The sequence marks itself (and its owner) modified and announces the
  // change only when the flag really changes.
  if ((bits & kLoopOff) != 0) sequence->SetLoopEnabled(token, false);
  if ((bits & kLoopOn) != 0) sequence->SetLoopEnabled(token, true);
  if (sequence->IsTickBased()) {
    if ((bits & kLoopStart) != 0)
      if (const auto ticks = QuarterNotesToTicks(request.loopStart)) sequence->SetLoopStart(token, *ticks);
    if ((bits & kLoopEnd) != 0)
      if (const auto ticks = QuarterNotesToTicks(request.loopEnd)) sequence->SetLoopEnd(token, *ticks);
    if ((bits & kReposition) != 0)
      if (const auto ticks = QuarterNotesToTicks(request.position)) actions.SetPosition(*sequence, *ticks);
  }
  if ((bits & kPlay) != 0 && !playing) actions.StartPlaying(token, *sequence);
}
