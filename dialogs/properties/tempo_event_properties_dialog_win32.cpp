/*
 * Edits the time signature, tempo and scale of one tempo event, each of which can be switched off.
 * Load fills the fields from the event, Typed gathers them into Values, and Store turns those into
 * an action on the owning sequence. The scale list, the root list and the twelve key boxes steer
 * one another: a list change redraws the keys through UpdateScaleKeys, and a key change looks for
 * a matching scale in OnKeyBox. shownRow_ and shownRoot_ remember what the keys last showed.
 */
#include "dialogs/properties/tempo_event_properties_dialog.h"

#include <windows.h>

#include <memory>
#include <string>

#include "actions/events/new_event_action.h"
#include "actions/properties/event_property_actions.h"
#include "dialogs/properties/property_fields.h"
#include "gui/widgets/widget_event.h"
#include "model/events/event.h"
#include "model/events/event_texts.h"
#include "model/events/scale_table.h"
#include "model/sequences/sequence.h"

namespace {

// Stands for no scale. Twelve key boxes reach 0x0FFF at most, so no choice of keys can collide
// with it.
constexpr std::uint16_t kNoScaleMask = 0xFFFF;

// Start-focus indexes this dialog picks for itself.
enum Focus { kFocusTempo = 0, kFocusNumerator = 1, kFocusScaleList = 2 };

void BindStepped(WindowBase& window, EditControl& field, int id, double minimum, double maximum) {
  field.Bind(window, id, kControlNumeric | kControlBuddy);
  field.SetRange(minimum, maximum);
}

// Treats a missing text as an empty one, so that SameAsEvent finds them equal.
std::wstring TextOf(const wchar_t* text) { return text != nullptr ? text : L""; }

std::int64_t SystemMilliseconds() { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace

// The event is held by reference and must outlive the dialog. Without a clock from the caller, tap
// tempo uses the system's tick count.
TempoEventPropertiesDialog::TempoEventPropertiesDialog(Sequence& owner, TempoEvent& event, bool isNew,
                                                       MillisecondClock clock)
    : PropertyDialog(kResourceId, position),
      target_(&owner),
      event_(event),
      isNew_(isNew),
      clock_(clock ? std::move(clock) : MillisecondClock(&SystemMilliseconds)) {
  signature_.Bind(*this, kSignatureId, 0);
  BindStepped(*this, numerator_, kNumeratorId, 1, 64);
  BindStepped(*this, denominator_, kDenominatorId, 1, 64);
  tempoEnabled_.Bind(*this, kTempoEnabledId, 0);
  BindStepped(*this, tempo_, kTempoId, 10, 500);
  preview_.Bind(*this, kPreviewId, 0);
  scaleEnabled_.Bind(*this, kScaleEnabledId, 0);
  scaleList_.Bind(*this, kScaleListId, 0);
  rootList_.Bind(*this, kRootListId, 0);
  for (std::size_t i = 0; i < keys_.size(); ++i) keys_[i].Bind(*this, kKeyIds[i], 0);
  scaleName_.Bind(*this, kScaleNameId, 0);
}

// Answers the indexes that Load puts into startFocus.
ControlWrapper* TempoEventPropertiesDialog::StartField(int index) {
  switch (index) {
    case kFocusTempo: return &tempo_;
    case kFocusNumerator: return &numerator_;
    case kFocusScaleList: return &scaleList_;
    default: return nullptr;
  }
}

// The root's box is disabled so that a scale cannot lose its root by a click. With no scale the
// boxes are cleared as well as disabled.
void TempoEventPropertiesDialog::ShowKeys(std::uint16_t mask, int root, bool scale) {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    keys_[i].SetEnabled(scale && static_cast<int>(i) != root);
    keys_[i].SetChecked(scale && (mask >> i & 1u) != 0);
  }
}

// Leaves out the key boxes, whose state also depends on the root and is set by ShowKeys.
void TempoEventPropertiesDialog::EnableScale(bool on) {
  scaleList_.SetEnabled(on);
  rootList_.SetEnabled(on);
  scaleName_.SetEnabled(on);
}

void TempoEventPropertiesDialog::Load(LockToken& /*token*/) {
  // A stale dialog trusts the event no more: the fields keep the template's.
  if (!isNew_ && target_.Current() == nullptr) return;
  const TempoEvent& e = event_;
  // A zero numerator or tempo means the event does not set that part.
  const bool hasSignature = e.numerator != 0, hasTempo = e.tempo != 0;
  // The notes are stored signed, so they are cast before the comparison; -1 would not equal 0xFFFF
  // otherwise.
  const bool hasScale = static_cast<std::uint16_t>(e.scaleNotes) != kNoScaleMask;
  // Parts the event lacks show 4/4 and 120 in disabled fields, ready for when their box is ticked.
  numerator_.SetValue(hasSignature ? e.numerator : 4);
  denominator_.SetValue(hasSignature ? ShownDenominator(e.denominatorShift) : 4);
  // Stored in ten-thousandths: 1200000 shows as 120.
  tempo_.SetValue(hasTempo ? e.tempo / 10000.0 : 120.0);
  signature_.SetChecked(hasSignature);
  tempoEnabled_.SetChecked(hasTempo);
  scaleEnabled_.SetChecked(hasScale);
  numerator_.SetEnabled(hasSignature);
  denominator_.SetEnabled(hasSignature);
  tempo_.SetEnabled(hasTempo);

  const auto mask = static_cast<std::uint16_t>(e.scaleNotes);
  // The remainder keeps the root within the rows of the root list.
  const int root = hasScale ? e.scaleRoot % scale_table::kRoots : 0;
  const int row = hasScale ? ScaleRowOf(mask, root) : scale_table::kNoScale;
  // chosenRow_ is the row the user picked, while shownRow_ also follows rows selected by the key
  // boxes.
  chosenRow_ = shownRow_ = row;
  shownRoot_ = root;
  EnableScale(hasScale);
  ShowKeys(mask, root, hasScale);
  scaleList_.Clear();
  for (int s = 0; s < scale_table::kScales; ++s) scaleList_.AddItem(scale_table::ScaleAt(s).listText);
  rootList_.Clear();
  for (int r = 0; r < scale_table::kRoots; ++r) rootList_.AddItem(scale_table::RootName(r));
  // Selected after the lists are filled, since the rows must exist first.
  scaleList_.Select(row);
  rootList_.Select(root);
  WriteFieldText(scaleName_, hasScale ? TextOf(e.text) : scale_table::ScaleAt(0).listText);
  preview_.SetChecked(false);

  // Focus goes to the first part the event has, tempo before signature before scale; with none,
  // startFocus is left alone.
  if (hasTempo)
    startFocus = kFocusTempo;
  else if (hasSignature)
    startFocus = kFocusNumerator;
  else if (hasScale)
    startFocus = kFocusScaleList;
}

// Bit i stands for key i counted from C: C, E and G give 1 + 16 + 128 = 145.
std::uint16_t TempoEventPropertiesDialog::KeyBoxMask() const {
  std::uint16_t mask = 0;
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].IsChecked()) mask = static_cast<std::uint16_t>(mask | 1u << i);
  return mask;
}

