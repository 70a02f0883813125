// The Device Mapping Properties on the virtual display: the MIDI port list
// from the configured ports and the system's devices (an absent port kept
// on OK), the definition list, the kind with its link box and number, a
// layout the list does not hold kept on OK, and the dialog's reference
// picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/properties/create_properties_dialog.h"
#include "dialogs/properties/device_mapping_properties_dialog.h"
#include "dialogs/properties/property_dialog_services.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "tests/devices/midi/loopback_midi_driver.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

// Named, so that a unity batch's neighbours keep their own names.
namespace device_mapping_dialog_test {

using MD = DeviceMappingPropertiesDialog;

// Opens the dialog on a device mapping in a small project with two definitions, Synth and Drums,
// and reads back what OK stored. The MIDI devices come from a loopback driver and the configured
// ports from a fixed list, both handed over through the process-wide dialog services. Scripts work
// on the open dialog and copy control states into locals; the checks on the mapping follow once
// the dialog has ended. Several tests open a second dialog on the same mapping, which then starts
// from what the first one stored.
class DeviceMappingDialogTest : public PropertyDialogTest {
 protected:
  DeviceMappingDialogTest() {
    MD::ForgetLastPosition();
    // The order matters: the definition list shows them as they were attached, so Synth is row 1
    // and Drums is row 2.
    synth = AddDefinition(L"Synth");
    drums = AddDefinition(L"Drums");
    mapping = new DeviceMap();
    mapping->AttachChild(token, *project, nullptr);
    mapping->SetName(token, L"Keys");
    // Together with the configured ports this gives one port of each kind: A is configured but
    // absent, B is both, and C is present but not configured.
    driver.inputNames = {L"Port B", L"Port C"};
    driver.outputNames = {L"Port B"};
    PropertyDialogServices& services = ThePropertyDialogServices();
    // Cleared first, so that nothing an earlier test put into the shared services is left beside
    // the two set here.
    services = {};
    services.midiDriver = &driver;
    services.configuredMidiPorts = [](MidiDirection) { return std::vector<std::wstring>{L"Port A", L"Port B"}; };
  }
  // The services hold the address of the driver, a member of this fixture, so they must be emptied
  // before it goes.
  ~DeviceMappingDialogTest() override { ThePropertyDialogServices() = {}; }

  DeviceDefinition* AddDefinition(const wchar_t* name) {
    auto* definition = new DeviceDefinition();
    definition->AttachChild(token, *project, nullptr);
    definition->SetName(token, name);
    return definition;
  }
  static std::vector<std::wstring> Rows(const WindowBase& dialog, int id) {
    std::vector<std::wstring> rows;
    // The count is CB_ERR, -1, if the combo box reports an error; the loop then does not run and
    // the list is empty.
    const auto count = SendMessageW(Item(dialog, id), CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) rows.push_back(ItemText(dialog, id, i));
    return rows;
  }

  LoopbackMidiDriver driver;
  DeviceDefinition* synth = nullptr;
  DeviceDefinition* drums = nullptr;
  DeviceMap* mapping = nullptr;
};

TEST_F(DeviceMappingDialogTest, AnAbsentPortShowsAsUnavailableAndStaysUntilAnotherIsChosen) {
  mapping->SetMidiInputPort(token, L"Port A");
  std::vector<std::wstring> rows;
  // Starts at a value the check does not expect, so the selection must have been read from the
  // dialog.
  int selected = -1;
  {
    MD dialog(project.get(), *mapping);
    ASSERT_EQ(Run(dialog,
                  [&] {
                    rows = Rows(dialog, MD::kMidiInputId);
                    selected = Selection(dialog, MD::kMidiInputId);
                  }),
              IDOK);
  }
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"<None>", L"<Any available interface>", L"<Unavailable: Port A>",
                                             L"Port B"}))
      << "Port A has no device; Port C is not set up";
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(mapping->GetMidiInputPort(), L"Port A") << "OK keeps the absent port";

  // The port is still absent, so this dialog has the unavailable row as well, and row 3 is Port B.
  MD dialog(project.get(), *mapping);
  ASSERT_EQ(Run(dialog, [&] { Choose(dialog, MD::kMidiInputId, 3); }), IDOK);
  EXPECT_EQ(mapping->GetMidiInputPort(), L"Port B");
}

