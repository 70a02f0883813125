#pragma once
// The edits that tool objects apply to sequence-class objects. A value
// curve scales the selected events through a ScaleEventsAction built from
// its points; the model reaches this maker through the hook that
// InstallToolObjectActions sets.

#include <memory>
#include <vector>

#include "actions/events/scale_events_action.h"

class ValueCurve;

// The curve's points as breakpoints of a transfer curve from input 0 to
// 1000: each input and output held to 0..1000 (a record read from outside
// may hold any 16-bit values), in input order, and the end outputs held
// out to the ends of the range.
std::vector<TransferPoint> TransferCurveOf(const ValueCurve& curve);

std::unique_ptr<ScaleEventsAction> MakeValueCurveAction(LockToken& token, Sequence& object, const ValueCurve& curve);

// Lets ValueCurve::Apply build its action; called once by the program
// before any tool object is applied.
void InstallToolObjectActions() noexcept;
