#pragma once
// Adjust Transposition (windows tree): moves the selected notes of the
// edited object by octaves and semitones, held to 0..127. Each change
// replaces the dialog's previewed "Transpose events" action, so the notes
// move from where they were before the dialog. The values are kept for
// the run and in the setup section Transpose.

#include "dialogs/edit/adjust_dialog.h"
#include "dialogs/edit/transposition_settings.h"

class AdjustTranspositionDialog : public AdjustDialogOf<AdjustTranspositionDialog, TranspositionSettings> {
 public:
  static constexpr int kResourceId = 1073;
  static constexpr int kOctavesId = 2849;
  static constexpr int kOctavesKnobId = 2850;
  static constexpr int kSemitonesId = 2853;
  static constexpr int kSemitonesKnobId = 2854;
  static constexpr int kPreviewId = 2852;

  // Under the project lock.
  AdjustTranspositionDialog(LockToken& token, Sequence& sequence);

 protected:
  void RunPreview(AdjustPreview& preview) override;
};