TEST_F(DeviceMappingDialogTest, TheMappingTypeDecidesTheLinkTheNumberAndWhatOkStores) {
  struct Case {
    const char* what;
    DeviceDefinition* definition;
    int type;
    // The number as the user types it, counted from 1, while the index below counts from 0: a
    // typed 3 is stored as bus 2.
    const wchar_t* number;
    const wchar_t* file;
    bool linkEnabled, linkChecked, numberEnabled, pluginEnabled;
    DeviceMapKind kind;
    // An interface mapping without a definition has no number of its own and stores -1, even
    // though the row types a 3.
    std::int32_t index;
    const wchar_t* path;
  };
  const Case cases[] = {
      {"mixer bus", nullptr, 1, L"3", L"", false, true, true, false, DeviceMapKind::Bus, 2, L""},
      {"interfaces without definition", nullptr, 0, L"3", L"", false, true, false, false, DeviceMapKind::Interface,
       -1, L""},
      {"ReWire device", nullptr, 3, L"1", L"Rack", false, true, false, false, DeviceMapKind::ReWire, 0, L"Rack"},
      {"interfaces linked", synth, 0, L"4", L"", true, true, true, false, DeviceMapKind::Interface, 3, L""},
  };
  // Each case starts from a bus, whose link box is checked.
  for (const Case& c : cases) {
    // The same mapping serves all the cases, so the definition is set each time, also to null, to
    // drop the one from the case before.
    mapping->SetDeviceDefinition(token, c.definition);
    mapping->SetBusIndex(token, 0);
    MD dialog(project.get(), *mapping);
    // The plug-in state starts as true because every case expects false; a script that did not run
    // would be noticed.
    bool linkEnabled = false, linkChecked = false, numberEnabled = false, pluginEnabled = true;
    ASSERT_EQ(Run(dialog,
                  [&] {
                    // The type is chosen first, since the states read next follow from it.
                    Choose(dialog, MD::kTypeId, c.type);
                    linkEnabled = Enabled(dialog, MD::kLinkId);
                    linkChecked = Checked(dialog, MD::kLinkId);
                    numberEnabled = Enabled(dialog, MD::kIndexId);
                    pluginEnabled = Enabled(dialog, MD::kPluginFileId);
                    // Typed even where the field is disabled, to see that OK ignores it there: the
                    // interface mapping without a definition still ends with -1.
                    Type(dialog, MD::kIndexId, c.number);
                    // Set directly, as the file field is disabled in all of these cases. ReWire
                    // still takes its device name from it.
                    SetDlgItemTextW(H(dialog), MD::kPluginFileId, c.file);
                  }),
              IDOK);
    EXPECT_EQ(linkEnabled, c.linkEnabled) << c.what;
    EXPECT_EQ(linkChecked, c.linkChecked) << c.what;
    EXPECT_EQ(numberEnabled, c.numberEnabled) << c.what;
    EXPECT_EQ(pluginEnabled, c.pluginEnabled) << c.what;
    EXPECT_EQ(mapping->GetKind(), c.kind) << c.what;
    EXPECT_EQ(mapping->GetIndex(), c.index) << c.what;
    EXPECT_EQ(mapping->GetDevicePath(), c.path) << c.what;
  }
}

TEST_F(DeviceMappingDialogTest, TheDefinitionListFollowsTheTreeAndARenamedOneIsNotTaken) {
  mapping->SetDeviceDefinition(token, synth);
  std::vector<std::wstring> rows;
  int selected = -1;
  {
    MD dialog(project.get(), *mapping);
    ASSERT_EQ(Run(dialog,
                  [&] {
                    rows = Rows(dialog, MD::kDefinitionId);
                    selected = Selection(dialog, MD::kDefinitionId);
                    // Chosen after the lists are read, so the selection noted above is the stored
                    // definition, Synth, and not this choice.
                    Choose(dialog, MD::kDefinitionId, 2);
                  }),
              IDOK);
  }
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"<None>", L"Synth", L"Drums"}));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(mapping->GetDeviceDefinition(), drums);

  MD dialog(project.get(), *mapping);
  ASSERT_EQ(Run(dialog,
                [&] {
                  Choose(dialog, MD::kDefinitionId, 1);
                  // The name changes while the dialog is open, but the list still says Synth. On
                  // OK no definition has that name any more, and the mapping, which held Drums
                  // until now, ends with none.
                  synth->SetName(token, L"Pads");
                }),
            IDOK);
  EXPECT_EQ(mapping->GetDeviceDefinition(), nullptr) << "the chosen row no longer names a definition";
}

