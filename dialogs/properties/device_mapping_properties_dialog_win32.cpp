/*
 * Moves a device mapping into the dialog's controls and back, and keeps the controls consistent
 * while the user changes them. Load fills the lists and fields, then UpdateControlStates reads the
 * rows through Choices and applies the states and captions worked out from them. OnControlEvent
 * repeats that step after a change. Store writes back in parts, using the port lists and the kept
 * numbers that Load left in the members, so it relies on Load having run. Numbers that count from
 * 0 in the mapping, such as channels and the index, are shown counting from 1.
 */
#include "dialogs/properties/device_mapping_properties_dialog.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/files/path_utils.h"
#include "dialogs/properties/property_dialog_services.h"
#include "dialogs/properties/property_fields.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "storage/projectfile/sound_path_policy.h"

namespace {

// The order is part of the logic: Load selects the row by the mapping's kind, and StoreKind and
// the choice functions test the row numbers 0 to 3.
constexpr const wchar_t* kMappingTypes[] = {L"Audio/MIDI interfaces", L"Mixer bus", L"VST plugin", L"ReWire device"};

int Number(const EditControl& field) { return static_cast<int>(field.GetValue()); }

// The list's rows must match ports.rows one for one, since StorePorts uses the selected row as an
// index into it.
void ShowPorts(ComboBoxControl& list, const MidiPortList& ports) {
  list.Clear();
  for (const std::wstring& row : ports.rows) list.AddItem(row);
  list.Select(ports.selected);
}

std::vector<std::wstring> ConfiguredPorts(MidiDirection direction) {
  const PropertyDialogServices& services = ThePropertyDialogServices();
  // Without the hook no port is configured, so a stored port then appears as the unavailable row.
  return services.configuredMidiPorts ? services.configuredMidiPorts(direction) : std::vector<std::wstring>();
}

std::vector<std::wstring> PresentPorts(MidiDirection direction) {
  MidiDriver* driver = ThePropertyDialogServices().midiDriver;
  return driver != nullptr ? MidiDeviceNames(*driver, direction) : std::vector<std::wstring>();
}

// A plug-in file counts as found only on this machine: a path on another
// machine or a device is not looked at.
bool PluginFileFound(const std::wstring& path) {
  // The order of the tests matters: FileExists comes last, so a network or device path is rejected
  // before the file system is asked.
  return !path.empty() && NetworkHostOf(path).empty() && !HasDevicePrefix(path) && FileExists(path);
}

// The definitions the list offers, in the tree's order.
template <class Visit>
void ForEachDefinition(const DatabaseObject* root, Visit visit) {
  // The visitor returns true to go on and false to stop. Load numbers its rows by this walk and
  // ChosenDefinition counts along it again, so both must use the same order.
  if (root == nullptr) return;
  for (DatabaseObject* o = root->FindFirst(ObjectType::DeviceDefinition); o != nullptr;
       o = DatabaseObject::FindNext(root, o))
    if (!visit(static_cast<DeviceDefinition&>(*o))) return;
}

// For mapping fields without a setter of their own. An unchanged value neither marks the mapping
// modified nor emits the signal, and the field is written first so that listeners read the new
// value. T is deduced from both field and value, so callers must cast to the field's exact type.
template <class T>
void StoreField(LockToken& token, DeviceMap& mapping, T& field, T value, Signal& signal) {
  if (field == value) return;
  field = value;
  mapping.MarkModified(token, true);
  signal.Emit();
}

}  // namespace