int TempoEventPropertiesDialog::SelectedRoot() const { return rootList_.GetSelection(); }

// Redraws the keys for the selected row and root. Custom keys have no table entry, so the ticked
// ones are moved from shownRoot_ to the new root, which is why shownRoot_ is updated last.
void TempoEventPropertiesDialog::UpdateScaleKeys() {
  const int row = scaleList_.GetSelection();
  const int root = SelectedRoot();
  const std::uint16_t mask = row == scale_table::kCustomScale ? MovedCustomKeys(KeyBoxMask(), shownRoot_, root)
                                                              : scale_table::KeyMask(row, root);
  ShowKeys(mask, root, true);
  // A new root alone does not replace the name of a custom scale, so a typed name survives; rows
  // after the custom one get a new name with each update.
  if (row != shownRow_ || row > scale_table::kCustomScale) WriteFieldText(scaleName_, ScaleShortName(row, root));
  shownRow_ = row;
  shownRoot_ = root;
}

void TempoEventPropertiesDialog::OnKeyBox() {
  // Once the user has picked the custom row, keys can be ticked freely without the list jumping to
  // a known scale.
  if (chosenRow_ == scale_table::kCustomScale) return;
  const std::uint16_t mask = KeyBoxMask();
  if (mask == 0) {
    scaleList_.Select(scale_table::kNoScale);
  } else if (const std::optional<ScaleRowMatch> match = MatchingScale(mask)) {
    // A match may lie on another root, so both lists move.
    scaleList_.Select(match->row);
    rootList_.Select(match->root);
  } else {
    // Already on the custom row, so the keys and the name stay as they are. chosenRow_ is not
    // touched in this method, so a later tick can still find a known scale.
    if (scaleList_.GetSelection() == scale_table::kCustomScale) return;
    scaleList_.Select(scale_table::kCustomScale);
  }
  UpdateScaleKeys();
}

