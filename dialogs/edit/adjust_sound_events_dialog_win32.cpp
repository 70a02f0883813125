/*
 * Changes gain, pan and fades of an arrangement's selected sound events while the dialog's
 * controls move. The constructor builds the fields from kSoundEventAdjustFields and keeps the fade
 * block of the first copied sound event; OnInitDialog then brings boxes and edits in line with the
 * kept values. A click on a box updates Values() before it asks for a preview step, because
 * RunPreview reads only Values(). Field numbers double as indexes into the field table, so the
 * Field enum and the table must keep the same order.
 */
#include "dialogs/edit/adjust_sound_events_dialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "actions/events/crossfade_events_action.h"
#include "dialogs/properties/property_fields.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event.h"
#include "model/tracks/pan_text.h"

namespace {

using SD = AdjustSoundEventsDialog;

std::vector<AdjustFieldSpec> SoundEventFields() {
  std::vector<AdjustFieldSpec> fields;
  for (const SoundEventAdjustField& f : kSoundEventAdjustFields) {
    AdjustFieldSpec spec{f.editId, f.knobId, f.minimum, f.maximum, f.defaultValue};
    spec.unitsPerShown = f.unitsPerShown;
    // Hundredths of a dB and tenths of a millisecond: the nearest of them.
    spec.reading = f.unitsPerShown > 1 ? AdjustFieldReading::kRounded : AdjustFieldReading::kIntegerPart;
    // Pan is found by its member pointer, wherever its row stands, and this replaces the reading
    // just chosen from the units.
    if (f.member == &SoundEventAdjustSettings::pan) spec.reading = AdjustFieldReading::kText;
    // The decibel knobs move in whole decibels (Shift: hundredths).
    spec.knobStep = f.unitsPerShown;
    fields.push_back(spec);
  }
  return fields;
}

// Strength and offset shape how the copied values apply, not what they are.
bool TakenFromTheClipboard(int field) { return field != SD::kStrength && field != SD::kOffset; }

const SoundEventAdjustField& Row(int field) { return kSoundEventAdjustFields[static_cast<std::size_t>(field)]; }

}  // namespace

AdjustSoundEventsDialog::AdjustSoundEventsDialog(LockToken& /*token*/, Arrangement& arrangement,
                                                 const ObjectClipboard* clipboard)
    : AdjustDialogOf(arrangement, SoundEventFields(), AdjustValuesOf(Values(), kSoundEventAdjustFields)),
      sampleRate_(arrangement.EffectiveSampleRate()) {
  clipboardBox_.Bind(*this, kClipboardId, Values().clipboard);
  for (std::size_t i = 0; i < kSoundEventAdjustFields.size(); ++i)
    if (kSoundEventAdjustFields[i].enableBoxId != 0) enableBoxes_[i].Bind(*this, kSoundEventAdjustFields[i].enableBoxId, 0);
  if (clipboard != nullptr)
    for (const ClipboardEvent& copied : clipboard->Events()) {
      // Entries without an event or of another kind are passed over; if no sound event is left,
      // copied_ stays empty and HasClipboardEvent() is false.
      if (copied.event == nullptr || !copied.event->IsSound()) continue;
      copied_ = SoundEventFade::Of(*static_cast<const SoundEvent*>(copied.event));
      break;
    }
  if (Values().clipboard && HasClipboardEvent()) Values().TakeFrom(*copied_, sampleRate_);
}

bool AdjustSoundEventsDialog::OnInitDialog() {
  clipboardBox_.Show(HasClipboardEvent());
  for (std::size_t i = 0; i < kSoundEventAdjustFields.size(); ++i) {
    const SoundEventAdjustField& row = kSoundEventAdjustFields[i];
    if (row.enableBoxId == 0) continue;
    enableBoxes_[i].SetChecked(Values().*row.enabled);
    EnableByFlag(static_cast<int>(i));
  }
  AdjustDialog::OnInitDialog();
  FocusField(FieldEdit(kGain));
  // By the Win32 dialog convention, false says the focus was set here, so the system does not move
  // it to its default control.
  return false;
}

void AdjustSoundEventsDialog::EnableByFlag(int field) {
  const bool on = Values().*Row(field).enabled;
  EnableField(field, on);
  // A curve has one flag but two edits, so X2 follows X1 through field + 1. This needs each X2 to
  // stay directly after its X1 in Field.
  if (field == kFadeInX1 || field == kFadeOutX1) EnableField(field + 1, on);
}

double AdjustSoundEventsDialog::ReadEdit(int field) {
  if (field != kPan) {
    const double value = AdjustDialog::ReadEdit(field);
    // Decibels and milliseconds show what is kept: the nearest hundredth or tenth.
    const std::int32_t units = Row(field).unitsPerShown;
    // With 100 units per shown one, a value of 123 units belongs to 1.23; if the edit holds 1.234
    // instead, it is rewritten as 1.23.
    if (units > 1 && FieldEdit(field).GetValue() != value / units) ShowEdit(field, value);
    return value;
  }
  // Numbers past the ends are held: a parsed 150 becomes 100, and the edit then shows that.
  const std::int32_t pan = std::clamp(ParsePan(FieldEdit(kPan).GetText()), -100, 100);
  // The edit shows the pan in its own form again.
  WriteFieldText(FieldEdit(kPan), FormatPan(pan));
  return pan;
}

void AdjustSoundEventsDialog::ShowEdit(int field, double value) {
  if (field == kPan)
    WriteFieldText(FieldEdit(kPan), FormatPan(static_cast<int>(value)));
  else
    AdjustDialog::ShowEdit(field, value);
}

void AdjustSoundEventsDialog::OnFieldChanged(int field) {
  // Once the user changes a copied value by hand, the fields no longer match the copied event, so
  // the option goes off.
  if (TakenFromTheClipboard(field)) clipboardBox_.SwitchOff();
}

void AdjustSoundEventsDialog::OnOtherControl(int controlId, WidgetEvent& /*event*/) {
  if (controlId == kClipboardId) {
    if (clipboardBox_.Clicked(HasClipboardEvent())) {
      Values().TakeFrom(*copied_, sampleRate_);
      ShowFields();
      PreviewStep();
    }
    return;
  }
  for (std::size_t i = 0; i < kSoundEventAdjustFields.size(); ++i) {
    const SoundEventAdjustField& row = kSoundEventAdjustFields[i];
    // Id 0 marks a row without a box, so a control with id 0 must not match it.
    if (row.enableBoxId != controlId || row.enableBoxId == 0) continue;
    Values().*row.enabled = enableBoxes_[i].IsChecked();
    EnableByFlag(static_cast<int>(i));
    PreviewStep();
    return;
  }
}

void AdjustSoundEventsDialog::RunPreview(AdjustPreview& preview) {
  // The update lambda refers to this copy; that holds because UpdateInPlace runs it before it
  // returns.
  const SoundEventAdjustSettings values = Values();
  const std::int32_t rate = sampleRate_;
  preview.UpdateInPlace(
      [](LockToken& token, Sequence& sequence) -> std::unique_ptr<UndoItem> {
        return CrossfadeEventsAction::ForAdjustSoundEvents(token, static_cast<Arrangement&>(sequence));
      },
      [&values, rate](LockToken& token, Sequence& sequence, UndoItem& item) {
        auto& action = static_cast<CrossfadeEventsAction&>(item);
        // Each new fade starts from oldFade, not from the previous new one, so repeated steps do
        // not pile up.
        for (std::size_t i = 0; i < action.Count(); ++i)
          action.SetNewFade(i, values.Adjusted(action.At(i).oldFade, rate));
        action.DoRedo(token, sequence);
      });
}
