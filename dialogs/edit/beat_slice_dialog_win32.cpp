/*
 * Builds a fresh slicing action from the dialog's two current values whenever a preview is asked
 * for, and hands the preview a function that makes it. The base class owns the fields and the
 * values; this code supplies their ranges and the action.
 */
#include "dialogs/edit/beat_slice_dialog.h"

#include <memory>
#include <vector>

#include "actions/slicing/beat_slice_action.h"
#include "model/arrangement/arrangement.h"

namespace {

using BS = BeatSliceDialog;

std::vector<AdjustFieldSpec> BeatSliceFields() {
  const BeatSliceValues defaults;
  return {{BS::kSensitivityId, BS::kSensitivityKnobId, 0, 100, defaults.sensitivity},
          {BS::kCrossfadeId, BS::kCrossfadeKnobId, 0, 50, defaults.crossfadeMs}};
}

}  // namespace

BeatSliceDialog::BeatSliceDialog(LockToken& /*token*/, Arrangement& arrangement)
    : AdjustDialogOf(arrangement, BeatSliceFields(), {Values().sensitivity, Values().crossfadeMs}) {}

void BeatSliceDialog::RunPreview(AdjustPreview& preview) {
  // Percent becomes a fraction, so 50 gives 0.5. Both values are copied into the lambda, which
  // therefore does not depend on the dialog's values afterwards.
  const double sensitivity = Values().sensitivity / 100.0;
  const std::int32_t crossfadeMs = Values().crossfadeMs;
  preview.Replace([=](LockToken& token, Sequence& sequence) -> std::unique_ptr<UndoItem> {
    // The downcast holds because the constructor takes nothing but an Arrangement as the edited
    // sequence.
    auto action = std::make_unique<BeatSliceAction>(token, static_cast<Arrangement&>(sequence), sensitivity,
                                                    crossfadeMs);
    // Without a sound event to slice there is nothing to perform.
    if (action->Entries().empty()) return nullptr;
    return action;
  });
}