// The ranges given to the number fields are those the user sees. Index 1 to 99 stands for a stored
// 0 to 98, channels 1 to 16 for 0 to 15 and first mixer channels 1 to 256 for 0 to 255, while
// transpose and the SysEx numbers are shown as stored.
DeviceMappingPropertiesDialog::DeviceMappingPropertiesDialog(DatabaseObject* root, DeviceMap& mapping)
    : PropertyDialog(kResourceId, position) {
  root_.Set(root);
  mapping_.Set(&mapping);
  name_.Bind(*this, kNameId, 0);
  definition_.Bind(*this, kDefinitionId, 0);
  type_.Bind(*this, kTypeId, 0);
  link_.Bind(*this, kLinkId, 0);
  BindNumberField(*this, index_, kIndexId, 1, 99, kControlBuddy);
  midiInput_.Bind(*this, kMidiInputId, 0);
  midiOutput_.Bind(*this, kMidiOutputId, 0);
  audio_.Bind(*this, kAudioId, 0);
  browse_.Bind(*this, kBrowseId, 0);
  pluginFile_.Bind(*this, kPluginFileId, 0);
  genericEditor_.Bind(*this, kGenericEditorId, 0);
  inputGroup_.Bind(*this, kInputGroupId, 0);
  filter_.Bind(*this, kFilterId, 0);
  BindNumberField(*this, filterChannel_, kFilterChannelId, 1, 16, kControlBuddy);
  BindNumberField(*this, transpose_, kTransposeId, -127, 127, kControlBuddy);
  thru_.Bind(*this, kThruId, 0);
  outputGroup_.Bind(*this, kOutputGroupId, 0);
  BindNumberField(*this, outputChannel_, kOutputChannelId, 1, 16, kControlBuddy);
  BindNumberField(*this, sysExDevice_, kSysExDeviceId, 0, 127, kControlBuddy);
  BindNumberField(*this, sysExVariable1_, kSysExVariable1Id, 0, 255, kControlBuddy);
  BindNumberField(*this, sysExVariable2_, kSysExVariable2Id, 0, 255, kControlBuddy);
  instrument_.Bind(*this, kInstrumentId, 0);
  sourceLabel_.Bind(*this, kSourceLabelId, 0);
  sourceLayout_.Bind(*this, kSourceLayoutId, 0);
  BindNumberField(*this, sourceFirst_, kSourceFirstId, 1, 256, kControlBuddy);
  targetLabel_.Bind(*this, kTargetLabelId, 0);
  targetLayout_.Bind(*this, kTargetLayoutId, 0);
  BindNumberField(*this, targetFirst_, kTargetFirstId, 1, 256, kControlBuddy);
}

DeviceMappingPropertiesDialog::~DeviceMappingPropertiesDialog() {
  mapping_.Reset();
  root_.Reset();
}

// The unchecked cast holds because only the constructor sets mapping_, from a DeviceMap. The
// result can be null, which Load and Store test before using it.
DeviceMap* DeviceMappingPropertiesDialog::EditedMapping() const { return static_cast<DeviceMap*>(mapping_.Get()); }

DatabaseObject* DeviceMappingPropertiesDialog::Root() const { return static_cast<DatabaseObject*>(root_.Get()); }

void DeviceMappingPropertiesDialog::LoadPorts(const DeviceMap& mapping) {
  const std::wstring none = GetText(text_id::text_option_none);
  const std::wstring any = GetText(text_id::text_option_anyinterface);
  const auto inputs = ConfiguredPorts(MidiDirection::Input);
  const auto outputs = ConfiguredPorts(MidiDirection::Output);
  // Kept in a member because StorePorts later needs the same rows and fixedRows to interpret the
  // selection.
  inputPorts_ = MakeMidiPortList(inputs, PresentPorts(MidiDirection::Input), mapping.TakesAnyMidiInput(),
                                 mapping.GetMidiInputPort(), none, any);
  outputPorts_ = MakeMidiPortList(outputs, PresentPorts(MidiDirection::Output), mapping.TakesAnyMidiOutput(),
                                  mapping.GetMidiOutputPort(), none, any);
  ShowPorts(midiInput_, inputPorts_);
  ShowPorts(midiOutput_, outputPorts_);
  audio_.Clear();
  audio_.AddItem(none);
  audio_.AddItem(any);
  // Row 1 means any interface; StorePorts tests for the same number.
  audio_.Select(mapping.UsesAudioInterface() ? 1 : 0);
}

