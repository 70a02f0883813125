#pragma once
// The editor lane of the undo walk: steps that run the track commands,
// each of which pushes its own undo step (or none when it finds nothing to
// do). Commands whose change is not undoable (the view switches, the
// content of a new arrangement) and those that move the focus track
// outside their step (effect tracks with focus, new groups) are left out.

#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {

const StepMakers& TrackCommandStepMakers();

}  // namespace tarvik_test
