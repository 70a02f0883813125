/*
 * Adjusts the velocities of the selected notes through one action that is recomputed as values
 * change. The constructor remembers the first copied note's attack and release velocities, which
 * the Clipboard option uses as targets; changing a target by hand switches that option off.
 */
#include "dialogs/edit/adjust_velocities_dialog.h"

#include <memory>
#include <vector>

#include "actions/notes/adjust_velocities_action.h"
#include "dialogs/properties/property_fields.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"

AdjustVelocitiesDialog::AdjustVelocitiesDialog(LockToken& /*token*/, Sequence& sequence,
                                               const ObjectClipboard* clipboard)
    : AdjustDialogOf(sequence, AdjustFieldsOf(kVelocityFields), AdjustValuesOf(Values(), kVelocityFields)) {
  clipboardBox_.Bind(*this, kClipboardId, Values().clipboard);
  if (clipboard != nullptr)
    for (const ClipboardEvent& copied : clipboard->Events()) {
      // Only the first copied note counts; without one both members stay -1, which
      // HasClipboardNote reads as none.
      if (copied.event == nullptr || !copied.event->IsNote()) continue;
      const auto* note = static_cast<const NoteEvent*>(copied.event);
      clipboardVelocity_ = note->velocity;
      clipboardRelease_ = note->releaseVelocity;
      break;
    }
  if (Values().clipboard && HasClipboardNote()) {
    // A copied velocity outside the target field's range is moved to its nearest end.
    Values().velocity1 = std::clamp(clipboardVelocity_, kVelocityFields[0].minimum, kVelocityFields[0].maximum);
    Values().velocity2 = clipboardRelease_;
  }
}

bool AdjustVelocitiesDialog::OnInitDialog() {
  clipboardBox_.Show(HasClipboardNote());
  AdjustDialog::OnInitDialog();
  FocusField(FieldEdit(kVelocity1));
  return false;
}

void AdjustVelocitiesDialog::TakeClipboardVelocities() {
  SetField(kVelocity1, clipboardVelocity_);
  SetField(kVelocity2, clipboardRelease_);
  // Comes last because OnFieldChanged switches the box off for these two fields; the box must end
  // up on.
  clipboardBox_.SwitchOn();
}

void AdjustVelocitiesDialog::OnFieldChanged(int field) {
  // Strength, offset and randomize leave the option on, as they do not replace the copied targets.
  if (field == kVelocity1 || field == kVelocity2) clipboardBox_.SwitchOff();
}

void AdjustVelocitiesDialog::OnOtherControl(int controlId, WidgetEvent& /*event*/) {
  switch (controlId) {
    case kClipboardId:
      if (clipboardBox_.Clicked(HasClipboardNote())) {
        TakeClipboardVelocities();
        PreviewStep();
      }
      return;
    case kRegenerateId: Regenerate(); return;
    default: return;
  }
}

void AdjustVelocitiesDialog::RunPreview(AdjustPreview& preview) {
  const VelocitySettings& v = Values();
  // The values are matched by position, so their order must follow the members of
  // VelocityAdjustment.
  const VelocityAdjustment adjustment{v.velocity1, v.velocity2, v.strength1,  v.strength2, v.offset1,
                                      v.offset2,   v.randomize1, v.randomize2, Seed()};
  preview.UpdateInPlace(
      [](LockToken& token, Sequence& sequence) -> std::unique_ptr<UndoItem> {
        return std::make_unique<AdjustVelocitiesAction>(token, sequence);
      },
      [&adjustment](LockToken& token, Sequence& sequence, UndoItem& action) {
        // The cast holds because update receives only the dialog's own action, which the lambda
        // above creates. Recomputing it adds no further undo step.
        static_cast<AdjustVelocitiesAction&>(action).Compute(token, sequence, adjustment);
      });
}