void DeviceMappingPropertiesDialog::Load(LockToken& /*token*/) {
  const DeviceMap* mapping = EditedMapping();
  if (mapping == nullptr) return;
  WriteNameField(name_, mapping->GetName());
  definition_.Clear();
  definition_.AddItem(GetText(text_id::text_option_none));
  int chosen = 0;
  ForEachDefinition(Root(), [&](DeviceDefinition& definition) {
    // Read before AddItem, so the item count is the row this definition is about to take: the
    // third definition finds none plus two others and gets row 3. Without a match chosen stays 0,
    // the none row.
    if (&definition == mapping->GetDeviceDefinition()) chosen = static_cast<int>(definition_.Items().size());
    definition_.AddItem(definition.GetName());
    return true;
  });
  definition_.Select(chosen);
  type_.Clear();
  for (const wchar_t* type : kMappingTypes) type_.AddItem(type);
  type_.Select(static_cast<int>(mapping->GetKind()));
  link_.SetChecked(mapping->GetIndex() >= 0);
  // A negative index means not linked and shows as 1. Widening to 64 bits before adding 1 keeps
  // the largest stored index from overflowing.
  shownIndex_.Show(index_, mapping->GetIndex() >= 0 ? std::int64_t{mapping->GetIndex()} + 1 : 1);
  LoadPorts(*mapping);
  WriteNameField(pluginFile_, mapping->GetDevicePath());
  // The first tint follows the mapping's own missing state; later ones come from TintPluginFile,
  // which looks at the path in the field.
  TintPathField(pluginFile_, mapping->IsMissing());
  genericEditor_.SetChecked(mapping->useGenericEditor);
  filter_.SetChecked(mapping->FiltersOnChannel());
  shownFilterChannel_.Show(filterChannel_, mapping->GetInputChannel() + 1);
  shownTranspose_.Show(transpose_, mapping->GetInputTranspose());
  thru_.SetChecked(mapping->IsThru());
  shownOutputChannel_.Show(outputChannel_, mapping->GetOutputChannel() + 1);
  shownSysExDevice_.Show(sysExDevice_, mapping->sysExDeviceId);
  sysExVariable1_.SetValue(mapping->sysExVariable1);
  sysExVariable2_.SetValue(mapping->sysExVariable2);
  instrument_.SetChecked(mapping->IsInstrument());
  for (ComboBoxControl* list : {&sourceLayout_, &targetLayout_}) {
    list->Clear();
    for (const ChannelLayoutChoice& choice : ChannelLayoutChoices()) list->AddItem(choice.name);
  }
  // Gives -1 for a layout without a row; StoreChannels then keeps the stored layout as long as
  // nothing is chosen.
  sourceLayout_.Select(ChannelLayoutRowOf(mapping->GetInputLayout()));
  targetLayout_.Select(ChannelLayoutRowOf(mapping->GetOutputLayout()));
  shownSourceFirst_.Show(sourceFirst_, mapping->GetFirstInputChannel() + 1);
  shownTargetFirst_.Show(targetFirst_, mapping->GetFirstOutputChannel() + 1);
  // Has to come last, because it reads the selections and checks set above.
  UpdateControlStates();
}

MappingChoices DeviceMappingPropertiesDialog::Choices() const {
  // A list without a selection reports a negative row, which would match none of the row tests, so
  // it is raised to 0.
  auto row = [](const ComboBoxControl& list) { return std::max(0, list.GetSelection()); };
  MappingChoices c;
  c.type = row(type_);
  c.definition = row(definition_);
  c.midiInput = row(midiInput_);
  c.midiOutput = row(midiOutput_);
  c.audio = row(audio_);
  c.source = row(sourceLayout_);
  c.target = row(targetLayout_);
  c.linked = link_.IsChecked();
  c.filter = filter_.IsChecked();
  return c;
}

void DeviceMappingPropertiesDialog::UpdateControlStates() {
  const MappingChoices choices = Choices();
  const MappingControlStates s = MappingControlStatesOf(choices);
  // A disabled box loses its check; a bus's stays checked.
  link_.SetEnabled(s.link);
  // Has to follow SetEnabled, which takes the check away when it disables the box. The states
  // already count a bus as linked, so they need no second calculation.
  if (s.linkForcedOn) link_.SetChecked(true);
  index_.SetEnabled(s.index);
  for (ControlWrapper* c : std::initializer_list<ControlWrapper*>{&midiInput_, &midiOutput_, &audio_})
    c->SetEnabled(s.ports);
  for (ControlWrapper* c : std::initializer_list<ControlWrapper*>{&browse_, &pluginFile_, &genericEditor_})
    c->SetEnabled(s.plugin);
  filter_.SetEnabled(s.filter);
  filterChannel_.SetEnabled(s.filterChannel);
  transpose_.SetEnabled(s.transpose);
  thru_.SetEnabled(s.thru);
  for (ControlWrapper* c :
       std::initializer_list<ControlWrapper*>{&outputChannel_, &sysExDevice_, &sysExVariable1_, &sysExVariable2_})
    c->SetEnabled(s.output);
  instrument_.SetEnabled(s.instrument);
  sourceLayout_.SetEnabled(s.source);
  targetLayout_.SetEnabled(s.target);
  sourceFirst_.SetEnabled(s.sourceFirst);
  targetFirst_.SetEnabled(s.targetFirst);
  UpdateLabels(choices);
}

