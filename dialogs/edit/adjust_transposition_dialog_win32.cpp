/*
 * Transposes the selected notes by one shift made from the octave and semitone fields, building a
 * new action for each preview step.
 */
#include "dialogs/edit/adjust_transposition_dialog.h"

#include <memory>

#include "actions/notes/note_value_actions.h"
#include "model/sequences/sequence.h"

namespace {

using TS = TranspositionSettings;

std::vector<AdjustFieldSpec> TranspositionFields() {
  return {{AdjustTranspositionDialog::kOctavesId, AdjustTranspositionDialog::kOctavesKnobId, -TS::kOctaveLimit,
           TS::kOctaveLimit, 0},
          {AdjustTranspositionDialog::kSemitonesId, AdjustTranspositionDialog::kSemitonesKnobId, -TS::kSemitoneLimit,
           TS::kSemitoneLimit, 0}};
}

}  // namespace

AdjustTranspositionDialog::AdjustTranspositionDialog(LockToken& /*token*/, Sequence& sequence)
    : AdjustDialogOf(sequence, TranspositionFields(), {Values().octaves, Values().semitones}) {}

void AdjustTranspositionDialog::RunPreview(AdjustPreview& preview) {
  const std::int32_t shift = Values().Shift();
  // The previous preview is undone first, so going from 2 to 3 semitones moves notes by 3, not 5.
  preview.Replace([shift](LockToken& token, Sequence& sequence) -> std::unique_ptr<UndoItem> {
    return std::make_unique<TransposeEventsAction>(token, sequence, shift);
  });
}
