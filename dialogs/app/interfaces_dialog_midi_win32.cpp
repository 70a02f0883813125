// The MIDI I/O and Control Surfaces pages of the Interfaces dialog.
#include <windows.h>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "dialogs/app/interfaces_dialog.h"
#include "gui/controls/numeric_field.h"

namespace {

constexpr std::wstring_view kSoftwareSynthWarning =
    L"Please note that this software synthesizer may conflict with your audio interface driver.\n\nThe software "
    L"synthesizer will use the sound playback device selected in the Windows control panel.\nThis can block the "
    L"audio output of an ASIO driver that uses the same device.";
constexpr std::wstring_view kPortUsedTwice =
    L"A MIDI interface cannot be assigned as both a MIDI device and a control surface.\n\nPlease adjust your "
    L"selections so that each MIDI interface is selected only once.";
// The position in this table is the value kept in mtcFrameRate: 2 stands for 29.97 fps. Reordering
// the entries would change the meaning of stored settings.
constexpr const wchar_t* kFrameRates[] = {L"24 fps", L"25 fps", L"29.97 fps", L"30 fps"};

void FillSurfaceCombo(ComboBoxControl& combo, const SurfacePortChoice& choice) {
  combo.Clear();
  for (const std::wstring& item : choice.items) combo.AddItem(item);
  combo.Select(choice.selected);
}

// The row of the list's current item, -1 when it has none.
int CurrentRow(const ListBoxControl& list, std::size_t rows) {
  // Checked against both ends, so a result other than -1 can index the row vector directly.
  const int row = list.GetSelection();
  return row >= 0 && std::size_t(row) < rows ? row : -1;
}

}  // namespace

// Check mark changes in the port lists arrive through onToggled, apart from the events that
// OnMidiControlEvent handles.
void InterfacesDialog::BindMidiPages() {
  midiInputs_.Bind(*this, kMidiInputsId, 0);
  midiInputs_.onToggled = [this](int row) { OnMidiPortChecked(false, row); };
  midiOutputs_.Bind(*this, kMidiOutputsId, 0);
  midiOutputs_.onToggled = [this](int row) { OnMidiPortChecked(true, row); };
  useStamps_.Bind(*this, kUseStampsId, 0);
  sendMtc_.Bind(*this, kSendMtcId, 0);
  sendClock_.Bind(*this, kSendClockId, 0);
  for (const wchar_t* rate : kFrameRates) frameRate_.AddItem(rate);
  frameRate_.Bind(*this, kFrameRateId, 0);
  for (int row = 0; row < kSurfaceRows; ++row) {
    surfaceInputChoice_[std::size_t(row)].Bind(*this, kFirstSurfaceInputId + row, 0);
    surfaceOutputChoice_[std::size_t(row)].Bind(*this, kFirstSurfaceOutputId + row, 0);
    EditControl& offset = surfaceOffset_[std::size_t(row)];
    offset.SetRange(0, kMaxSurfaceOffset);
    // Offset fields use every second id: row 0 has 2733 and row 7 has 2747. The input and output
    // combo boxes use consecutive ids.
    offset.Bind(*this, kFirstSurfaceOffsetId + 2 * row, kControlNumeric);
  }
}

// List items are inserted in the order of midiRows_, so a list position is also the index of its
// row; the other methods rely on that. The port lists and stored surfaces are kept as members
// because ChosenSurfaces later needs the very ones the combo boxes were filled from.
void InterfacesDialog::LoadMidiPages() {
  const SystemMidiPorts ports = services_.midiPorts ? services_.midiPorts() : SystemMidiPorts{};
  midiRows_ = ListMidiPortRows(ports, working_);
  surfaceInputs_ = ports.inputs;
  surfaceOutputs_ = SurfaceOutputPorts(ports);
  midiInputs_.Clear();
  for (const MidiInputRow& row : midiRows_.inputs) midiInputs_.InsertItem(row.setting.name, row.checked ? 1 : 0);
  midiInputs_.Select(0);
  midiOutputs_.Clear();
  for (const MidiOutputRow& row : midiRows_.outputs) midiOutputs_.InsertItem(row.setting.name, row.checked ? 1 : 0);
  midiOutputs_.Select(0);
  frameRate_.Select(working_.mtcFrameRate);

  const std::wstring none = GetText(text_id::text_option_none);
  for (int row = 0; row < kSurfaceRows; ++row) {
    const std::size_t r = std::size_t(row);
    storedSurfaces_[r] = services_.surface ? services_.surface(row) : SurfaceSettings{};
    FillSurfaceCombo(surfaceInputChoice_[r], ListSurfacePort(surfaceInputs_, storedSurfaces_[r].inputInterface, none));
    FillSurfaceCombo(surfaceOutputChoice_[r],
                     ListSurfacePort(surfaceOutputs_, storedSurfaces_[r].outputInterface, none));
    surfaceOffset_[r].SetValue(storedSurfaces_[r].channelOffset);
  }
  // Called last, since both read the rows and the current list items set above.
  ShowMidiInputInfo();
  ShowMidiOutputInfo();
}

// The box shows the opposite of the stored flag: checked means the driver's stamps are used. For
// an unchecked port or no row it is only disabled and keeps its old mark.
void InterfacesDialog::ShowMidiInputInfo() {
  const int row = CurrentRow(midiInputs_, midiRows_.inputs.size());
  SetControlText(kInputNameId, row >= 0 ? midiRows_.inputs[std::size_t(row)].setting.name : std::wstring());
  const bool enabled = row >= 0 && midiRows_.inputs[std::size_t(row)].checked;
  useStamps_.SetEnabled(enabled);
  if (enabled) useStamps_.SetChecked(!midiRows_.inputs[std::size_t(row)].setting.ignoreDriverStamps);
}