void DeviceMappingPropertiesDialog::UpdateLabels(const MappingChoices& choices) {
  const MappingLabels labels = MappingLabelsOf(choices);
  inputGroup_.SetText(labels.inputGroup);
  outputGroup_.SetText(labels.outputGroup);
  sourceLabel_.SetText(labels.source);
  targetLabel_.SetText(labels.target);
  // The whole control is repainted with its background erased, so nothing of a longer old caption
  // remains. The null test matters: InvalidateRect with a null window would invalidate every
  // window on the screen.
  for (const StaticTextControl* c : {&inputGroup_, &outputGroup_, &sourceLabel_, &targetLabel_})
    if (HWND control = static_cast<HWND>(c->Hwnd())) InvalidateRect(control, nullptr, TRUE);
}

void DeviceMappingPropertiesDialog::TintPluginFile() { TintPathField(pluginFile_, !PluginFileFound(pluginFile_.GetText())); }

// Does nothing without a file chooser hook. A path on another machine or a device is offered as
// the starting point only if allowForeignPath is set and agrees; otherwise the chooser starts with
// an empty path. Cancelling leaves the field and its tint alone.
void DeviceMappingPropertiesDialog::BrowsePlugin() {
  const PropertyDialogServices& services = ThePropertyDialogServices();
  if (!services.choosePluginFile) return;
  std::wstring start = pluginFile_.GetText();
  if (!(NetworkHostOf(start).empty() && !HasDevicePrefix(start)) &&
      !(services.allowForeignPath && services.allowForeignPath(this, start)))
    start.clear();
  const std::optional<std::wstring> chosen =
      services.choosePluginFile(this, GetText(text_id::title_filedialog_linkplugin), start);
  if (!chosen) return;
  WriteNameField(pluginFile_, *chosen);
  // Tinted here directly, since OnControlEvent does so only when an edit of the field ends.
  TintPluginFile();
}

void DeviceMappingPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  // The first group holds the controls whose values Choices reads; a control added to Choices must
  // be added here too, or the states go stale. Browsing and tinting apply to the VST plug-in type
  // only.
  switch (controlId) {
    case kAudioId:
    case kDefinitionId:
    case kLinkId:
    case kSourceLayoutId:
    case kMidiInputId:
    case kFilterId:
    case kMidiOutputId:
    case kTargetLayoutId:
    case kTypeId: UpdateControlStates(); break;
    case kBrowseId:
      if (Choices().type == 2) BrowsePlugin();
      break;
    case kPluginFileId:
      if (event.code == kEventEditEnded && Choices().type == 2) TintPluginFile();
      break;
    default: break;
  }
}

// Finds the definition by its position in the tree and then checks its name, because the tree may
// no longer match the list that Load filled. For row 3 the walk passes two definitions and
// compares the third. A different name, too few definitions or the none row gives null.
DeviceDefinition* DeviceMappingPropertiesDialog::ChosenDefinition() const {
  const int row = definition_.GetSelection();
  if (row <= 0) return nullptr;
  const std::wstring name = definition_.GetItemText(row);
  DeviceDefinition* found = nullptr;
  int n = 0;
  ForEachDefinition(Root(), [&](DeviceDefinition& definition) {
    if (++n < row) return true;
    if (definition.GetName() == name) found = &definition;
    return false;
  });
  return found;
}

// Keep makes no call at all, which is how a stored port that is currently unavailable survives OK.
// Port is returned only for a row inside the list, so indexing rows with the selection is valid in
// that case.
void DeviceMappingPropertiesDialog::StorePorts(LockToken& token, DeviceMap& mapping) {
  const int in = midiInput_.GetSelection();
  switch (MidiPortChoiceOf(inputPorts_, in)) {
    case MidiPortChoice::None: mapping.DisableMidiInput(token); break;
    case MidiPortChoice::Any: mapping.EnableMidiInput(token); break;
    case MidiPortChoice::Port: mapping.SetMidiInputPort(token, inputPorts_.rows[std::size_t(in)]); break;
    case MidiPortChoice::Keep: break;
  }
  const int out = midiOutput_.GetSelection();
  switch (MidiPortChoiceOf(outputPorts_, out)) {
    case MidiPortChoice::None: mapping.DisableMidiOutput(token); break;
    case MidiPortChoice::Any: mapping.EnableMidiOutput(token); break;
    case MidiPortChoice::Port: mapping.SetMidiOutputPort(token, outputPorts_.rows[std::size_t(out)]); break;
    case MidiPortChoice::Keep: break;
  }
  // Any selection other than row 1, including none, turns audio off.
  if (audio_.GetSelection() == 1)
    mapping.EnableAudio(token);
  else
    mapping.DisableAudio(token);
}