TEST_F(DeviceMappingDialogTest, ALayoutTheListLacksKeepsItsCodeWhileTheFirstChannelChanges) {
  mapping->EnableAudio(token);
  // The source gets a code that has no row in the list, the target one that has; both start at the
  // first channel, 0.
  mapping->SetAudioInputChannels(token, 0x3000013, 0);
  mapping->SetAudioOutputChannels(token, 0x2000003, 0);
  MD dialog(project.get(), *mapping);
  // Each starts at a value its check does not expect: -1 is the right answer for the source and 2
  // for the target.
  int source = 0, target = -1;
  ASSERT_EQ(Run(dialog,
                [&] {
                  source = Selection(dialog, MD::kSourceLayoutId);
                  target = Selection(dialog, MD::kTargetLayoutId);
                  // Only the target's first channel is changed. The field counts from 1, so 5 is
                  // stored as 4, and both layout codes must come through the OK as they were.
                  Type(dialog, MD::kTargetFirstId, L"5");
                }),
            IDOK);
  EXPECT_EQ(source, -1) << "no row for a custom set of speakers";
  EXPECT_EQ(target, 2);
  EXPECT_EQ(mapping->GetInputLayout(), 0x3000013u) << "kept, not turned into None";
  EXPECT_EQ(mapping->GetOutputLayout(), 0x2000003u);
  EXPECT_EQ(mapping->GetFirstOutputChannel(), 4);
}

// A project file may hold numbers beyond what the fields offer: they show
// as they are, and an OK without a change neither clamps nor marks them.
TEST_F(DeviceMappingDialogTest, NumbersBeyondTheFieldsStayUntilTheUserChangesThem) {
  mapping->SetDeviceDefinition(token, synth);
  mapping->EnableAudio(token);
  // Three numbers with two ways of counting: the interface index and the first channel are shown
  // one higher, 119 as 120 and 299 as 300, while the device id is shown as it is stored, 200.
  mapping->SetInterfaceIndex(token, 119);
  mapping->sysExDeviceId = 200;
  mapping->SetAudioOutputChannels(token, 0x2000003, 299);
  // Clears the mark after the setup above, so that the check after the first dialog speaks of the
  // dialog's OK alone.
  mapping->MarkModified(token, false);
  std::wstring index, sysEx, first;
  {
    MD dialog(project.get(), *mapping);
    ASSERT_EQ(Run(dialog,
                  [&] {
                    index = Text(dialog, MD::kIndexId);
                    sysEx = Text(dialog, MD::kSysExDeviceId);
                    first = Text(dialog, MD::kTargetFirstId);
                  }),
              IDOK);
  }
  // Joined into one text, so a failure shows all three fields at once.
  EXPECT_EQ(index + L" " + sysEx + L" " + first, L"120 200 300");
  EXPECT_EQ(mapping->GetIndex(), 119);
  EXPECT_EQ(mapping->sysExDeviceId, 200);
  EXPECT_EQ(mapping->GetFirstOutputChannel(), 299);
  EXPECT_FALSE(mapping->IsModified()) << "nothing changed";

  MD dialog(project.get(), *mapping);
  ASSERT_EQ(Run(dialog,
                [&] {
                  // Two of the three fields are changed; the first output channel is left alone to
                  // show that one field's change does not clamp another.
                  Type(dialog, MD::kIndexId, L"150");
                  Type(dialog, MD::kSysExDeviceId, L"5");
                }),
            IDOK);
  // The typed 150 is held to 99, which is index 98, since the field counts from 1.
  EXPECT_EQ(mapping->GetIndex(), 98) << "a typed number is held to the field's range";
  EXPECT_EQ(mapping->sysExDeviceId, 5);
  // Still beyond what the field offers, because the user did not touch it.
  EXPECT_EQ(mapping->GetFirstOutputChannel(), 299);
  EXPECT_TRUE(mapping->IsModified());
}

TEST_F(DeviceMappingDialogTest, EachMappingOpensItsDialogWhichLooksAsItsReference) {
  mapping->SetDeviceDefinition(token, synth);
  // Port A has no device, so the picture includes an unavailable port as the selected input.
  mapping->SetMidiInputPort(token, L"Port A");
  mapping->SetMidiOutputPort(token, L"Port B");
  mapping->SetInterfaceIndex(token, 0);
  mapping->SetInstrument(token, true);
  // Checks that a mapping leads to this dialog class. The dialog made here is a temporary that is
  // never shown; the picture is taken from the one below.
  EXPECT_NE(dynamic_cast<MD*>(CreatePropertiesDialog(token, project.get(), *mapping).get()), nullptr);
  ShotComparison shot;
  ScriptedDialog<MD> dialog([&](ScriptedDialog<MD>& d) { shot = d.Shot("device_mapping_dialog"); }, project.get(),
                            *mapping);
  // The script that fills the shot runs inside this call, so the comparison has to come after it.
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot, "device_mapping_dialog");
}

}  // namespace device_mapping_dialog_test
