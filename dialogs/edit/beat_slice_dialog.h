#pragma once
// Beat Slice (windows tree): cuts the selected sound events of the edited
// arrangement at the transients of their audio into slices that overlap by
// crossfades. Each change with Preview on slices again from the unsliced
// events (the dialog's "Beat slice" action is replaced); with no sound
// event selected nothing is performed. The two values are kept for the
// run only.

#include <cstdint>

#include "dialogs/edit/adjust_dialog.h"

class Arrangement;

struct BeatSliceValues {
  std::int32_t sensitivity = 50;  // percent
  std::int32_t crossfadeMs = 5;   // the shortest crossfade
};

class BeatSliceDialog : public AdjustDialogOf<BeatSliceDialog, BeatSliceValues> {
 public:
  static constexpr int kResourceId = 1058;
  static constexpr int kSensitivityId = 2091;
  static constexpr int kSensitivityKnobId = 2092;
  static constexpr int kCrossfadeId = 2087;
  static constexpr int kCrossfadeKnobId = 2088;
  static constexpr int kPreviewId = 2090;

  // Under the project lock.
  BeatSliceDialog(LockToken& token, Arrangement& arrangement);

 protected:
  void RunPreview(AdjustPreview& preview) override;
};
