/*
 * Runs the Adjust Timing dialog: its controls write into Values(), and ActionSettings turns those
 * into what the action takes. RunPreview hands them to a new AdjustTimingAction that replaces the
 * previewed one. List positions are stored directly as grid choice and quantize mode, so the lists
 * must be filled in number order. For a nested sequence, outer_ tells whether the outer
 * arrangement still exists before a step uses nesting_.
 */
#include "dialogs/edit/adjust_timing_dialog.h"

#include <memory>
#include <vector>

#include "actions/events/event_action_support.h"
#include "actions/timing/adjust_timing_action.h"
#include "dialogs/edit/adjust_timing_choices.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"

namespace {

std::vector<AdjustFieldSpec> TimingFields() {
  std::vector<AdjustFieldSpec> fields;
  // One index joins three arrays, so kEditIds and kKnobIds must follow the order of
  // kAdjustTimingFields.
  for (std::size_t i = 0; i < kAdjustTimingFields.size(); ++i) {
    const AdjustTimingField& f = kAdjustTimingFields[i];
    fields.push_back({AdjustTimingDialog::kEditIds[i], AdjustTimingDialog::kKnobIds[i], f.minimum, f.maximum,
                      f.defaultValue});
  }
  return fields;
}

// A selected note, sequence event or sound event.
bool SelectionHasLength(const Sequence& sequence) {
  for (const Event* e : CollectSelectedEvents(sequence))
    if (e->IsNote() || e->IsSeq() || e->IsSound()) return true;
  return false;
}

}  // namespace

bool& AdjustTimingDialog::FromOriginalTiming() {
  // One flag serves every dialog of the run: it starts as true, and callers change it through the
  // returned reference.
  static bool on = true;
  return on;
}

AdjustTimingDialog::AdjustTimingDialog(LockToken& /*token*/, Sequence& sequence, std::int32_t editorGrid)
    : AdjustDialogOf(sequence, TimingFields(), AdjustValuesOf(Values(), kAdjustTimingFields)),
      editorGrid_(editorGrid),
      hasLength_(::SelectionHasLength(sequence)) {
  grid_.Bind(*this, kGridId, 0);
  mode_.Bind(*this, kModeId, 0);
  strengthLabel_.Bind(*this, kStrengthLabelId, 0);
  randomizeLabel_.Bind(*this, kRandomizeLabelId, 0);
  originalTiming_.Bind(*this, kOriginalTimingId, 0);
}

AdjustTimingDialog::AdjustTimingDialog(LockToken& token, Sequence& sequence, const TimingNesting& nesting,
                                       std::int32_t editorGrid)
    : AdjustTimingDialog(token, sequence, editorGrid) {
  nesting_ = nesting;
  nested_ = nesting.outer != nullptr;
  // The reference takes a non-const object, hence the cast; the destructor resets it.
  if (nested_) outer_.Set(const_cast<Sequence*>(nesting.outer));
}

AdjustTimingDialog::~AdjustTimingDialog() { outer_.Reset(); }

bool AdjustTimingDialog::OnInitDialog() {
  grid_.Clear();
  for (std::int32_t choice = 0; choice < grid_choice::kCount; ++choice)
    grid_.AddItem(GridChoiceText(choice, editorGrid_));
  // Entries were added from choice 0 upward, so the choice is also the position to select.
  grid_.Select(Values().gridChoice);
  mode_.Clear();
  for (std::int32_t mode = 0; mode < quantize_mode::kCount; ++mode) mode_.AddItem(QuantizeModeText(mode));
  return AdjustDialog::OnInitDialog();
}

void AdjustTimingDialog::ShowValues() {
  originalTiming_.SetChecked(FromOriginalTiming());
  EnableSwing();
  ShowModeView();
}

void AdjustTimingDialog::ShowModeView() {
  const QuantizeModeView view = ViewOfQuantizeMode(Values().quantizeMode, hasLength_);
  // Without a length the list shows "Quantize start", but Values() keeps the chosen mode for a
  // later selection that has one.
  mode_.Select(hasLength_ ? Values().quantizeMode : quantize_mode::kStart);
  mode_.SetEnabled(view.modeListEnabled);
  strengthLabel_.SetText(view.strengthLabel);
  randomizeLabel_.SetText(view.randomizeLabel);
  EnableField(kStrength1, view.startEdits);
  EnableField(kRandomize1, view.startEdits);
  EnableField(kStrength2, view.endEdits);
  EnableField(kRandomize2, view.endEdits);
}

void AdjustTimingDialog::EnableSwing() {
  EnableField(kSwing, SwingAllowed(GridChoiceCode(Values().gridChoice, editorGrid_)));
}

AdjustTimingSettings AdjustTimingDialog::ActionSettings() const {
  AdjustTimingSettings s = Values();
  // The kept choice may mean "editor grid"; the action needs the actual code, so it is worked out
  // here from the current editorGrid_.
  s.grid = GridChoiceCode(s.gridChoice, editorGrid_);
  s.fromUnadjusted = FromOriginalTiming();
  s.seed = Seed();
  return s;
}

void AdjustTimingDialog::RunPreview(AdjustPreview& preview) {
  // A nested target whose outer arrangement is gone has no grid left.
  if (nested_ && outer_.Get() == nullptr) return;
  const AdjustTimingSettings settings = ActionSettings();
  const TimingNesting nesting = nesting_;
  // Replace undoes the dialog's own last action before it calls this, so the new action is built
  // on the sequence without it. The captured references hold because Replace calls it before
  // returning.
  preview.Replace([&](LockToken& token, Sequence& sequence) -> std::unique_ptr<UndoItem> {
    return std::make_unique<AdjustTimingAction>(token, nesting, sequence, settings);
  });
}

void AdjustTimingDialog::Apply() {
  // There must be an action to keep, so one is requested if none has been performed.
  if (!Preview().HasAction()) PreviewStep(true);
  // Keep clears the stamp, so the PreviewStep below cannot take the applied action back and adds a
  // new one after it.
  Preview().Keep();
  // Must come before the next PreviewStep: with the flag still on, that step would start from the
  // original timing again instead of the applied one.
  FromOriginalTiming() = false;
  originalTiming_.SetChecked(false);
  PreviewStep();
}

void AdjustTimingDialog::OnOtherControl(int controlId, WidgetEvent& /*event*/) {
  switch (controlId) {
    case kGridId:
      // A negative selection means no entry is chosen; the kept choice then stays.
      if (const int choice = grid_.GetSelection(); choice >= 0) Values().gridChoice = choice;
      EnableSwing();
      PreviewStep();
      return;
    case kModeId:
      if (const int mode = mode_.GetSelection(); mode >= 0) Values().quantizeMode = mode;
      // Labels and enabled edits depend on the mode, so they are refreshed along with it.
      ShowModeView();
      PreviewStep();
      return;
    case kOriginalTimingId:
      FromOriginalTiming() = originalTiming_.IsChecked();
      PreviewStep();
      return;
    case kRegenerateId: Regenerate(); return;
    case kApplyId:
      Apply();
      return;
    default: return;
  }
}