void InterfacesDialog::ShowMidiOutputInfo() {
  const int row = CurrentRow(midiOutputs_, midiRows_.outputs.size());
  SetControlText(kOutputNameId, row >= 0 ? midiRows_.outputs[std::size_t(row)].setting.name : std::wstring());
  const bool enabled = row >= 0 && midiRows_.outputs[std::size_t(row)].checked;
  sendMtc_.SetEnabled(enabled);
  sendClock_.SetEnabled(enabled);
  // The frame rate can be changed only while the current port is checked and sends MTC. Testing
  // enabled first keeps a row of -1 from being used as an index.
  frameRate_.SetEnabled(enabled && midiRows_.outputs[std::size_t(row)].setting.mtc);
  if (!enabled) return;
  sendMtc_.SetChecked(midiRows_.outputs[std::size_t(row)].setting.mtc);
  sendClock_.SetChecked(midiRows_.outputs[std::size_t(row)].setting.timingClock);
}

// Copies the mark from the list into the row, then refreshes the details, which may belong to
// another row than the toggled one if the selection differs.
void InterfacesDialog::OnMidiPortChecked(bool outputs, int row) {
  EnableApply(true);
  if (!outputs) {
    if (row >= 0 && std::size_t(row) < midiRows_.inputs.size())
      midiRows_.inputs[std::size_t(row)].checked = midiInputs_.GetCheck(row) == 1;
    ShowMidiInputInfo();
    return;
  }
  if (row < 0 || std::size_t(row) >= midiRows_.outputs.size()) return;
  MidiOutputRow& output = midiRows_.outputs[std::size_t(row)];
  output.checked = midiOutputs_.GetCheck(row) == 1;
  ShowMidiOutputInfo();
  // Comes after the row is stored and shown, and only when a synthesizer is switched on, not off.
  if (output.checked && output.softwareSynth && services_.showWarning) services_.showWarning(kSoftwareSynthWarning);
}

// Returns true when the id belongs to these two pages. Stamps, MTC and clock go into the current
// row at once, while the frame rate and the surface controls only enable Apply and are read when
// the choices are collected.
bool InterfacesDialog::OnMidiControlEvent(int controlId) {
  const int input = CurrentRow(midiInputs_, midiRows_.inputs.size());
  const int output = CurrentRow(midiOutputs_, midiRows_.outputs.size());
  switch (controlId) {
    case kMidiInputsId: ShowMidiInputInfo(); return true;
    case kMidiOutputsId: ShowMidiOutputInfo(); return true;
    case kUseStampsId:
      if (input >= 0) midiRows_.inputs[std::size_t(input)].setting.ignoreDriverStamps = !useStamps_.IsChecked();
      EnableApply(true);
      return true;
    case kSendMtcId:
      if (output >= 0) midiRows_.outputs[std::size_t(output)].setting.mtc = sendMtc_.IsChecked();
      // Refreshed because the frame rate box is enabled or disabled by the MTC flag just stored.
      ShowMidiOutputInfo();
      EnableApply(true);
      return true;
    case kSendClockId:
      if (output >= 0) midiRows_.outputs[std::size_t(output)].setting.timingClock = sendClock_.IsChecked();
      EnableApply(true);
      return true;
    case kFrameRateId: EnableApply(true); return true;
    default: break;
  }
  // One range covers all surface controls: offsets and their up-downs from 2733, inputs from 2749
  // and outputs from 2757 to 2764.
  if (controlId >= kFirstSurfaceOffsetId && controlId <= kLastSurfaceControlId) {
    EnableApply(true);
    return true;
  }
  return false;
}

// Builds the rows from the controls without changing anything stored. The stored port name is
// passed along with each selection, and the typed offset is read within 0 to kMaxSurfaceOffset.
std::vector<SurfaceSettings> InterfacesDialog::ChosenSurfaces() const {
  std::vector<SurfaceSettings> rows;
  for (int row = 0; row < kSurfaceRows; ++row) {
    const std::size_t r = std::size_t(row);
    SurfaceSettings chosen;
    chosen.inputInterface =
        SurfacePortOf(surfaceInputs_, surfaceInputChoice_[r].GetSelection(), storedSurfaces_[r].inputInterface);
    chosen.outputInterface =
        SurfacePortOf(surfaceOutputs_, surfaceOutputChoice_[r].GetSelection(), storedSurfaces_[r].outputInterface);
    chosen.channelOffset = static_cast<std::int32_t>(
        NumericFieldValue(surfaceOffset_[r].GetText(), {}, NumericRange{0, double(kMaxSurfaceOffset)}));
    rows.push_back(std::move(chosen));
  }
  return rows;
}

// True means a conflict was found, even when there is no showError to report it.
bool InterfacesDialog::SurfacesShareMidiPorts() {
  if (!SurfaceSharesMidiPort(ChosenSurfaces(), midiRows_)) return false;
  if (services_.showError) services_.showError(kPortUsedTwice);
  return true;
}

// The result covers only the MIDI port rows: a new frame rate or surface choice does not show in
// it. Surfaces go straight to setSurface and not into working_, so they take effect outside the
// copy as soon as this runs.
bool InterfacesDialog::CollectMidiAndSurfaces() {
  const bool changed = CollectMidiRows(midiRows_, working_);
  working_.mtcFrameRate = static_cast<std::uint8_t>(frameRate_.GetSelection());
  const std::vector<SurfaceSettings> surfaces = ChosenSurfaces();
  if (services_.setSurface)
    for (int row = 0; row < kSurfaceRows; ++row) services_.setSurface(row, surfaces[std::size_t(row)]);
  return changed;
}
