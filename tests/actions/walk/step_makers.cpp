/*
 * Builds the list of all step makers on first use and hands out that same list afterwards; the
 * order of the calls decides each maker's index.
 */
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {

const StepMakers& AllStepMakers() {
  static const StepMakers makers = [] {
    StepMakers all;
    AddSelectionStepMakers(all);
    AddEventStepMakers(all);
    AddSegmentStepMakers(all);
    AddTimingStepMakers(all);
    AddNoteStepMakers(all);
    AddCurveStepMakers(all);
    AddPropertyStepMakers(all);
    AddSourceEventStepMakers(all);
    AddTrackStepMakers(all);
    AddSampleStepMakers(all);
    return all;
  }();
  return makers;
}

}  // namespace tarvik_test