void TempoEventPropertiesDialog::Tap() {
  // When the tap yields no tempo, the field keeps its value.
  if (const std::optional<double> bpm = tap_.Tap(clock_())) tempo_.SetValue(*bpm);
}

void TempoEventPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  switch (controlId) {
    case kSignatureId:
      numerator_.SetEnabled(signature_.IsChecked());
      denominator_.SetEnabled(signature_.IsChecked());
      return;
    case kTempoEnabledId:
      tempo_.SetEnabled(tempoEnabled_.IsChecked());
      return;
    case kScaleEnabledId:
      EnableScale(scaleEnabled_.IsChecked());
      // Switching on redraws the keys from the lists; switching off disables the boxes but leaves
      // their ticks.
      if (scaleEnabled_.IsChecked())
        UpdateScaleKeys();
      else
        for (CheckBoxControl& key : keys_) key.SetEnabled(false);
      return;
    case kDenominatorId:
      // Waits for the end of the edit, so that a number is not replaced while half typed, such as
      // the 1 of 16.
      if (event.code == kEventEditEnded) {
        const int power = SignatureDenominator(denominator_.GetValue());
        if (power != static_cast<int>(denominator_.GetValue())) denominator_.SetValue(power);
      }
      return;
    case kScaleListId:
      chosenRow_ = scaleList_.GetSelection();
      UpdateScaleKeys();
      return;
    case kRootListId:
      UpdateScaleKeys();
      return;
    case kTapId:
      Tap();
      return;
    default:
      for (int id : kKeyIds)
        if (id == controlId) OnKeyBox();
      return;
  }
}

// Parts switched off keep the defaults of Values, zero or a mask of 0xFFFF, which are the marks
// Load reads as absent.
TempoEventPropertiesDialog::Values TempoEventPropertiesDialog::Typed() const {
  Values v;
  if (signature_.IsChecked()) {
    v.numerator = static_cast<std::uint8_t>(SignatureNumerator(numerator_.GetValue()));
    v.denominator = static_cast<std::uint8_t>(SignatureDenominator(denominator_.GetValue()));
  }
  if (tempoEnabled_.IsChecked()) v.tempo = StoredTempo(tempo_.GetValue());
  if (scaleEnabled_.IsChecked()) {
    v.root = static_cast<std::uint8_t>(SelectedRoot());
    v.mask = KeyBoxMask();
    v.name = scaleName_.GetText();
  }
  return v;
}

// Compares in stored units, so display rounding plays no part. The denominator is skipped when
// there is no signature, as it has no meaning then.
bool TempoEventPropertiesDialog::SameAsEvent(const Values& v) const {
  const TempoEvent& e = event_;
  return v.numerator == e.numerator &&
         (v.numerator == 0 || v.denominator == static_cast<std::uint8_t>(e.Denominator())) && v.tempo == e.tempo &&
         v.root == e.scaleRoot && v.mask == static_cast<std::uint16_t>(e.scaleNotes) && v.name == TextOf(e.text);
}

void TempoEventPropertiesDialog::Store(LockToken& token) {
  // A new event is not in the owner's list yet, so the owner is asked for with Existing instead of
  // Current.
  Sequence* owner = isNew_ ? target_.Existing() : target_.Current();
  if (owner == nullptr) return;
  const Values v = Typed();
  const auto mask = static_cast<std::int16_t>(v.mask);
  if (isNew_) {
    event_.numerator = v.numerator;
    event_.denominatorShift = DenominatorExponent(v.denominator);
    event_.tempo = v.tempo;
    event_.scaleRoot = v.root;
    event_.scaleNotes = mask;
    event_.SetText(v.name.c_str());
    // The clone is made after the fields are written and goes to the action, while the opener
    // keeps its own event.
    owner->PerformAction(token, std::make_unique<NewEventAction>(Event::Clone(&event_), false, true));
    return;
  }
  // OK without a change performs no action.
  if (SameAsEvent(v)) return;
  // The event is not altered here; the action receives the new values.
  owner->PerformAction(token, std::make_unique<EditTempoAction>(&event_, v.numerator, v.denominator, v.tempo, v.root,
                                                                mask, v.name));
}
