#pragma once
// Device Mapping Properties (windows tree): what a device of the project
// is and where its MIDI and audio go — its name and definition, the kind
// of mapping (interfaces, mixer bus, VST plug-in file, ReWire device) with
// its instance or bus number, the MIDI ports (a configured port the system
// lacks shows as "<Unavailable: port>" and is kept), the audio interface,
// the plug-in file (tinted red while it is missing), the MIDI input and
// output options and the mixer channels. Controls enable and captions
// change as the choices do; OK writes back through the mapping's setters,
// keeping a stored number a field cannot hold while the field is left as
// it was.

#include <array>

#include "core/refs/object_ref.h"
#include "dialogs/properties/class_position.h"
#include "dialogs/properties/device_mapping_choices.h"
#include "dialogs/properties/property_dialog.h"
#include "dialogs/properties/property_fields.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/controls/static_text_control.h"

class DatabaseObject;
class DeviceDefinition;
class DeviceMap;

class DeviceMappingPropertiesDialog : public PropertyDialog, public ClassPosition<DeviceMappingPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1042;
  static constexpr int kNameId = 2228;
  static constexpr int kDefinitionId = 2209;
  static constexpr int kTypeId = 2242;
  static constexpr int kLinkId = 2211;
  static constexpr int kIndexId = 2215;
  static constexpr int kMidiInputId = 2220;
  static constexpr int kMidiOutputId = 2226;
  static constexpr int kAudioId = 2207;
  static constexpr int kBrowseId = 2232;
  static constexpr int kPluginFileId = 2233;
  static constexpr int kGenericEditorId = 2210;
  static constexpr int kInputGroupId = 2222;
  static constexpr int kFilterId = 2221;
  static constexpr int kFilterChannelId = 2218;
  static constexpr int kTransposeId = 2240;
  static constexpr int kThruId = 2223;
  static constexpr int kOutputGroupId = 2227;
  static constexpr int kOutputChannelId = 2224;
  static constexpr int kSysExDeviceId = 2234;
  static constexpr int kSysExVariable1Id = 2236;
  static constexpr int kSysExVariable2Id = 2238;
  static constexpr int kInstrumentId = 2217;
  static constexpr int kSourceLabelId = 2206;
  static constexpr int kSourceLayoutId = 2214;
  static constexpr int kSourceFirstId = 2212;
  static constexpr int kTargetLabelId = 2208;
  static constexpr int kTargetLayoutId = 2231;
  static constexpr int kTargetFirstId = 2229;

  // Under the project lock; root is the project whose device definitions
  // the list offers.
  DeviceMappingPropertiesDialog(DatabaseObject* root, DeviceMap& mapping);
  ~DeviceMappingPropertiesDialog() override;

  void OnControlEvent(int controlId, WidgetEvent& event) override;

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override { return index == 0 ? &name_ : nullptr; }

 private:
  DeviceMap* EditedMapping() const;
  DatabaseObject* Root() const;
  MappingChoices Choices() const;
  void UpdateControlStates();
  void UpdateLabels(const MappingChoices& choices);
  void LoadPorts(const DeviceMap& mapping);
  void TintPluginFile();
  void BrowsePlugin();
  DeviceDefinition* ChosenDefinition() const;
  void StorePorts(LockToken& token, DeviceMap& mapping);
  void StoreKind(LockToken& token, DeviceMap& mapping);
  void StoreMidiOptions(LockToken& token, DeviceMap& mapping);
  void StoreChannels(LockToken& token, DeviceMap& mapping);

  ObjectRef root_;
  ObjectRef mapping_;
  EditControl name_;
  ComboBoxControl definition_;
  ComboBoxControl type_;
  CheckBoxControl link_;
  EditControl index_;
  ComboBoxControl midiInput_;
  ComboBoxControl midiOutput_;
  ComboBoxControl audio_;
  ControlWrapper browse_{kControlPushButton, kBrowseId, 0};
  EditControl pluginFile_;
  CheckBoxControl genericEditor_;
  StaticTextControl inputGroup_;
  CheckBoxControl filter_;
  EditControl filterChannel_;
  EditControl transpose_;
  CheckBoxControl thru_;
  StaticTextControl outputGroup_;
  EditControl outputChannel_;
  EditControl sysExDevice_;
  EditControl sysExVariable1_;
  EditControl sysExVariable2_;
  CheckBoxControl instrument_;
  StaticTextControl sourceLabel_;
  ComboBoxControl sourceLayout_;
  EditControl sourceFirst_;
  StaticTextControl targetLabel_;
  ComboBoxControl targetLayout_;
  EditControl targetFirst_;
  MidiPortList inputPorts_;
  MidiPortList outputPorts_;
  // A stored number beyond its field's range stays unless the user changes
  // the field.
  KeptNumber shownIndex_;
  KeptNumber shownFilterChannel_;
  KeptNumber shownTranspose_;
  KeptNumber shownOutputChannel_;
  KeptNumber shownSysExDevice_;
  KeptNumber shownSourceFirst_;
  KeptNumber shownTargetFirst_;
};
