/*
 * Carries an arrangement's values between its getters and setters and the dialog's controls.
 * Constructors bind the controls, Load fills them, and Store writes them back under the lock token
 * it is given. The base dialog handles the settings common to both dialogs, and the
 * new-arrangement dialog adds the time base and the track counts. The arrangement is held through
 * an object reference and fetched anew each time, so Load and Store both allow for its being null.
 */
#include "dialogs/properties/arrangement_properties_dialog.h"

#include <utility>

#include "devices/audio/audio_manager.h"
#include "dialogs/properties/arrangement_settings.h"
#include "dialogs/properties/property_fields.h"
#include "model/arrangement/arrangement.h"

namespace {

// Cleared first, so that loading again does not double the rows.
void FillList(ComboBoxControl& list, std::span<const wchar_t* const> texts) {
  list.Clear();
  for (const wchar_t* text : texts) list.AddItem(text);
}

void BindCount(WindowBase& window, EditControl& field, int id, int maximum) {
  field.Bind(window, id, kControlNumeric | kControlBuddy);
  field.SetRange(0, maximum);
}

}  // namespace

ArrangementSettingsDialog::ArrangementSettingsDialog(int resourceId, RememberedPosition& classPosition,
                                                     Arrangement& arrangement)
    : PropertyDialog(resourceId, classPosition) {
  arrangement_.Set(&arrangement);
  name_.Bind(*this, kNameId, 0);
  sampleRate_.Bind(*this, kSampleRateId, 0);
  monoPanning_.Bind(*this, kMonoPanningId, 0);
  meterScale_.Bind(*this, kMeterScaleId, 0);
  meterWindow_.Bind(*this, kMeterWindowId, kControlNumeric);
  meterWindow_.SetRange(kRmsWindowMinimum, kRmsWindowMaximum);
}

ArrangementSettingsDialog::~ArrangementSettingsDialog() { arrangement_.Reset(); }

Arrangement* ArrangementSettingsDialog::EditedArrangement() const {
  return static_cast<Arrangement*>(arrangement_.Get());
}

void ArrangementSettingsDialog::Load(LockToken& /*token*/) {
  const Arrangement* arrangement = EditedArrangement();
  if (arrangement == nullptr) return;
  WriteNameField(name_, arrangement->GetName());
  // The list is kept as a member because Store turns the selected row back into a rate through it;
  // the rows added below must stay in the same order.
  rates_ = ArrangementRateChoices(AudioManager::StandardRates(), arrangement->GetSampleRate());
  sampleRate_.Clear();
  for (const std::int32_t rate : rates_) sampleRate_.AddItem(RateChoiceText(rate));
  // A rate of zero or less is not added to the choices, so the row is then normally -1.
  sampleRate_.Select(RowOfRate(rates_, arrangement->GetSampleRate()));
  FillList(monoPanning_, MonoPanLawTexts());
  monoPanning_.Select(MonoPanLawRow(arrangement->GetMonoPanLaw()));
  FillList(meterScale_, RmsMeterScaleTexts());
  // The meter scale is stored as the row number itself, so reordering its texts would change what
  // stored values mean.
  meterScale_.Select(arrangement->GetRmsMeterScale());
  meterWindow_.SetValue(arrangement->GetRmsMeterWindow());
}

void ArrangementSettingsDialog::Store(LockToken& token) {
  Arrangement* arrangement = EditedArrangement();
  if (arrangement == nullptr) return;
  StoreName(token, *arrangement);
  StoreSettings(token, *arrangement);
}

void ArrangementSettingsDialog::StoreName(LockToken& token, Arrangement& arrangement) const {
  arrangement.SetName(token, name_.GetText());
}

void ArrangementSettingsDialog::StoreSettings(LockToken& token, Arrangement& arrangement) const {
  arrangement.SetSampleRate(token, RateOfRow(rates_, sampleRate_.GetSelection()));
  // The law written is the row's exact value: a stored -350 loads as row 1 and is written back as
  // -300 even when the user changed nothing.
  arrangement.SetMonoPanLaw(token, MonoPanLawOfRow(monoPanning_.GetSelection()));
  arrangement.SetRmsMeterScale(token, meterScale_.GetSelection());
  arrangement.SetRmsMeterWindow(token, static_cast<int>(meterWindow_.GetValue()));
}

ArrangementPropertiesDialog::ArrangementPropertiesDialog(Arrangement& arrangement)
    : ArrangementSettingsDialog(kResourceId, position, arrangement) {}

NewArrangementPropertiesDialog::NewArrangementPropertiesDialog(DatabaseObject* project, Arrangement& arrangement,
                                                               ArrangementTrackMaker makeTracks)
    : ArrangementSettingsDialog(kResourceId, position, arrangement), makeTracks_(std::move(makeTracks)) {
  project_.Set(project);
  musical_.Bind(*this, kMusicalId, 0);
  linear_.Bind(*this, kLinearId, 0);
  BindCount(*this, audioTracks_, kAudioTracksId, NewArrangementCounts::kMaximumAudioTracks);
  BindCount(*this, busSends_, kBusSendsId, NewArrangementCounts::kMaximumBusSends);
}

// The base part loads first. The two time base boxes get opposite states, while the counts come
// from the run-wide record and so are filled in even when the arrangement is null.
void NewArrangementPropertiesDialog::Load(LockToken& token) {
  ArrangementSettingsDialog::Load(token);
  if (const Arrangement* arrangement = EditedArrangement()) {
    musical_.SetChecked(arrangement->IsTickBased());
    linear_.SetChecked(!arrangement->IsTickBased());
  }
  const NewArrangementCounts& counts = RememberedNewArrangementCounts();
  audioTracks_.SetValue(counts.audioTracks);
  busSends_.SetValue(counts.busSends);
}

// Does not call the base Store but repeats its two halves, so that the time base is set between
// the name and the other settings.
void NewArrangementPropertiesDialog::Store(LockToken& token) {
  Arrangement* arrangement = EditedArrangement();
  if (arrangement == nullptr) return;
  StoreName(token, *arrangement);
  // Only the musical box is read; the linear one is taken as its opposite.
  arrangement->SetTickBased(token, musical_.IsChecked());
  StoreSettings(token, *arrangement);
  // A reference to the run-wide record, so the assignments below are what the next new-arrangement
  // dialog starts with, even if no tracks are made now.
  NewArrangementCounts& counts = RememberedNewArrangementCounts();
  counts.audioTracks = static_cast<int>(audioTracks_.GetValue());
  counts.busSends = static_cast<int>(busSends_.GetValue());
  auto* project = static_cast<DatabaseObject*>(project_.Get());
  // Comes last, so that the maker finds the arrangement with its name, time base and sample rate
  // already set.
  if (project != nullptr && makeTracks_) makeTracks_(token, *project, *arrangement, counts.audioTracks, counts.busSends);
}