void DeviceMappingPropertiesDialog::StoreKind(LockToken& token, DeviceMap& mapping) {
  // Back to counting from 0: a shown 1 becomes index 0. Value also returns a kept number beyond 99
  // while the field is untouched.
  const auto index = static_cast<std::int32_t>(shownIndex_.Value(index_) - 1);
  const bool linked = link_.IsChecked();
  // For interfaces and plug-ins -1 stores "not linked". A bus takes its index whatever the box
  // says, and a ReWire device has no index and takes its name from the plug-in file field. The
  // plug-in case hands the mapping's present plug-in id back along with the path.
  switch (Choices().type) {
    case 0: mapping.SetInterfaceIndex(token, linked ? index : -1); break;
    case 1: mapping.SetBusIndex(token, index); break;
    case 2: mapping.SetPluginFile(token, pluginFile_.GetText(), mapping.GetPluginId(), linked ? index : -1); break;
    case 3: mapping.SetReWireDevice(token, pluginFile_.GetText()); break;
    default: break;
  }
  StoreField(token, mapping, mapping.useGenericEditor, genericEditor_.IsChecked(), mapping.Changed);
}

void DeviceMappingPropertiesDialog::StoreMidiOptions(LockToken& token, DeviceMap& mapping) {
  mapping.SetMidiInputFilter(token, filter_.IsChecked(),
                             static_cast<std::uint8_t>(shownFilterChannel_.Value(filterChannel_) - 1), thru_.IsChecked());
  mapping.SetInputTranspose(token, static_cast<std::int8_t>(shownTranspose_.Value(transpose_)));
  mapping.SetMidiOutputChannel(token, static_cast<std::uint8_t>(shownOutputChannel_.Value(outputChannel_) - 1));
  // The field stops at 127 but the stored byte can hold up to 255, so this number goes through a
  // KeptNumber.
  StoreField(token, mapping, mapping.sysExDeviceId, static_cast<std::uint8_t>(shownSysExDevice_.Value(sysExDevice_)),
             mapping.MappingChanged);
  // Read straight from the field: its range of 0 to 255 covers each value the stored byte can
  // have, so there is nothing to keep.
  StoreField(token, mapping, mapping.sysExVariable1, static_cast<std::uint8_t>(Number(sysExVariable1_)),
             mapping.MappingChanged);
  StoreField(token, mapping, mapping.sysExVariable2, static_cast<std::uint8_t>(Number(sysExVariable2_)),
             mapping.MappingChanged);
  mapping.SetInstrument(token, instrument_.IsChecked());
}

// A layout the list has no row for stays as it is while no row is chosen.
void DeviceMappingPropertiesDialog::StoreChannels(LockToken& token, DeviceMap& mapping) {
  // Asks the combo box itself, because "no row" must stay distinct from row 0, which is the None
  // layout. CB_GETCURSEL returns -1 when nothing is selected, and a control without a window is
  // treated alike; both return the current layout.
  auto layoutOf = [](const ComboBoxControl& list, ChannelLayout current) {
    HWND control = static_cast<HWND>(list.Hwnd());
    const int row = control != nullptr ? static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0)) : -1;
    return row >= 0 ? ChannelLayoutOfRow(row) : current;
  };
  mapping.SetAudioInputChannels(token, layoutOf(sourceLayout_, mapping.GetInputLayout()),
                                static_cast<std::uint16_t>(shownSourceFirst_.Value(sourceFirst_) - 1));
  mapping.SetAudioOutputChannels(token, layoutOf(targetLayout_, mapping.GetOutputLayout()),
                                 static_cast<std::uint16_t>(shownTargetFirst_.Value(targetFirst_) - 1));
}

// Writes nothing when the mapping is gone. The caller's lock token is passed to each setter, and
// the none row, or a definition no longer found, stores a null definition.
void DeviceMappingPropertiesDialog::Store(LockToken& token) {
  DeviceMap* mapping = EditedMapping();
  if (mapping == nullptr) return;
  mapping->SetName(token, name_.GetText());
  mapping->SetDeviceDefinition(token, ChosenDefinition());
  StorePorts(token, *mapping);
  StoreKind(token, *mapping);
  StoreMidiOptions(token, *mapping);
  StoreChannels(token, *mapping);
}
