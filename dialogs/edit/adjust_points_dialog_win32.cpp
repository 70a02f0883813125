/*
 * Fits the shared adjust frame to curve points. The parameter's mode filters the settings' table
 * into the frame's fields and values, both in the same order, and decides which action RunPreview
 * creates. The values are the class's statics, so the constructor can put a copied point's value
 * there before the frame shows them. Later changes arrive through OnFieldChanged, which unlinks
 * the clipboard option when the target was set by hand.
 */
#include "dialogs/edit/adjust_points_dialog.h"

#include <memory>
#include <vector>

#include "actions/curves/adjust_points_action.h"
#include "dialogs/properties/property_fields.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"

namespace {

// A row's modes are a set of bits, so one row can belong to several modes.
bool ShownIn(const AdjustPointsField& field, AdjustPointsMode mode) {
  return (field.modes & static_cast<std::uint8_t>(mode)) != 0;
}

// The frame pairs fields with values by index, so this filter and the one in PointsValues must let
// the same rows through. The casts cut the decimals off a row's range and default.
std::vector<AdjustFieldSpec> PointsFields(AdjustPointsMode mode) {
  std::vector<AdjustFieldSpec> fields;
  for (const AdjustPointsField& f : kAdjustPointsFields)
    if (ShownIn(f, mode))
      fields.push_back({f.editId, f.knobId, static_cast<std::int32_t>(f.minimum), static_cast<std::int32_t>(f.maximum),
                        static_cast<std::int32_t>(f.defaultValue),
                        f.fractional ? AdjustFieldReading::kDecimals : AdjustFieldReading::kRounded});
  return fields;
}

// Refers to the statics themselves, so each edit or drag writes straight into the settings that
// SaveSettings stores.
std::vector<AdjustValueRef> PointsValues(AdjustPointsMode mode) {
  std::vector<AdjustValueRef> values;
  for (const AdjustPointsField& f : kAdjustPointsFields)
    if (ShownIn(f, mode)) values.emplace_back(AdjustPointsDialog::Values().*f.member);
  return values;
}

const wchar_t* UnitText(AdjustPointsMode mode) {
  switch (mode) {
    case AdjustPointsMode::kDecibel: return L"dB";
    case AdjustPointsMode::kMidi: return L"";
    case AdjustPointsMode::kPercent: break;
  }
  return L"%";
}

}  // namespace

// The mode is worked out again for each base argument because mode_ is not yet initialized while
// the base class is constructed.
AdjustPointsDialog::AdjustPointsDialog(LockToken& /*token*/, Sequence& sequence, const Parameter* parameter,
                                       const ObjectClipboard* clipboard)
    : AdjustDialogOf(sequence, PointsFields(AdjustPointsModeOf(parameter)), PointsValues(AdjustPointsModeOf(parameter))),
      mode_(AdjustPointsModeOf(parameter)) {
  clipboardBox_.Bind(*this, kClipboardId, Values().clipboard);
  valueUnit_.Bind(*this, kValueUnitId, 0);
  offsetUnit_.Bind(*this, kOffsetUnitId, 0);
  if (clipboard != nullptr)
    for (const ClipboardEvent& copied : clipboard->Events()) {
      // Other kinds of copied events are passed over; the search ends at the first point.
      if (copied.event == nullptr || copied.event->Kind() != EventKind::Point) continue;
      clipboardValue_ = PointValueInMode(mode_, static_cast<const PointEvent*>(copied.event)->value);
      break;
    }
  // Written directly and not through SetField, which would call OnFieldChanged and switch the
  // option off again. The frame's OnInitDialog then shows this value and uses it in the first
  // preview.
  if (Values().clipboard && HasClipboardValue()) Values().*AdjustPointsSettings::TargetOf(mode_) = *clipboardValue_;
}

bool AdjustPointsDialog::OnInitDialog() {
  clipboardBox_.Show(HasClipboardValue());
  valueUnit_.SetText(UnitText(mode_));
  offsetUnit_.SetText(UnitText(mode_));
  AdjustDialog::OnInitDialog();
  FocusField(FieldEdit(kValue));
  // By the WM_INITDIALOG convention, false keeps the focus just set; true would let the system
  // choose the control.
  return false;
}

// Runs for typing, spinning, knob drags and Ctrl clicks alike, and also for the SetField call in
// OnOtherControl.
void AdjustPointsDialog::OnFieldChanged(int field) {
  if (field == kValue) clipboardBox_.SwitchOff();
}

void AdjustPointsDialog::OnOtherControl(int controlId, WidgetEvent& /*event*/) {
  switch (controlId) {
    case kClipboardId:
      if (clipboardBox_.Clicked(HasClipboardValue())) {
        SetField(kValue, *clipboardValue_);
        // SetField has just switched the option off through OnFieldChanged if the value changed,
        // so it is set again.
        clipboardBox_.SwitchOn();
        // Also covers the case where the value was already equal and SetField returned without a
        // preview step.
        PreviewStep();
      }
      return;
    case kRegenerateId: Regenerate(); return;
    default: return;
  }
}

// The first callback creates the action and the second computes it, so the cast in the second
// relies on both naming the same class. As mode_ never changes after construction, one dialog does
// not mix the two action classes.
void AdjustPointsDialog::RunPreview(AdjustPreview& preview) {
  const AdjustPointsSettings& v = Values();
  const std::uint32_t seed = Seed();
  if (mode_ == AdjustPointsMode::kDecibel) {
    preview.UpdateInPlace(
        [](LockToken& token, Sequence& sequence) -> std::unique_ptr<UndoItem> {
          return std::make_unique<AdjustGainPointsAction>(token, sequence);
        },
        [&v, seed](LockToken& token, Sequence& sequence, UndoItem& action) {
          // Target and offset stay in decibels with their decimals; strength and random share go
          // in as whole percents.
          static_cast<AdjustGainPointsAction&>(action).Compute(token, sequence, v.valueDecibel,
                                                               RoundedPercent(v.strength), v.offsetDecibel,
                                                               RoundedPercent(v.randomize), seed);
        });
    return;
  }
  const AdjustPointsArguments a = PointsArgumentsOf(v, mode_);
  preview.UpdateInPlace(
      [](LockToken& token, Sequence& sequence) -> std::unique_ptr<UndoItem> {
        return std::make_unique<AdjustPointsAction>(token, sequence);
      },
      [&a, seed](LockToken& token, Sequence& sequence, UndoItem& action) {
        static_cast<AdjustPointsAction&>(action).Compute(token, sequence, a.target, a.strength, a.offset, a.randomize,
                                                         seed);
      });
}
